/*
 * Lets the user give one script event a new start time. The constructor splits the time into two
 * number boxes, the seconds box carries into or borrows from the minutes through OnSecondsStepped,
 * and accept passes the total in seconds to CScenario. The event is known by its serial, so the
 * dialog holds no pointer into the event list. The dialog deletes itself on closing, and its
 * destructor enables the owner again, whichever button was used.
 */
#include "app/script/EventTimeDialog.h"

#include "app/controls/NumberSpinBox.h"
#include "app/script/Scenario.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

constexpr int kEventMinutesRange = 600;

} // namespace

CEventTimeDialog::CEventTimeDialog(QWidget* pOwner, int nSerial, float fStartTime)
    : QDialog(pOwner), m_nSerial(nSerial), m_fStartTime(fStartTime)
{
    setObjectName("EventTimeDialog");
    setWindowTitle("Event time");
    setAttribute(Qt::WA_DeleteOnClose);
    m_pMinutes = new CNumberSpinBox(this);
    m_pMinutes->setRange(0, kEventMinutesRange);
    m_pSeconds = new CNumberSpinBox(this);
    // One step beyond 0 to 59 at each end: the arrows must be able to reach -1 and 60, since those
    // values tell OnSecondsStepped to borrow or carry.
    m_pSeconds->setRange(-1, 60);
    // The fraction is dropped: 125.7 gives 125, shown as 2:05.
    const int whole = int(fStartTime);
    m_pMinutes->setValue(whole / 60);
    m_pSeconds->setValue(whole % 60);
    connect(m_pSeconds, &QSpinBox::valueChanged, this, [this](int n) { OnSecondsStepped(n); });

    auto* pOk = new QPushButton("OK", this);
    pOk->setDefault(true);
    auto* pCancel = new QPushButton("Cancel", this);
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(new QLabel("Minutes", this), 0, 0);
    pLayout->addWidget(new QLabel("Seconds", this), 0, 2);
    pLayout->addWidget(m_pMinutes, 1, 0);
    pLayout->addWidget(new QLabel(":", this), 1, 1);
    pLayout->addWidget(m_pSeconds, 1, 2);
    pLayout->addWidget(pOk, 2, 0);
    pLayout->addWidget(pCancel, 2, 2);
    adjustSize();
}

CEventTimeDialog::~CEventTimeDialog()
{
    if (QWidget* pOwner = parentWidget())
        pOwner->setEnabled(true);
}

void CEventTimeDialog::OnSecondsStepped(int nSeconds)
{
    const QSignalBlocker block(m_pSeconds);
    if (nSeconds < 0) {
        m_pSeconds->setValue(59);
        if (m_pMinutes->value() > 0)
            m_pMinutes->setValue(m_pMinutes->value() - 1);
    } else if (nSeconds > 59) {
        // A step up from 2:59 arrives here as 60 and leaves 3:00.
        m_pSeconds->setValue(0);
        m_pMinutes->setValue(m_pMinutes->value() + 1);
    }
}

void CEventTimeDialog::accept()
{
    // Left as shown, the event keeps its own time: one at 20.5 seconds shows
    // as 0:20 and would otherwise move to 20.
    const int shown = int(m_fStartTime);
    const int chosen = m_pMinutes->value() * 60 + m_pSeconds->value();
    if (chosen != shown)
        CScenario::MoveScriptEvent(m_nSerial, float(chosen));
    QDialog::accept();
}
