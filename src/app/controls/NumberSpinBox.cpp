#include "app/controls/NumberSpinBox.h"

#include "app/controls/TypedNumber.h"
#include "app/controls/TypedNumberNotice.h"
#include "platform/win/ShownText.h"

#include <QCoreApplication>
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
    // (Qt's box would put its old value back without a word).
    const Qt::FocusReason reason = pEvent->reason();
    if (m_bTyped && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)) {
        QCoreApplication::sendEvent(lineEdit(), pEvent);
        QWidget::focusOutEvent(pEvent);
        return;
    }
    ReadTypedText();
    QSpinBox::focusOutEvent(pEvent);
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
