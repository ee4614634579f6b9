// The "Driving Dynamics" editor (299): tunes one vehicle type while the
// simulation runs. It edits the DRIVINGDYNAMICS of a mesh-properties record
// in place, so every vehicle built from that record feels each change at its
// next physics step, together with four settings every vehicle shares
// (gravity, dust intensity, tyre-track lifetime, tyre-debris factor).
//
// Six tabs over seven pages: "Base Dynamics", "Performance Curves",
// "Gearbox", "Globals", "Bot Driver" and "Sound Curves" (a scroll frame
// holding the taller sound page). Trackbars apply at once; the ten curves
// reach the record at OK (the eight sound curves also on every tick of the
// sound page's timer, so the vehicles' sounds follow the edit). Cancel and
// the close box put back the whole record, the four settings, the wheels'
// placement and the vehicles' sound files as they were at opening.
//
// The mesh-properties dialog creates it with new and keeps no pointer; the
// parent stays disabled while the editor is open. OK or Cancel deletes the
// object; so does the end of its window with the parent's. Main thread only.
#pragma once

#include "platform/math/D3DXMath.h"
#include "platform/win/WinTypes.h"
#include "scene/meshes/DrivingDynamics.h"

#include <QPointer>

#include <functional>
#include <memory>

class CCurveWindow;
class CInfoWindow;
class CMesh;
class CVehicle;
class QFrame;
class QObject;
class QSlider;
class QTabBar;
class QTimer;
class QWidget;

class CDrivingDynamicsDialog {
public:
    static constexpr int kDialogId = 299;
    static constexpr int kTabControl = 1256;
    static constexpr int kOK = 1;
    static constexpr int kCancel = 2;

    enum Page {
        kBaseDynamicsPage,
        kCurvesPage,
        kGearboxPage,
        kGlobalsPage,
        kBotDriverPage,
        kSoundScrollPage,
        kSoundCurvesPage,
        kPageCount
    };
    // The curve controls, in the order of their record fields.
    enum Curve {
        kPowerCurve,
        kTorqueCurve,
        kEngineRpmVolumeCurve,
        kEngineRpmFrequencyCurve,
        kRoadSpeedVolumeCurve,
        kRoadSpeedFrequencyCurve,
        kSkiddingVolumeCurve,
        kSkiddingFrequencyCurve,
        kMufflerVolumeCurve,
        kMufflerFrequencyCurve,
        kCurveCount
    };
    // The sound page's markers move at most this far per timer tick.
    static constexpr float kSkidMarkerStep = 0.1f;
    static constexpr int kSoundTimerMs = 50;
    static constexpr int kGearRows = DRIVINGDYNAMICS::kGearSlots;
    static constexpr int kUpshiftColumn = 0;
    static constexpr int kDownshiftColumn = 1;

    CDrivingDynamicsDialog(HWND hParent, DRIVINGDYNAMICS* pDynamics, CMesh* pMesh);
    CDrivingDynamicsDialog(const CDrivingDynamicsDialog&) = delete;
    CDrivingDynamicsDialog& operator=(const CDrivingDynamicsDialog&) = delete;

    // The editor now open (its parent is disabled, so there is at most one).
    static CDrivingDynamicsDialog* GetOpen() { return s_pOpen; }

    // Both delete the object.
    void OnOK();
    void OnCancel();

    HWND GetWindow() const;
    QWidget* GetPage(int nPage) const { return m_pPage[nPage]; }
    QTabBar* GetTabBar() const { return m_pTabs; }
    CCurveWindow* GetCurve(int nCurve) const { return m_pCurve[nCurve]; }
    CInfoWindow* GetValueTip() const { return m_pValueTip.get(); }
    DRIVINGDYNAMICS* GetDynamics() const { return m_pDynamics; }
    CMesh* GetMesh() const { return m_pMesh; }
    const D3DXVECTOR3& GetExtent() const { return m_vExtent; }

    // The value tip beside a trackbar while its thumb is dragged.
    void CreateValueTip(QWidget* pPage, QWidget* pTrackbar);
    void ShowTipValue(float fValue);

    // Gearbox page: shows the shift rows the gear count uses; a hidden row
    // shifts at full speed. The column of the moved row stays
    // non-decreasing from Low gear up, the moved row winning.
    void UpdateGearRows(QWidget* pPage);
    void EnforceShiftOrder(int nRow, int nColumn);

    // Sound page: the check boxes from SoundEditorFlags and back.
    void ShowSoundFlags(QWidget* pPage);
    void ReadSoundFlags();
    // Lets the user choose sound nSound (1 motor, 2 muffler, 3 skid,
    // 4 collision) for the vehicles of the edited record.
    void LoadFile(int nSound, const char* pszTitle, const char* pszCurrent);
    // The sound page's 50 ms tick: markers from the edited vehicle, the
    // sound curves into the record.
    void OnSoundTimer();

    // A black frame of fixed size under a curve control.
    static QFrame* MakeCurveFrame(QWidget* pPage, int nId, int nWidth, int nHeight);

    // The window is going away with its parent: the object goes too.
    void OnWindowDestroyed();
    // The user moved the window: the view behind it is redrawn.
    void OnMoved();

private:
    ~CDrivingDynamicsDialog();

    void CreateWindowAndTabs();
    void CreatePages();
    void ShowTab(int nTab);
    void Place();

    // Pages (one file each beside this one).
    QWidget* BuildBaseDynamicsPage();
    QWidget* BuildGlobalsPage();
    QWidget* BuildCurvesPage();
    QWidget* BuildGearboxPage();
    QWidget* BuildBotDriverPage();
    void BuildSoundPages();
    // A box of the row clicked: the row's controls follow, the flags too.
    void OnSoundBox(int nRow);
    // Every control of the row enabled as its boxes say.
    void EnableSoundRow(QWidget* pPage, int nRow);
    void OnOpenFile(int nRow);
    void OnGearCount(int nGears);

    // What every trackbar does with a scroll code: the tip, then apply
    // (which returns what the tip shows) for the codes that move.
    using ApplyPosition = std::function<float(int nPosition)>;
    void OnTrackbar(QWidget* pPage, QSlider* pTrackbar, int nCode, const ApplyPosition& apply);
    // Range, line size 0, page size 1, then the real position the value
    // maps to (brought into the range, the record left as it is).
    QSlider* AddTrackbar(QWidget* pPage, int nId, int nMin, int nMax, double fPosition, ApplyPosition apply);

    // The record's curves and the curve controls.
    void CreateCurve(int nCurve, QWidget* pFrame, int bShowMarker, const char* pszCaption);
    void CopyCurveToRecord(int nCurve);
    // The vehicle the parent shows, when it is one.
    CVehicle* QueryEditedVehicle() const;
    // Every vehicle built from the edited record gets sound nSound from
    // the record again, or pszName.
    void ReloadVehicleSounds(int nSound, const char* pszName);

    QWidget* m_pWindow = nullptr;
    QTabBar* m_pTabs = nullptr;
    QWidget* m_pPage[kPageCount] = {};
    HWND m_hParent;
    QPointer<QWidget> m_pParent;
    DRIVINGDYNAMICS* m_pDynamics;
    CMesh* m_pMesh;
    // x the vehicle's length, y its width, z its height, in model units.
    D3DXVECTOR3 m_vExtent{0, 0, 0};
    CCurveWindow* m_pCurve[kCurveCount] = {};
    DRIVINGDYNAMICS m_backup;
    float m_fSavedGravity = 0;
    float m_fSavedDustIntensity = 0;
    float m_fSavedTireTrackLifetime = 0;
    float m_fSavedTireDebrisFactor = 0;
    float m_fSmoothedSkid = 0;
    std::unique_ptr<CInfoWindow> m_pValueTip;
    int m_nTipX = 0;
    int m_nTipY = 0;
    QTimer* m_pSoundTimer = nullptr;
    // The context of every connection to the widgets: the connections end
    // with the object even while the window waits to be deleted.
    std::unique_ptr<QObject> m_pReceiver;

    static CDrivingDynamicsDialog* s_pOpen;
};
