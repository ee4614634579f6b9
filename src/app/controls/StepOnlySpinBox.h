// An up-down control with the number it holds beside its arrows, in a box
// that shows the number but takes no typing, and looks so: the number is
// stepped, never typed, so it is always one the arrows can reach.
#pragma once

#include "app/controls/ReadOnlyGround.h"

#include <QLineEdit>
#include <QSpinBox>

class CStepOnlySpinBox : public QSpinBox {
public:
    explicit CStepOnlySpinBox(QWidget* pParent) : QSpinBox(pParent)
    {
        lineEdit()->setReadOnly(true);
        ShowReadOnlyGround(this);
    }

    // The box that shows the number.
    QLineEdit* GetNumberBox() const { return lineEdit(); }
};
