// The UAV waypoint page of the mission properties dialog: the route's
// height above the ground, terrain hugging, the formation and its spacing,
// the three tolerances, the search area, the communications-orbit radius
// and the "Leave aircraft" and "Hide waypoint" flags.
#pragma once

#include "mission/WaypointPage.h"

namespace platform {
class Trackbar;
}

class CAcceleratedSpinBox;
class QBoxLayout;
class QCheckBox;
class QComboBox;

class CUavWaypointPage : public CWaypointPage {
public:
    explicit CUavWaypointPage(QWidget* pParent);

    // The formation list's order and the types its entries stand for.
    static int FormationTypeOfEntry(int nEntry);
    static int EntryOfFormationType(int nType);
    // The altitude trackbar runs from 30 at the top to 1000 at the bottom.
    static int AltitudeToPosition(float fMeters);

    platform::Trackbar* GetAltitudeTrackbar() const { return m_pAltitude; }
    QLabel* GetAltitudeText() const { return m_pAltitudeText; }
    QCheckBox* GetHugTerrain() const { return m_pHug; }
    QComboBox* GetFormation() const { return m_pFormation; }
    CAcceleratedSpinBox* GetSpacing() const { return m_pSpacing; }
    CAcceleratedSpinBox* GetDistanceTolerance() const { return m_pDistanceTolerance; }
    CAcceleratedSpinBox* GetHeightTolerance() const { return m_pHeightTolerance; }
    CAcceleratedSpinBox* GetLaneTolerance() const { return m_pLaneTolerance; }
    QPushButton* GetApplyToAll() const { return m_pApplyToAll; }
    QCheckBox* GetSearchArea() const { return m_pSearchArea; }
    CAcceleratedSpinBox* GetSearchAreaX() const { return m_pSearchX; }
    CAcceleratedSpinBox* GetSearchAreaY() const { return m_pSearchY; }
    platform::Trackbar* GetOrbitTrackbar() const { return m_pOrbit; }
    QLabel* GetOrbitText() const { return m_pOrbitText; }
    QCheckBox* GetLeaveAircraft() const { return m_pLeave; }
    QCheckBox* GetHideWaypoint() const { return m_pHide; }

protected:
    void RefreshFields(CWaypoint* pWaypoint) override;

private:
    void BuildAltitude(QBoxLayout* pColumn);
    void BuildFormation(QBoxLayout* pColumn);
    void BuildSearchArea(QBoxLayout* pColumn);
    void BuildOrbitAndFlags(QBoxLayout* pColumn);
    void ConnectEdits();
    void OnToleranceEdit(void (CWaypoint::*pSet)(float), int nValue);
    void OnSearchAreaSize();
    void OnFlag(unsigned nFlag, bool bOn);

    platform::Trackbar* m_pAltitude;
    QLabel* m_pAltitudeText;
    QCheckBox* m_pHug;
    QComboBox* m_pFormation;
    CAcceleratedSpinBox* m_pSpacing;
    CAcceleratedSpinBox* m_pDistanceTolerance;
    CAcceleratedSpinBox* m_pHeightTolerance;
    CAcceleratedSpinBox* m_pLaneTolerance;
    QPushButton* m_pApplyToAll;
    QCheckBox* m_pSearchArea;
    CAcceleratedSpinBox* m_pSearchX;
    CAcceleratedSpinBox* m_pSearchY;
    platform::Trackbar* m_pOrbit;
    QLabel* m_pOrbitText;
    QCheckBox* m_pLeave;
    QCheckBox* m_pHide;
    bool m_bRefreshing = false;
};
