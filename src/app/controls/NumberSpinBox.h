// A spin box that reads a typed number the one way the program's files,
// settings and console read numbers (ReadTypedInteger): the whole text, in
// decimal, within the box's range. Qt's own reading drops the locale's group
// separator, so "1,5" would be taken as 15 and "1,000" as 1000; here such a
// text is no number and the box keeps its value. It writes its value the same
// way, whatever the locale, so what it shows it can read back.
#pragma once

#include <QSpinBox>

class CNumberSpinBox : public QSpinBox {
public:
    explicit CNumberSpinBox(QWidget* pParent) : QSpinBox(pParent) {}

protected:
    QValidator::State validate(QString& text, int& nPos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int nValue) const override;
    // Nothing is mended in a text: what was typed is read as it stands.
    void fixup(QString&) const override {}
};
