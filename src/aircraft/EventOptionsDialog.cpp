/*
 * Lets the user edit one adaptive event in a window that works on the event itself: ticking a
 * condition or stepping a threshold is written at once, while the name is read from its box when
 * the window closes. Discard drops the event pointer first, so that close writes nothing; deletion
 * uses this, then unlinks the event, tells the graph and frees it. Opening disables the wizard and
 * the destructor enables it again. One static pointer holds the open window, and the free
 * functions at the end go through it.
 */
#include "aircraft/EventOptionsDialog.h"

#include "aircraft/AdaptiveGraph.h"
#include "aircraft/AutonomyEvent.h"
#include "aircraft/AutonomyProfile.h"
#include "aircraft/AutonomyWizard.h"
#include "app/controls/StepOnlySpinBox.h"
#include "platform/win/FramePlace.h"
#include "platform/win/KeyKeepingDialog.h"
#include "platform/win/ProgramTextValidator.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The ids become Qt object names in decimal, so the name box is found as "1554"; the trigger rows
// do the same with their own ids.
constexpr int kNameEditId = 1554;
constexpr int kDeleteId = 1523;
constexpr int kTypedNameLength = 10;

class EventOptionsWindow;
QPointer<EventOptionsWindow> s_pOpenEventDialog;

class EventOptionsWindow : public QWidget {
public:
    EventOptionsWindow(AUTONOMYEVENT* pEvent, CAdaptiveGraph* pGraph);
    ~EventOptionsWindow() override;

    // Closing without reading anything back into the event.
    void Discard()
    {
        // close() runs closeEvent before it returns, and that tests this pointer, so it must be
        // null first. Trigger and threshold changes made earlier stay in the event.
        m_pEvent = nullptr;
        close();
    }

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void AddTrigger(QGridLayout* pGrid, int nRow, const EventTrigger& trigger);
    void SwitchTrigger(const EventTrigger& trigger, bool bOn);
    void DeleteEvent();

    AUTONOMYEVENT* m_pEvent;
    // Watched, not owned: it turns null if the graph is destroyed while the window is open.
    QPointer<CAdaptiveGraph> m_pGraph;
    QLineEdit* m_pName;
};

EventOptionsWindow::EventOptionsWindow(AUTONOMYEVENT* pEvent, CAdaptiveGraph* pGraph)
    // No parent: the wizard, and the graph with it, is disabled while this is
    // open, which would disable the graph's own windows too.
    : QWidget(nullptr, Qt::Dialog), m_pEvent(pEvent), m_pGraph(pGraph)
{
    setObjectName("526");
    platform::KeepEveryKey(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Event options");
    auto* pLayout = new QVBoxLayout(this);
    auto* pNameRow = new QHBoxLayout;
    pNameRow->addWidget(new QLabel("Event name:", this));
    m_pName = new QLineEdit(platform::ShownText(pEvent->name), this);
    m_pName->setObjectName(QString::number(kNameEditId));
    m_pName->setMaxLength(kTypedNameLength);
    platform::ProgramTextValidator::Guard(m_pName);
    pNameRow->addWidget(m_pName);
    pLayout->addLayout(pNameRow);
    auto* pGrid = new QGridLayout;
    int nRow = 0;
    for (const EventTrigger& trigger : EventTriggers())
        AddTrigger(pGrid, nRow++, trigger);
    pLayout->addLayout(pGrid);
    auto* pDelete = new QPushButton("Delete event", this);
    pDelete->setObjectName(QString::number(kDeleteId));
    pLayout->addWidget(pDelete, 0, Qt::AlignRight);
    connect(pDelete, &QPushButton::clicked, this, [this] { DeleteEvent(); });
    EnableAutonomyWizard(false);
}

void EventOptionsWindow::AddTrigger(QGridLayout* pGrid, int nRow, const EventTrigger& trigger)
{
    auto* pCheck = new QCheckBox(this);
    pCheck->setObjectName(QString::number(trigger.nCheckId));
    pCheck->setChecked((m_pEvent->dwTriggers & trigger.dwBit) != 0);
    pGrid->addWidget(pCheck, nRow, 0);
    if (trigger.threshold) {
        auto* pSpin = new CStepOnlySpinBox(this);
        pSpin->setObjectName(QString::number(trigger.nSpinId));
        // The range goes in before the value, since a QSpinBox starts at 0 to 99 and would cut a
        // larger threshold to 99.
        pSpin->setRange(trigger.nMin, trigger.nMax);
        pSpin->setValue(m_pEvent->*trigger.threshold);
        pSpin->setEnabled(pCheck->isChecked());
        pGrid->addWidget(pSpin, nRow, 1);
        // Connected after setValue, so showing the threshold does not write it back. The trigger
        // is captured by value because the handler outlives this call's reference.
        connect(pSpin, &QSpinBox::valueChanged, this, [this, trigger](int nValue) {
            if (m_pEvent)
                m_pEvent->*trigger.threshold = nValue;
        });
    }
    pGrid->addWidget(new QLabel(platform::ShownText(trigger.label), this), nRow, 2);
    // Connected after setChecked: SwitchTrigger renames the event when a box is ticked, so merely
    // opening the window would otherwise replace its name.
    connect(pCheck, &QCheckBox::toggled, this, [this, trigger](bool bOn) { SwitchTrigger(trigger, bOn); });
}

void EventOptionsWindow::SwitchTrigger(const EventTrigger& trigger, bool bOn)
{
    if (!m_pEvent)
        return;
    if (bOn) {
        m_pEvent->dwTriggers |= trigger.dwBit;
        m_pEvent->name = trigger.keyword;
        // The box must follow the new name, because closeEvent reads it back and would restore the
        // old text. Unticking leaves the name alone.
        m_pName->setText(platform::ShownText(trigger.keyword));
    } else {
        m_pEvent->dwTriggers &= ~trigger.dwBit;
    }
    if (trigger.threshold) {
        if (auto* pSpin = findChild<QSpinBox*>(QString::number(trigger.nSpinId)))
            pSpin->setEnabled(bOn);
    }
}

void EventOptionsWindow::DeleteEvent()
{
    // Kept here because Discard nulls the member. Qt defers the deletion that follows a close, so
    // this window's graph pointer can still be used below.
    AUTONOMYEVENT* pEvent = m_pEvent;
    Discard();
    const int nStep = GetAutonomyProfile().nStep;
    // Outside these steps the window still closes, but the event is kept.
    if (!pEvent || nStep < kStepCoverage || nStep > kStepRoutes)
        return;
    // A step's list sits one place below its number: step 2 would use pEvents[1].
    UnlinkEvent(&GetAutonomyProfile().pEvents[nStep - 1], pEvent);
    if (m_pGraph)
        m_pGraph->Forget(pEvent);
    delete pEvent; // alone: it was unlinked first
}

void EventOptionsWindow::closeEvent(QCloseEvent* pEvent)
{
    if (m_pEvent) {
        const std::string name = platform::ProgramText(m_pName->text().left(kMaxEventNameRead));
        m_pEvent->name = name.empty() ? "Event" : name;
    }
    // Cleared now because the QPointer would stay set until Qt's deferred delete; a new window can
    // then be opened at once.
    if (s_pOpenEventDialog == this)
        s_pOpenEventDialog = nullptr;
    QWidget::closeEvent(pEvent);
}

EventOptionsWindow::~EventOptionsWindow()
{
    EnableAutonomyWizard(true);
    if (m_pGraph)
        m_pGraph->update();
}

} // namespace

void OpenEventOptionsDialog(AUTONOMYEVENT* pEvent, CAdaptiveGraph* pGraph)
{
    if (s_pOpenEventDialog || !pEvent)
        return;
    auto* pDialog = new EventOptionsWindow(pEvent, pGraph);
    s_pOpenEventDialog = pDialog;
    // Sized before placing, since centring needs the width: an anchor at x 400 and a frame 240
    // wide give a left edge of 280.
    pDialog->adjustSize();
    if (pGraph) {
        // Centred on the event's label, its top 15 pixels below it.
        const QPoint anchor = pGraph->mapToGlobal(QPoint(pEvent->ptAnchor.x, pEvent->ptAnchor.y + 15));
        platform::PlaceFrameTopLeft(pDialog, QPoint(anchor.x() - pDialog->frameGeometry().width() / 2, anchor.y()));
    }
    pDialog->show();
}

HWND GetEventOptionsDialog() { return s_pOpenEventDialog ? platform::HandleFromWidget(s_pOpenEventDialog) : nullptr; }

void CloseEventOptionsDialog()
{
    if (s_pOpenEventDialog)
        s_pOpenEventDialog->close();
}

void DiscardEventOptionsDialog()
{
    if (s_pOpenEventDialog)
        s_pOpenEventDialog->Discard();
}
