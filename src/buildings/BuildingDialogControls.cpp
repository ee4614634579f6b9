/*
 * Builds the small controls of the building pages and does the arithmetic behind their arrows.
 * Counters, check boxes and radio buttons get their starting value before their callback is
 * connected, so building a page reports no change. A spinner passes each step on as a direction;
 * the owner can apply Step to its value, and ShowValues has the spinners of a page show theirs
 * again. Captions are tied to their control as label buddies, which is how EnableWithCaption finds
 * them later.
 */
#include "buildings/BuildingDialogControls.h"

#include "app/controls/ArrowsOnly.h"
#include "app/controls/NumberSpinBox.h"
#include "app/controls/ValueSpinner.h"
#include "platform/win/ShownText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <numbers>

namespace buildingdialog {

namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
// As wide as the largest size a building is given, with its decimals.
constexpr const char* kWidestValue = "0000.00";

// An id of 0 leaves the control unnamed, so no lookup by number finds it.
void Name(QWidget* pWidget, int nId)
{
    if (nId)
        pWidget->setObjectName(QString::number(nId));
}

} // namespace

// Steps multiply or divide, so a value of 0 stays 0. The limits act in one direction: under
// CapAtOne 0.98 goes up to 1.0 instead of 1.0094, and the next step down gives about 0.971, not
// 0.98 again.
float Step(float fValue, int nDirection, StepRule rule)
{
    if (nDirection == 0)
        return fValue;
    const bool bUp = nDirection > 0;
    switch (rule) {
    case StepRule::Plain: return bUp ? fValue * kStepFactor : fValue / kStepFactor;
    case StepRule::CapAtOne: return bUp ? std::min(fValue * kStepFactor, 1.0f) : fValue / kStepFactor;
    // The arrows run against the number: up makes the angle smaller, while down from 1.55 would
    // give 1.5965 and stops at about 1.5708.
    case StepRule::AngleDown: return bUp ? fValue / kStepFactor : std::min(fValue * kStepFactor, kQuarterTurn);
    }
    return fValue;
}

QString ShowFloat(float fValue) { return QString::number(double(fValue), 'f', 2); }

QSpinBox* MakeSpinner(QWidget* pParent, int nId, ShownValue shown, std::function<void(int)> onStep)
{
    auto* spin = new CValueSpinner(pParent, std::move(shown), std::move(onStep));
    Name(spin, nId);
    spin->FitText(platform::ShownText(kWidestValue));
    return spin;
}

QSpinBox* MakeSpinner(QWidget* pParent, int nId, std::function<void(int)> onStep)
{
    // Arrows only, for a value shown elsewhere.
    auto* spin = new CValueSpinner(pParent, nullptr, std::move(onStep));
    Name(spin, nId);
    ShowArrowsOnly(spin);
    return spin;
}

void ShowValues(QWidget* pPage)
{
    if (!pPage)
        return;
    // Counters are QSpinBoxes too; the cast passes over them.
    for (QSpinBox* spin : pPage->findChildren<QSpinBox*>())
        if (auto* spinner = dynamic_cast<CValueSpinner*>(spin))
            spinner->ShowValue();
}

QSpinBox* MakeCounter(QWidget* pParent, int nId, int nMin, int nMax, int nValue, std::function<void(int)> onValue)
{
    auto* spin = new CNumberSpinBox(pParent);
    Name(spin, nId);
    // The range comes first, because a QSpinBox clamps a new value to the range it has at that
    // moment, 0 to 99 by default. A starting value outside nMin to nMax is shown clamped, and
    // onValue is not told.
    spin->setRange(nMin, nMax);
    spin->setValue(nValue);
    // Typing is only taken once the field is left or Enter is pressed.
    spin->setKeyboardTracking(false);
    QObject::connect(spin, &QSpinBox::valueChanged, spin, onValue);
    return spin;
}

QSpinBox* MakeIndex(QWidget* pParent, int nId, int nCount, int nValue, std::function<void(int)> onValue)
{
    // An empty group leaves the one position 0, which never changes.
    return MakeCounter(pParent, nId, 0, std::max(nCount - 1, 0), nValue, std::move(onValue));
}

QCheckBox* MakeCheck(QWidget* pParent, int nId, const char* pszText, bool bChecked, std::function<void(bool)> onToggle)
{
    auto* box = new QCheckBox(platform::ShownText(pszText), pParent);
    Name(box, nId);
    box->setChecked(bChecked);
    QObject::connect(box, &QCheckBox::toggled, box, onToggle);
    return box;
}

QRadioButton* MakeRadio(QWidget* pParent, int nId, const char* pszText, bool bChecked, std::function<void()> onChosen)
{
    auto* radio = new QRadioButton(platform::ShownText(pszText), pParent);
    Name(radio, nId);
    radio->setChecked(bChecked);
    // toggled also fires for the button that goes off when another is chosen; only the one going
    // on reports.
    QObject::connect(radio, &QRadioButton::toggled, radio, [onChosen](bool bOn) {
        if (bOn)
            onChosen();
    });
    return radio;
}

QLabel* MakeLabel(QWidget* pParent, int nId, const char* pszText)
{
    auto* label = new QLabel(platform::ShownText(pszText), pParent);
    Name(label, nId);
    return label;
}

QLabel* MakeCaption(QWidget* pParent, const char* pszText, QWidget* pNamed)
{
    auto* caption = new QLabel(platform::ShownText(pszText), pParent);
    caption->setBuddy(pNamed);
    return caption;
}

void EnableWithCaption(QWidget* pControl, bool bEnabled)
{
    pControl->setEnabled(bEnabled);
    // The search covers the control's whole window, so a caption need not share a parent with its
    // control.
    for (QLabel* caption : pControl->window()->findChildren<QLabel*>())
        if (caption->buddy() == pControl)
            caption->setEnabled(bEnabled);
}

// The grid has no parent yet: the caller adds it to a layout, which takes it over. Rows run
// downwards, hence -Y in row 0 and +Y in row 2.
QGridLayout* PlaceLikeCompass(QWidget* pPosX, QWidget* pNegX, QWidget* pPosY, QWidget* pNegY, QWidget* pCentre)
{
    auto* grid = new QGridLayout;
    grid->addWidget(pNegY, 0, 1, Qt::AlignCenter);
    grid->addWidget(pNegX, 1, 0, Qt::AlignCenter);
    grid->addWidget(pPosX, 1, 2, Qt::AlignCenter);
    grid->addWidget(pPosY, 2, 1, Qt::AlignCenter);
    if (pCentre)
        grid->addWidget(pCentre, 1, 1, Qt::AlignCenter);
    return grid;
}

} // namespace buildingdialog
