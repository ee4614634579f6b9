// Reconnaissance photos, each taken from the back buffer of a frame that is
// not presented.
//
// First version: the photos in the order taken with what they were taken
// for (field of view, aircraft serial number, photo-op identifier; -1 and -1
// for a plain snapshot), and the flag that shows them; the picture itself,
// the viewer and the judging come with the photos' work.
#pragma once

#include "scene/GameObject.h"

class CSnapshot : public CGameObject {
public:
    CSnapshot(float fFieldOfView, int nSerialNumber, int nPhotoOpId);
    ~CSnapshot() override;

    float GetFieldOfView() const { return m_fFieldOfView; }
    int GetSerialNumber() const { return m_nSerialNumber; }
    int GetPhotoOpId() const { return m_nPhotoOpId; }
    static int GetCount() { return s_nCount; }
    static bool GetShowSnapshots() { return s_bShowSnapshots; }
    // Returns the previous flag.
    static bool SetShowSnapshots(bool bShow);

    OBJECTTYPE GetType() override { return OBJTYPE_SNAPSHOT; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    float m_fFieldOfView;
    int m_nSerialNumber;
    int m_nPhotoOpId;

    static int s_nCount;
    static bool s_bShowSnapshots;
};
