#include "app/controls/ArrowsOnly.h"

#include "app/controls/ReadOnlyGround.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

namespace {

constexpr int kArrowsOnlyWidth = 22;

} // namespace

void ShowArrowsOnly(QAbstractSpinBox* pSpin, ArrowsClick click)
{
    if (auto* text = pSpin->findChild<QLineEdit*>()) {
        text->setReadOnly(true);
        text->hide();
    }
    // A click takes the keyboard from the field or list that had it, which
    // would otherwise take the keys the user meant for these arrows; Tab
    // passes them by.
    pSpin->setFocusPolicy(click == ArrowsClick::kTakesKeyboard ? Qt::ClickFocus : Qt::NoFocus);
    pSpin->setFixedWidth(kArrowsOnlyWidth);
    // The strip the hidden text leaves is no field either.
    ShowReadOnlyGround(pSpin);
}
