// A spin box that reads a typed number the one way the program reads what a
// user types (ReadTypedNumber): the whole text, in decimal ("1e3" is 1000).
// Every key typed shows as typed: Qt's box drops a key it cannot read, so
// "1,000" showed as "100" and "12abc" as "12". The text is read when the
// user leaves the box (Tab, a click elsewhere, an OK button), presses Enter
// or steps it: a whole number in range is taken; one beyond the range is
// held to its nearer end; anything else is refused and the box keeps its
// value. The last two are said, naming the field and the text, and the box
// then shows what it holds. A click on the window's Cancel button leaves the
// text unread: it is thrown away with the window, without a word. It writes
// its value the same way whatever the locale, so what it shows it can read
// back.
#pragma once

#include <QSpinBox>

class CNumberSpinBox : public QSpinBox {
public:
    explicit CNumberSpinBox(QWidget* pParent);
    // An arrow steps from the number typed, once it is taken.
    void stepBy(int nSteps) override;

protected:
    QValidator::State validate(QString& text, int& nPos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int nValue) const override;
    // Nothing is mended in a text: what was typed is read as it stands.
    void fixup(QString&) const override {}
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    // Reads what the user typed since the box was last read. True when the
    // text was not taken as typed, which has then been said.
    bool ReadTypedText();
    // When the keyboard leaves for a Cancel button pressed with the mouse,
    // puts the reading off until the button is let go; false otherwise.
    bool ReadAfterCancelPress();

    bool m_bTyped = false;
};
