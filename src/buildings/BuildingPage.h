// What the pages of the building properties dialog share: their building,
// and controls bound to one field of its description that write the field
// and run their follow-ups (CBuildingPropertiesDialog::FollowUp) on every
// change.
#pragma once

#include "buildings/BldgDesc.h"
#include "buildings/BuildingDialogControls.h"

#include <QWidget>

class CBuilding;
class QCheckBox;
class QSpinBox;

class CBuildingPage : public QWidget {
public:
    CBuildingPage(QWidget* pParent, CBuilding* pBuilding);

protected:
    BldgDesc& Desc();
    QSpinBox* Spinner(int nId, float BldgDesc::*pField, buildingdialog::StepRule rule, int nFollowUps);
    QSpinBox* Counter(int nId, int BldgDesc::*pField, int nMin, int nMax, int nFollowUps);
    QSpinBox* Index(int nId, int BldgDesc::*pField, int nGroup, int nFollowUps);
    QCheckBox* FlagCheck(int nId, const char* pszText, int nBit, int nFollowUps);

    CBuilding* m_pBuilding;
};
