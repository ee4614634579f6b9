/*
 * Edits a waypoint's launch and fire flags through two check boxes and its roll through an axis
 * control. The boxes write the flags straight into the waypoint, while a drag comes back as a
 * window message to a static procedure that rolls the waypoint and rebuilds the route.
 * RefreshFields carries the waypoint's state the other way, into the widgets. Which matrix the
 * control shows is set apart from that, by ShowMatrixOf.
 */
#include "mission/CasWaypointPage.h"

#include "app/controls/AxisControl.h"
#include "app/services/AppMessages.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/win/DialogProc.h"
#include "platform/win/Window.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

constexpr int kAxisSize = 120;

} // namespace

CCasWaypointPage::CCasWaypointPage(QWidget* pParent) : CWaypointPage(true, pParent)
{
    setObjectName("542");
    m_pAxisHost = new QWidget(this);
    m_pAxisHost->setObjectName("1654");
    m_pAxisHost->setFixedSize(kAxisSize, kAxisSize);
    Body()->addWidget(m_pAxisHost);
    m_pMissile = new QCheckBox("Launch missile", this);
    m_pBullets = new QCheckBox("Fire bullets", this);
    m_pMissile->setObjectName("1464");
    m_pBullets->setObjectName("1572");
    Body()->addWidget(m_pMissile);
    Body()->addWidget(m_pBullets);
    // Changes one bit and keeps the waypoint's others; without a waypoint the click has no effect.
    auto flag = [](DWORD dwFlag, bool bOn) {
        CWaypoint* w = Waypoint();
        if (!w)
            return;
        w->SetFlags(bOn ? w->GetFlags() | dwFlag : w->GetFlags() & ~dwFlag);
        Modified(w);
    };
    // The clicked signal comes from the user only, so setChecked in RefreshFields does not write
    // back or mark the mission modified.
    connect(m_pMissile, &QCheckBox::clicked, this, [flag](bool on) { flag(CWaypoint::kFlagLaunchMissile, on); });
    connect(m_pBullets, &QCheckBox::clicked, this, [flag](bool on) { flag(CWaypoint::kFlagFireBullets, on); });
    const HWND hPage = platform::HandleFromWidget(this);
    platform::SetDialogProc(hPage, PageProc);
    CWaypoint* w = Waypoint();
    m_pAxisControl = new CAxisControl(platform::HandleFromWidget(m_pAxisHost), w ? w->GetWorldMatrix() : nullptr,
                                      hPage, 0);
}

// Detaches PageProc so that the handle does not keep a procedure for a page that is gone.
CCasWaypointPage::~CCasWaypointPage() { platform::SetDialogProc(platform::HandleFromWidget(this), nullptr); }

void CCasWaypointPage::ShowMatrixOf(CWaypoint* pWaypoint)
{
    if (m_pAxisControl)
        m_pAxisControl->SetMatrix(pWaypoint ? pWaypoint->GetWorldMatrix() : nullptr);
}

LRESULT CCasWaypointPage::PageProc(HWND, UINT uMsg, WPARAM, LPARAM lParam)
{
    // The message carries a pointer to the drag data in lParam, so a zero there is ignored.
    if (uMsg == WM_APP_AXIS_DRAG && lParam)
        OnAxisDrag(reinterpret_cast<const AXISDRAGINFO*>(lParam)->fHorizontalAngle);
    return 0;
}

void CCasWaypointPage::OnAxisDrag(float fHorizontalAngle)
{
    CWaypoint* w = Waypoint();
    if (!w)
        return;
    // The angle is a step, not a total: steps of 0.1 and 0.2 add 0.3 to the roll.
    w->SetRollAngle(w->GetRollAngle() + fHorizontalAngle);
    // Coverage goes before the rebuild, which refills the buffers of a line coloured by it.
    w->GetMission()->ClearCoverage();
    w->GetMission()->RebuildSpline();
    w->GetMission()->SetModified(true);
}

void CCasWaypointPage::RefreshFields(CWaypoint* pWaypoint)
{
    m_pMissile->setChecked(pWaypoint->GetFlags() & CWaypoint::kFlagLaunchMissile);
    m_pBullets->setChecked(pWaypoint->GetFlags() & CWaypoint::kFlagFireBullets);
    if (m_pAxisControl)
        m_pAxisControl->Redraw();
}
