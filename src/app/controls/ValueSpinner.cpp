/*
 * Uses the spin box's position only as a signal: OnPosition turns a move off kRest into one call
 * of m_onStep, puts the position back and shows the owner's text.
 */
#include "app/controls/ValueSpinner.h"

#include "app/controls/ReadOnlyGround.h"

#include <QLineEdit>

namespace {

constexpr int kArrowsWidth = 22;
constexpr int kPositions = 100;

} // namespace

CValueSpinner::CValueSpinner(QWidget* pParent, ShownValue shown, std::function<void(int)> onStep)
    : QSpinBox(pParent), m_shown(std::move(shown)), m_onStep(std::move(onStep))
{
    lineEdit()->setReadOnly(true);
    ShowReadOnlyGround(this);
    setRange(0, kPositions);
    setValue(kRest);
    ShowValue();
    connect(this, &QSpinBox::valueChanged, this, [this](int nPosition) { OnPosition(nPosition); });
}

void CValueSpinner::FitText(const QString& widest)
{
    setMinimumWidth(fontMetrics().horizontalAdvance(widest) + 2 * kArrowsWidth);
}

void CValueSpinner::ShowValue() { lineEdit()->setText(m_shown ? m_shown() : QString()); }

void CValueSpinner::OnPosition(int nPosition)
{
    if (nPosition == kRest)
        return;
    {
        const QSignalBlocker quiet(this);
        setValue(kRest);
    }
    if (m_onStep)
        m_onStep(nPosition > kRest ? 1 : -1);
    // The return to rest already rewrote the text, but before m_onStep could change the value, so
    // it is shown once more.
    ShowValue();
}
