/*
 * Lists the active flights and lets the user follow one with the camera or delete one or all of
 * them. Each row carries the address of its flight, and the buttons act on whatever the current
 * row points to. Refresh rebuilds the rows from the flight list and has to run whenever a flight
 * comes or goes, or a row would keep the address of a deleted flight.
 */
#include "aircraft/FlightsPage.h"

#include "aircraft/Flight.h"
#include "app/controls/SortedListItem.h"
#include "mission/Mission.h"
#include "platform/win/ShownText.h"
#include "view/Camera.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

CFlight* FlightOf(const QListWidgetItem* item)
{
    return item ? reinterpret_cast<CFlight*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

} // namespace

CFlightsPage::CFlightsPage(QWidget* pParent) : QWidget(pParent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Active flights", this));
    m_pList = new QListWidget(this);
    m_pList->setSortingEnabled(true);
    layout->addWidget(m_pList);
    m_pView = new QPushButton("View selected flight", this);
    m_pScrub = new QPushButton("Scrub selected flight", this);
    m_pScrubAll = new QPushButton("Scrub all flights", this);
    // Each at the width of its text, under the list as wide as the dialog.
    for (QPushButton* button : {m_pView, m_pScrub, m_pScrubAll})
        layout->addWidget(button, 0, Qt::AlignLeft);
    connect(m_pView, &QPushButton::clicked, this, [this] { ViewSelected(); });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { ViewSelected(); });
    connect(m_pScrub, &QPushButton::clicked, this, [this] { ScrubSelected(); });
    connect(m_pScrubAll, &QPushButton::clicked, this, [] { CFlight::DeleteAll(); });
    Refresh();
}

CFlight* CFlightsPage::GetSelectedFlight() const { return FlightOf(m_pList->currentItem()); }

void CFlightsPage::Refresh()
{
    // Read before clear, which deletes the items. The address is only compared, not followed, so
    // it may belong to a flight that has just been deleted.
    CFlight* pSelected = GetSelectedFlight();
    m_pList->clear();
    for (CFlight* p = CFlight::GetFlightList(); p; p = p->GetNext()) {
        auto* item = new CSortedListItem(platform::ShownText(p->GetMission()->GetFileName()), m_pList);
        // The list sorts itself, so a row's number says nothing about the flight's place in the
        // flight list; the stored address links the two.
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(p)));
        if (p == pSelected)
            m_pList->setCurrentItem(item);
    }
    if (!m_pList->currentItem() && m_pList->count() > 0)
        m_pList->setCurrentRow(0);
    // After the fallback to the first row, a current item is missing only when the list is empty,
    // so one test serves all three buttons.
    const bool bAny = m_pList->currentItem() != nullptr;
    m_pView->setEnabled(bAny);
    m_pScrub->setEnabled(bAny);
    m_pScrubAll->setEnabled(bAny);
}

void CFlightsPage::ViewSelected()
{
    CFlight* pFlight = GetSelectedFlight();
    if (pFlight && CCamera::GetMainCamera())
        CCamera::GetMainCamera()->SetMode(CCamera::kModeAnimatedChase, pFlight);
}

void CFlightsPage::ScrubSelected()
{
    // The flight's destructor refills this list.
    delete GetSelectedFlight();
}
