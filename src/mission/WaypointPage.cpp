/*
 * Fills the location box of a waypoint page and lets its two arrow buttons move the dialog to a
 * neighbouring waypoint. The page holds no waypoint of its own: clicks and refreshes ask the
 * dialog for the current one. Showing the page runs Refresh, which records the frame and route
 * distance, writes the labels and then hands over to the derived page's RefreshFields. IsStale
 * compares a waypoint with that record.
 */
#include "mission/WaypointPage.h"

#include "editors/MissionPlanner.h"
#include "mission/Mission.h"
#include "mission/MissionPropertiesDialog.h"
#include "mission/Waypoint.h"
#include "platform/win/ResourceIcon.h"
#include "platform/win/ShownText.h"
#include "terrain/Terrain.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QString Kilometers(float f)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g km", double(f));
    return platform::ShownText(text);
}

constexpr int kIconNext = 194;
constexpr int kIconPrevious = 195;

// A button with the program's arrow icon; its caption stands in when the
// icon is missing.
QPushButton* NeighbourButton(int nIcon, const char* pszCaption, QWidget* pParent)
{
    const QIcon icon = platform::ResourceIcon(nIcon);
    if (icon.isNull())
        return new QPushButton(platform::ShownText(pszCaption), pParent);
    return new QPushButton(icon, QString(), pParent);
}

} // namespace

CWaypointPage::CWaypointPage(bool bShowAltitude, QWidget* pParent) : QWidget(pParent)
{
    auto* layout = new QVBoxLayout(this);
    auto* location = new QGroupBox("Location", this);
    auto* grid = new QGridLayout(location);
    m_pX = new QLabel(location);
    m_pY = new QLabel(location);
    m_pDistance = new QLabel(location);
    m_pX->setObjectName("1055");
    m_pY->setObjectName("1056");
    m_pDistance->setObjectName("1062");
    grid->addWidget(new QLabel("X:", location), 0, 0);
    grid->addWidget(m_pX, 0, 1);
    grid->addWidget(new QLabel("Y:", location), 1, 0);
    grid->addWidget(m_pY, 1, 1);
    // The distance takes the next free row: 3 below an altitude line, 2 without one. m_pAltitude
    // stays null on a page without altitude, which RefreshLocation tests for.
    int row = 2;
    if (bShowAltitude) {
        m_pAltitude = new QLabel(location);
        m_pAltitude->setObjectName("1057");
        grid->addWidget(new QLabel("Altitude:", location), row, 0);
        grid->addWidget(m_pAltitude, row++, 1);
    }
    grid->addWidget(new QLabel("Distance:", location), row, 0);
    grid->addWidget(m_pDistance, row, 1);
    m_pPrevious = NeighbourButton(kIconPrevious, "<", location);
    m_pNext = NeighbourButton(kIconNext, ">", location);
    m_pPrevious->setObjectName("1071");
    m_pNext->setObjectName("1070");
    m_pPrevious->setToolTip("Previous waypoint");
    m_pNext->setToolTip("Next waypoint");
    grid->addWidget(m_pPrevious, 0, 2);
    grid->addWidget(m_pNext, 0, 3);
    layout->addWidget(location);
    // Sits between the location box and the stretch, so what a derived page adds through Body()
    // appears directly below the location.
    m_pBody = new QVBoxLayout;
    layout->addLayout(m_pBody);
    // Pages shorter than the dialog's tallest keep their controls together.
    layout->addStretch(1);
    // The waypoint is looked up at the click, not captured, so the button follows the dialog as it
    // moves. The tests cover a dialog without a waypoint and a neighbour that has gone since the
    // last refresh set the button's state.
    connect(m_pPrevious, &QPushButton::clicked, this, [] {
        if (CWaypoint* w = Waypoint(); w && w->GetPrevious())
            CMissionPropertiesDialog::MoveTo(w->GetPrevious());
    });
    connect(m_pNext, &QPushButton::clicked, this, [] {
        if (CWaypoint* w = Waypoint(); w && w->GetNext())
            CMissionPropertiesDialog::MoveTo(w->GetNext());
    });
}

CWaypoint* CWaypointPage::Waypoint() { return CMissionPropertiesDialog::GetWaypoint(); }

// The ids are the numbers the constructor sets as object names. The result is null for an unknown
// id, and for 1057 on a page without altitude.
QLabel* CWaypointPage::GetLocationText(int nId) const
{
    switch (nId) {
    case 1055: return m_pX;
    case 1056: return m_pY;
    case 1057: return m_pAltitude;
    case 1062: return m_pDistance;
    default: return nullptr;
    }
}

// The page is filled on showing and not in the constructor, where the derived class's
// RefreshFields could not be reached yet.
void CWaypointPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

void CWaypointPage::Refresh()
{
    CWaypoint* w = Waypoint();
    if (!w)
        return;
    // Taken first: a refresh that marks the mission modified repaints the
    // planner's map, whose drawing asks again whether the page is stale.
    m_matShown = *w->GetWorldMatrix();
    m_fShownDistance = w->GetDistance();
    RefreshLocation(w);
    RefreshFields(w);
}

// Exact float comparison is enough here, because Refresh stores the values unrounded. pWaypoint
// must not be null.
bool CWaypointPage::IsStale(CWaypoint* pWaypoint) const
{
    return *pWaypoint->GetWorldMatrix() != m_matShown || pWaypoint->GetDistance() != m_fShownDistance;
}

void CWaypointPage::RefreshLocation(CWaypoint* pWaypoint)
{
    D3DXVECTOR3 position;
    pWaypoint->GetPosition(&position);
    CTerrain::GridToKilometers(&position);
    m_pX->setText(Kilometers(position.x));
    m_pY->setText(Kilometers(position.y));
    if (m_pAltitude)
        m_pAltitude->setText(QString("%1 meters MSL").arg(int(position.z)));
    // The route distance is counted in grid cells; with cells of 0.5 km, a distance of 10 would
    // read "5 km".
    m_pDistance->setText(Kilometers(CTerrain::GetCellSizeKm() * pWaypoint->GetDistance()));
    m_pPrevious->setEnabled(pWaypoint->GetPrevious() != nullptr);
    m_pNext->setEnabled(pWaypoint->GetNext() != nullptr);
}

void CWaypointPage::Modified(CWaypoint* pWaypoint)
{
    pWaypoint->GetMission()->SetModified(true);
    CMissionPlanner::Refresh();
}

// Does not call Modified, so an edit that needs both must call both.
void CWaypointPage::RouteStep(CWaypoint* pWaypoint)
{
    if (pWaypoint->GetMission()->ClearCoverage())
        pWaypoint->GetMission()->RebuildSpline();
}
