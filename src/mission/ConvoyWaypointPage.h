// The convoy-route waypoint page of the mission properties dialog: how the
// routed figures move on from this waypoint, walking or running.
#pragma once

#include "mission/WaypointPage.h"

class QComboBox;

class CConvoyWaypointPage : public CWaypointPage {
public:
    explicit CConvoyWaypointPage(QWidget* pParent);
    QComboBox* GetAnimation() const { return m_pAnimation; }

protected:
    void RefreshFields(CWaypoint* pWaypoint) override;

private:
    QComboBox* m_pAnimation;
};
