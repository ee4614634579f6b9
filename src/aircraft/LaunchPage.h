// The flight manager's "Launch" page: a mission, the waypoint to start
// from and the flight's options, remembered under "Launch Dialog", and the
// "Launch Flight" button that launches a flight and chases it with the
// main camera.
#pragma once

#include "scene/objects/WatchedPointer.h"

#include <QWidget>

class CMission;
class CWaypoint;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CLaunchPage : public QWidget {
public:
    CLaunchPage(QWidget* pParent, CWaypoint* pStart);

    // The waypoint a launch starts from: set by opening the page, by the
    // starting-waypoint arrows or a number typed there, and by choosing a
    // mission; when it is deleted, the first of its mission's waypoints, or
    // of the first mission listed once its mission was closed; null when
    // none is left to list.
    CWaypoint* GetStartingWaypoint() const { return m_pStart; }
    void Launch();

    QSpinBox* GetSpeedFactor() const { return m_pSpeed; }
    QSpinBox* GetStartIndex() const { return m_pStartIndex; }
    QCheckBox* GetStopAfter() const { return m_pStopAfter; }
    QSpinBox* GetStopCount() const { return m_pStopCount; }
    QCheckBox* GetPermutations() const { return m_pPermutations; }
    QCheckBox* GetFormationLock() const { return m_pFormationLock; }
    QCheckBox* GetIndependent() const { return m_pIndependent; }
    QRadioButton* GetBiddingButton(int nMode) const { return m_pBidding[nMode]; }
    QGroupBox* GetBiddingGroup() const { return m_pBiddingGroup; }
    QListWidget* GetMissions() const { return m_pMissions; }
    QPushButton* GetLaunchButton() const { return m_pLaunch; }
    // Moves the starting waypoint as the up-down arrows and typing do.
    void OnStartIndexStepped(int k);
    void OnMissionChosen(CMission* pMission);
    // Lists the missions there are now, keeping the chosen one; when the
    // starting waypoint has gone, starts at the chosen mission's first
    // waypoint, or at the first mission listed when the chosen one has gone.
    void RefreshMissions();

protected:
    // Enter in the missions list launches, as a double click on it does.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void BuildControls();
    QWidget* BuildWaypointControls();
    QWidget* BuildOptionControls();
    void ReadSettings(int nCount, int nIndex);
    void FillMissions(CMission* pSelected);
    void EnableStopControls(bool bEnable);
    void EnableIndependentControls(bool bIndependent);
    void WriteSettings() const;
    int GetBiddingMode() const;

    CWatchedPointer<CWaypoint> m_pStart{[this] { RefreshMissions(); }};
    QSpinBox* m_pSpeed = nullptr;
    QSpinBox* m_pStartIndex = nullptr;
    QLabel* m_pStartLabel = nullptr;
    QCheckBox* m_pStopAfter = nullptr;
    QSpinBox* m_pStopCount = nullptr;
    QLabel* m_pStopLabel = nullptr;
    QCheckBox* m_pPermutations = nullptr;
    QCheckBox* m_pFormationLock = nullptr;
    QCheckBox* m_pIndependent = nullptr;
    QGroupBox* m_pBiddingGroup = nullptr;
    QRadioButton* m_pBidding[3] = {nullptr, nullptr, nullptr};
    QListWidget* m_pMissions = nullptr;
    QPushButton* m_pLaunch = nullptr;
};
