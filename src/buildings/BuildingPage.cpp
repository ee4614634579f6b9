/*
 * Makes controls that read and write one field of the building's description. Each handler writes
 * the field first and then passes its follow-up bits to CBuildingPropertiesDialog::Changed, which
 * recomputes or redraws from the new value. The handlers hold a member pointer and go through Desc
 * on every call, so the page's building must outlive their use.
 */
#include "buildings/BuildingPage.h"

#include "buildings/Building.h"
#include "buildings/BuildingPropertiesDialog.h"

#include <QCheckBox>
#include <QSpinBox>

using namespace buildingdialog;

CBuildingPage::CBuildingPage(QWidget* pParent, CBuilding* pBuilding) : QWidget(pParent), m_pBuilding(pBuilding) {}

BldgDesc& CBuildingPage::Desc() { return m_pBuilding->GetDescForEdit(); }

// The spin box steps by direction: Step works out the next value from the current one under the
// given rule.
QSpinBox* CBuildingPage::Spinner(int nId, float BldgDesc::*pField, StepRule rule, int nFollowUps)
{
    return MakeSpinner(
        this, nId, [this, pField] { return ShowFloat(Desc().*pField); },
        [this, pField, rule, nFollowUps](int nDirection) {
            Desc().*pField = Step(Desc().*pField, nDirection, rule);
            CBuildingPropertiesDialog::Changed(nFollowUps);
        });
}

QSpinBox* CBuildingPage::Counter(int nId, int BldgDesc::*pField, int nMin, int nMax, int nFollowUps)
{
    return MakeCounter(this, nId, nMin, nMax, Desc().*pField, [this, pField, nFollowUps](int nValue) {
        Desc().*pField = nValue;
        CBuildingPropertiesDialog::Changed(nFollowUps);
    });
}

// The range comes from the group's tile count at the time the control is made.
QSpinBox* CBuildingPage::Index(int nId, int BldgDesc::*pField, int nGroup, int nFollowUps)
{
    return MakeIndex(this, nId, CBuilding::GetTextureCount(nGroup), Desc().*pField,
                     [this, pField, nFollowUps](int nValue) {
                         Desc().*pField = nValue;
                         CBuildingPropertiesDialog::Changed(nFollowUps);
                     });
}

QCheckBox* CBuildingPage::FlagCheck(int nId, const char* pszText, int nBit, int nFollowUps)
{
    return MakeCheck(this, nId, pszText, Desc().Flags & nBit, [this, nBit, nFollowUps](bool bOn) {
        // Touches just this bit, as the other flags belong to other controls.
        Desc().Flags = bOn ? Desc().Flags | nBit : Desc().Flags & ~nBit;
        CBuildingPropertiesDialog::Changed(nFollowUps);
    });
}
