// What the three waypoint pages of the mission properties dialog share: the
// waypoint's location read-out (x, y and its distance along the route in
// kilometres, and on the UAV and CAS pages its height above sea level), and
// the buttons to the previous and next waypoint.
#pragma once

#include "platform/math/D3DXMath.h"

#include <QWidget>

class CWaypoint;
class QLabel;
class QPushButton;
class QVBoxLayout;

class CWaypointPage : public QWidget {
public:
    CWaypointPage(bool bShowAltitude, QWidget* pParent);
    // Fills the page from the dialog's waypoint; nothing without one.
    void Refresh();
    // The waypoint's place, height, frame or route distance differs from
    // what the page last showed.
    bool IsStale(CWaypoint* pWaypoint) const;

    QPushButton* GetPreviousButton() const { return m_pPrevious; }
    QPushButton* GetNextButton() const { return m_pNext; }
    QLabel* GetLocationText(int nId) const;

protected:
    virtual void RefreshFields(CWaypoint* pWaypoint) = 0;
    void showEvent(QShowEvent* event) override;
    QVBoxLayout* Body() const { return m_pBody; }

    // What most edits end with: the mission marked modified and the
    // planner repainted.
    static void Modified(CWaypoint* pWaypoint);
    // Clears coverage, rebuilding the route only when there was any.
    static void RouteStep(CWaypoint* pWaypoint);
    // The dialog's waypoint; null while none.
    static CWaypoint* Waypoint();

private:
    void RefreshLocation(CWaypoint* pWaypoint);

    // What the last refresh showed; the CAS page's axis picture draws the
    // frame.
    D3DXMATRIX m_matShown{};
    float m_fShownDistance = 0.0f;

    QLabel* m_pX;
    QLabel* m_pY;
    QLabel* m_pAltitude = nullptr;
    QLabel* m_pDistance;
    QPushButton* m_pPrevious;
    QPushButton* m_pNext;
    QVBoxLayout* m_pBody;
};
