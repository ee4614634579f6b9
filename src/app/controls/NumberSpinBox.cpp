#include "app/controls/NumberSpinBox.h"

#include "app/controls/TypedNumber.h"
#include "app/controls/TypedNumberNotice.h"
#include "platform/win/DialogKeys.h"
#include "platform/win/ShownText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

CNumberSpinBox::CNumberSpinBox(QWidget* pParent) : QSpinBox(pParent)
{
    // The value changes only when the text is read whole: "1" on the way to
    // "1,000" is no value of the user's.
    setKeyboardTracking(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_bTyped = true; });
}

void CNumberSpinBox::stepBy(int nSteps)
{
    // A text not taken as typed has been said: the step would move the
    // value on before the user has seen what it is.
    if (!ReadTypedText())
        QSpinBox::stepBy(nSteps);
}

// Only a whole number in range is a value as it stands; anything else may
// be typed on, and is read when the box is left.
QValidator::State CNumberSpinBox::validate(QString& text, int&) const
{
    long long read = 0;
    return ReadTypedInteger(platform::ProgramText(text), minimum(), maximum(), &read) == TypedNumber::kTaken
               ? QValidator::Acceptable
               : QValidator::Intermediate;
}

int CNumberSpinBox::valueFromText(const QString& text) const
{
    long long read = value();
    ReadTypedInteger(platform::ProgramText(text), minimum(), maximum(), &read);
    return int(read);
}

QString CNumberSpinBox::textFromValue(int nValue) const { return QString::number(nValue); }

void CNumberSpinBox::keyPressEvent(QKeyEvent* pEvent)
{
    // Enter on a text not taken as typed stops at the word said: the
    // window's default button would go on with a value the user did not type.
    const bool bEnter = pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter;
    if (bEnter && ReadTypedText()) {
        pEvent->accept();
        return;
    }
    QSpinBox::keyPressEvent(pEvent);
}

void CNumberSpinBox::focusOutEvent(QFocusEvent* pEvent)
{
    // Another window taking the keyboard, or the edit's own menu, does not
    // leave the box: the text stays as typed, to be read when the user does
    // (Qt's box would put its old value back without a word). Nor does the
    // press of a click on Cancel: the click throws the typing away, and a
    // word said of it would swallow the click.
    const Qt::FocusReason reason = pEvent->reason();
    const bool bPressOnCancel = reason == Qt::MouseFocusReason && ReadAfterCancelPress();
    if (m_bTyped && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || bPressOnCancel)) {
        QCoreApplication::sendEvent(lineEdit(), pEvent);
        QWidget::focusOutEvent(pEvent);
        return;
    }
    ReadTypedText();
    QSpinBox::focusOutEvent(pEvent);
}

void CNumberSpinBox::hideEvent(QHideEvent* pEvent)
{
    // Its window closed (Cancel, Escape, the close box) with the text
    // unread: the typing went with it, and a window shown again shows its
    // value. A page of the window put away takes the keyboard elsewhere
    // next, which reads the text as any leaving does.
    if (m_bTyped && !window()->isVisible()) {
        m_bTyped = false;
        lineEdit()->setText(textFromValue(value()));
    }
    QSpinBox::hideEvent(pEvent);
}

bool CNumberSpinBox::ReadAfterCancelPress()
{
    auto* cancel = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (!m_bTyped || !platform::IsCancelButton(cancel))
        return false;
    // Let go off the button, the press was no Cancel and the box was left:
    // what was typed is read then. Clicked, the window has gone by the time
    // the read comes round, or stays with the text read as on any leaving.
    connect(
        cancel, &QAbstractButton::released, this,
        [this] {
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && !hasFocus())
                    ReadTypedText();
            });
        },
        Qt::SingleShotConnection);
    return true;
}

bool CNumberSpinBox::ReadTypedText()
{
    if (!m_bTyped)
        return false;
    m_bTyped = false;
    const QString typed = lineEdit()->text();
    const TypedCount read = ReadTypedCount(typed, minimum(), maximum(), value());
    // Taken as typed, Qt's own reading takes it as well.
    if (read.outcome.isEmpty())
        return false;
    setValue(read.count);
    // What the box holds shows before the word: the box is modal.
    lineEdit()->setText(textFromValue(value()));
    SayOfTypedNumber(this, typed, read.outcome);
    return true;
}
