// An up-down control that steps a value it does not hold: its arrows rest at
// the middle of their range, a click is reported as a step up or down and
// the arrows go back to rest. The text beside the arrows is the value the
// steps change, as its owner shows it, never the arrows' position; it is
// read, not typed, and its box looks so.
#pragma once

#include <QSpinBox>

#include <functional>

class CValueSpinner : public QSpinBox {
public:
    static constexpr int kRest = 50;

    // The value as the spinner shows it.
    using ShownValue = std::function<QString()>;

    // onStep hears +1 for a step up and -1 for a step down; the spinner then
    // shows the value anew.
    CValueSpinner(QWidget* pParent, ShownValue shown, std::function<void(int nDirection)> onStep);

    // Wide enough for this text and the arrows.
    void FitText(const QString& widest);
    void ShowValue();

protected:
    QString textFromValue(int) const override { return m_shown ? m_shown() : QString(); }
    // Whatever the text holds, it leaves the position where it is.
    int valueFromText(const QString&) const override { return value(); }
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }

private:
    void OnPosition(int nPosition);

    ShownValue m_shown;
    std::function<void(int)> m_onStep;
};
