// The CAS waypoint page of the mission properties dialog: the waypoint's
// frame in an axis control, dragged sideways to roll the route there, and
// the "Launch missile" and "Fire bullets" events.
#pragma once

#include "mission/WaypointPage.h"
#include "platform/win/WinTypes.h"

class CAxisControl;
class QCheckBox;

class CCasWaypointPage : public CWaypointPage {
public:
    explicit CCasWaypointPage(QWidget* pParent);
    ~CCasWaypointPage() override;

    // Points the axis control at a waypoint's frame.
    void ShowMatrixOf(CWaypoint* pWaypoint);
    CAxisControl* GetAxisControl() const { return m_pAxisControl; }
    QCheckBox* GetLaunchMissile() const { return m_pMissile; }
    QCheckBox* GetFireBullets() const { return m_pBullets; }
    // A drag step of the axis control: the roll grows by the horizontal angle.
    static void OnAxisDrag(float fHorizontalAngle);

protected:
    void RefreshFields(CWaypoint* pWaypoint) override;

private:
    static LRESULT PageProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    QWidget* m_pAxisHost;
    CAxisControl* m_pAxisControl = nullptr;
    QCheckBox* m_pMissile;
    QCheckBox* m_pBullets;
};
