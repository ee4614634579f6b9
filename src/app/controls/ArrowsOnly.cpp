#include "app/controls/ArrowsOnly.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

namespace {

constexpr int kArrowsOnlyWidth = 22;

} // namespace

void ShowArrowsOnly(QAbstractSpinBox* pSpin)
{
    if (auto* text = pSpin->findChild<QLineEdit*>()) {
        text->setReadOnly(true);
        text->hide();
    }
    pSpin->setFocusPolicy(Qt::NoFocus);
    pSpin->setFixedWidth(kArrowsOnlyWidth);
}
