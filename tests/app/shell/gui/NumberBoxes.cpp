/*
 * Finds the controls of a window that show a number, tells which of them accept keys, clicks on
 * them and records what the window's controls hold. TextOf ties the parts together: it reduces a
 * box to its line edit, and both the typing rule and the place of the click rest on what it finds.
 * ControlStates stands apart and looks at other kinds of control too, so that two records can be
 * compared. Nothing is kept between calls.
 */
#include "app/shell/gui/NumberBoxes.h"

#include "app/controls/TypedNumber.h"
#include "platform/win/ShownText.h"
#include "support/DialogJudges.h"
#include "support/UserClick.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>

#include <cfloat>

namespace numberboxes {

namespace {

// The text inside a spin box or a combo box is part of its control.
bool IsPartOfAnother(const QWidget* pWidget)
{
    const QWidget* parent = pWidget->parentWidget();
    return qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent);
}

bool ShowsANumber(const QLineEdit* pEdit)
{
    // The limits span the whole of double and the value is dropped: just kNotANumber rules a box
    // out, whatever else the reader answers.
    double value = 0;
    return ReadTypedNumber(platform::ProgramText(pEdit->text()), -DBL_MAX, DBL_MAX, &value) != TypedNumber::kNotANumber;
}

QLineEdit* TextOf(const QWidget* pBox)
{
    // The cast takes const off because callers click on the text found. A spin box yields its
    // inner edit, or null if it has none.
    if (auto* edit = qobject_cast<QLineEdit*>(const_cast<QWidget*>(pBox)))
        return edit;
    return pBox->findChild<QLineEdit*>();
}

} // namespace

std::vector<QWidget*> NumberBoxesOf(QWidget* pWindow)
{
    std::vector<QWidget*> boxes;
    // The desktop's colour chooser is the platform's, not the program's.
    if (qobject_cast<QColorDialog*>(pWindow))
        return boxes;
    for (QWidget* widget : testsupport::OwnWidgets<QWidget>(pWindow)) {
        if (qobject_cast<QAbstractSpinBox*>(widget)) {
            boxes.push_back(widget);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !IsPartOfAnother(edit)) {
            // A read-only box looks like a field whatever it holds.
            if (edit->isReadOnly() || ShowsANumber(edit))
                boxes.push_back(edit);
        }
    }
    return boxes;
}

bool TakesTyping(const QWidget* pBox)
{
    const QLineEdit* text = TextOf(pBox);
    // Asked relative to the box, so a spin box on a page not shown still counts, while one whose
    // text is hidden does not.
    return text && !text->isReadOnly() && text->isVisibleTo(pBox) && (pBox->focusPolicy() & Qt::ClickFocus);
}

void ClickOnText(QWidget* pBox)
{
    QLineEdit* text = TextOf(pBox);
    if (text && text != pBox && text->isVisibleTo(pBox)) {
        testsupport::ClickAsUser(text);
        return;
    }
    // Arrows alone: the strip left of them, where the hidden text was.
    const QPoint strip = text == pBox ? pBox->rect().center() : QPoint(3, pBox->height() / 2);
    // Half the height keeps the click level with the arrows: a box 24 high without text is clicked
    // at (3, 12).
    testsupport::ClickAsUser(pBox, strip);
}

std::vector<std::string> ControlStates(QWidget* pWindow)
{
    std::vector<std::string> states;
    for (QWidget* w : testsupport::OwnWidgets<QWidget>(pWindow)) {
        // The first matching kind decides. Plain push buttons, labels and the spin box itself
        // reach the continue and leave no line.
        std::string state;
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            state = edit->text().toStdString();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            state = std::to_string(combo->currentIndex());
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
            state = button->isChecked() ? "checked" : "unchecked";
        else if (auto* slider = qobject_cast<QAbstractSlider*>(w))
            state = std::to_string(slider->value());
        else if (auto* view = qobject_cast<QAbstractItemView*>(w))
            state = "row " + std::to_string(view->currentIndex().row());
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            state = "tab " + std::to_string(tabs->currentIndex());
        else
            continue;
        states.push_back(NameOf(w) + ": " + state);
    }
    return states;
}

std::string NameOf(const QWidget* pBox) { return testsupport::ControlName(pBox); }

} // namespace numberboxes
