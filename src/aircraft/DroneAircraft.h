// Unmanned aircraft.
//
// First version: an aircraft as the photo shot knows it, a scene object
// with a serial number at its position, and the class-wide display and
// hazard flags that the command menu switches; flying, navigation, what the
// flags change and the dialogs come with the aircraft work.
#pragma once

#include "scene/GameObject.h"

class CDroneAircraft : public CGameObject {
public:
    explicit CDroneAircraft(int nSerialNumber);
    ~CDroneAircraft() override;

    int GetSerialNumber() const { return m_nSerialNumber; }

    // Hazard bits: 1 GPS jamming, 2 COM jamming, 4 turbulence.
    static constexpr DWORD kHazardGps = 0x1;
    static constexpr DWORD kHazardCom = 0x2;
    static constexpr DWORD kHazardTurbulence = 0x4;
    static DWORD GetHazardFlags() { return s_dwHazards; }
    static void SetHazardFlags(DWORD dwFlags) { s_dwHazards = dwFlags; }
    static bool GetShowAircraftEllipsoids() { return s_bAircraftEllipsoids; }
    static void SetShowAircraftEllipsoids(bool b) { s_bAircraftEllipsoids = b; }
    static bool GetShowVirtualLeaderEllipsoids() { return s_bLeaderEllipsoids; }
    static void SetShowVirtualLeaderEllipsoids(bool b) { s_bLeaderEllipsoids = b; }
    static bool GetShowLocalPath() { return s_bLocalPath; }
    static void SetShowLocalPath(bool b) { s_bLocalPath = b; }
    static bool GetShowIdealPoints() { return s_bIdealPoints; }
    static void SetShowIdealPoints(bool b) { s_bIdealPoints = b; }
    static bool GetShowActualSize() { return s_bActualSize; }
    static void SetShowActualSize(bool b) { s_bActualSize = b; }
    // The aircraft shown in the aircraft information dialog: none while
    // the dialog does not exist.
    static CDroneAircraft* GetSelectedAircraft() { return nullptr; }
    static HWND GetAircraftPage() { return nullptr; }
    // Ticks a view button of the aircraft page; nothing without the page.
    static void CheckViewButton(int) {}

    OBJECTTYPE GetType() override { return OBJTYPE_DRONEAIRCRAFT; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    int m_nSerialNumber;

    static DWORD s_dwHazards;
    static bool s_bAircraftEllipsoids;
    static bool s_bLeaderEllipsoids;
    static bool s_bLocalPath;
    static bool s_bIdealPoints;
    static bool s_bActualSize;
};
