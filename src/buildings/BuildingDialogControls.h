// The small controls of the building properties pages, each named by its
// control id so that the pages and their tests find it by that number:
// - a spinner: up-down arrows resting at 50 beside the value they change,
//   which the spinner shows but does not take typed; each step is reported
//   as a direction (+1 up, -1 down) and the arrows go back to rest;
// - a counter: up-down arrows with their value shown, kept in a range;
// - an index: a counter that steps through the entries of one atlas group
//   (a group without entries leaves nothing to step through).
// Only the final position of a step is reported.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace buildingdialog {

constexpr float kStepFactor = 1.03f;

// How a spinner's step changes its value.
enum class StepRule {
    Plain,     // x 1.03 up, / 1.03 down, without limits
    CapAtOne,  // as Plain, but a step up stops at 1.0
    AngleDown, // / 1.03 up; x 1.03 down, stopping at a quarter turn
};

// The value after one step: nDirection above 0 up, below 0 down, 0 none.
float Step(float fValue, int nDirection, StepRule rule);

// The text a spinner shows for the value it changes.
using ShownValue = std::function<QString()>;

// A float value as the spinners show it.
QString ShowFloat(float fValue);

QSpinBox* MakeSpinner(QWidget* pParent, int nId, ShownValue shown, std::function<void(int nDirection)> onStep);
// Arrows alone, beside a value their owner shows itself.
QSpinBox* MakeSpinner(QWidget* pParent, int nId, std::function<void(int nDirection)> onStep);
// Every spinner of the page shows its value anew, after a change that may
// have moved values of other spinners too ("Scale").
void ShowValues(QWidget* pPage);
QSpinBox* MakeCounter(QWidget* pParent, int nId, int nMin, int nMax, int nValue, std::function<void(int)> onValue);
QSpinBox* MakeIndex(QWidget* pParent, int nId, int nCount, int nValue, std::function<void(int)> onValue);
QCheckBox* MakeCheck(QWidget* pParent, int nId, const char* pszText, bool bChecked, std::function<void(bool)> onToggle);
QRadioButton* MakeRadio(QWidget* pParent, int nId, const char* pszText, bool bChecked, std::function<void()> onChosen);
QLabel* MakeLabel(QWidget* pParent, int nId, const char* pszText);
// A caption naming one control, greyed and enabled with it
// (EnableWithCaption).
QLabel* MakeCaption(QWidget* pParent, const char* pszText, QWidget* pNamed);
// The control and every caption naming it.
void EnableWithCaption(QWidget* pControl, bool bEnabled);

// Four side controls placed like a compass, +X on the right, -X on the
// left, +Y below and -Y above, with an optional one in the centre.
QGridLayout* PlaceLikeCompass(QWidget* pPosX, QWidget* pNegX, QWidget* pPosY, QWidget* pNegY,
                              QWidget* pCentre = nullptr);

template <class T>
T* Control(QWidget* pPage, int nId)
{
    return pPage ? pPage->findChild<T*>(QString::number(nId)) : nullptr;
}

} // namespace buildingdialog
