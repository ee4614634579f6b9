// Unmanned aircraft.
//
// First version: an aircraft as the photo shot knows it, a scene object
// with a serial number at its position; flying, navigation, hazards and the
// dialogs come with the aircraft work.
#pragma once

#include "scene/GameObject.h"

class CDroneAircraft : public CGameObject {
public:
    explicit CDroneAircraft(int nSerialNumber);
    ~CDroneAircraft() override;

    int GetSerialNumber() const { return m_nSerialNumber; }

    OBJECTTYPE GetType() override { return OBJTYPE_DRONEAIRCRAFT; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    int m_nSerialNumber;
};
