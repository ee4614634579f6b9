#include "buildings/BuildingDialogControls.h"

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
constexpr int kArrowsWidth = 22;

void Name(QWidget* pWidget, int nId)
{
    if (nId)
        pWidget->setObjectName(QString::number(nId));
}

// Arrows only: the position is no value the user reads or types.
void ShowArrowsOnly(QSpinBox* pSpin)
{
    if (auto* text = pSpin->findChild<QLineEdit*>())
        text->hide();
    pSpin->setFixedWidth(kArrowsWidth);
}

} // namespace

float Step(float fValue, int nDirection, StepRule rule)
{
    if (nDirection == 0)
        return fValue;
    const bool bUp = nDirection > 0;
    switch (rule) {
    case StepRule::Plain: return bUp ? fValue * kStepFactor : fValue / kStepFactor;
    case StepRule::CapAtOne: return bUp ? std::min(fValue * kStepFactor, 1.0f) : fValue / kStepFactor;
    case StepRule::AngleDown: return bUp ? fValue / kStepFactor : std::min(fValue * kStepFactor, kQuarterTurn);
    }
    return fValue;
}

QSpinBox* MakeSpinner(QWidget* pParent, int nId, std::function<void(int)> onStep)
{
    auto* spin = new QSpinBox(pParent);
    Name(spin, nId);
    spin->setRange(0, 100);
    spin->setValue(kSpinnerRest);
    ShowArrowsOnly(spin);
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [spin, onStep](int position) {
        if (position == kSpinnerRest)
            return;
        {
            const QSignalBlocker quiet(spin);
            spin->setValue(kSpinnerRest);
        }
        ShowArrowsOnly(spin);
        onStep(position > kSpinnerRest ? 1 : -1);
    });
    return spin;
}

QSpinBox* MakeCounter(QWidget* pParent, int nId, int nMin, int nMax, int nValue, std::function<void(int)> onValue)
{
    auto* spin = new QSpinBox(pParent);
    Name(spin, nId);
    spin->setRange(nMin, nMax);
    spin->setValue(nValue);
    // Typing is only taken once the field is left or Enter is pressed.
    spin->setKeyboardTracking(false);
    QObject::connect(spin, &QSpinBox::valueChanged, spin, onValue);
    return spin;
}

QSpinBox* MakeIndex(QWidget* pParent, int nId, int nCount, int nValue, std::function<void(int)> onValue)
{
    auto* spin = new QSpinBox(pParent);
    Name(spin, nId);
    // An empty group leaves the one position 0, which never changes.
    spin->setRange(0, std::max(nCount - 1, 0));
    spin->setValue(nValue);
    ShowArrowsOnly(spin);
    QObject::connect(spin, &QSpinBox::valueChanged, spin, onValue);
    return spin;
}

QCheckBox* MakeCheck(QWidget* pParent, int nId, const char* pszText, bool bChecked, std::function<void(bool)> onToggle)
{
    auto* box = new QCheckBox(pszText, pParent);
    Name(box, nId);
    box->setChecked(bChecked);
    QObject::connect(box, &QCheckBox::toggled, box, onToggle);
    return box;
}

QRadioButton* MakeRadio(QWidget* pParent, int nId, const char* pszText, bool bChecked, std::function<void()> onChosen)
{
    auto* radio = new QRadioButton(pszText, pParent);
    Name(radio, nId);
    radio->setChecked(bChecked);
    QObject::connect(radio, &QRadioButton::toggled, radio, [onChosen](bool bOn) {
        if (bOn)
            onChosen();
    });
    return radio;
}

QLabel* MakeLabel(QWidget* pParent, int nId, const char* pszText)
{
    auto* label = new QLabel(pszText, pParent);
    Name(label, nId);
    return label;
}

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
