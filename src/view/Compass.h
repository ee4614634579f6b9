// The compass overlay, one per program.
//
// First version: the single object with its shown flag, which start-up and
// the photo shot switch; its drawing comes with the instruments.
#pragma once

#include "scene/GameObject.h"

class CCompass : public CGameObject {
public:
    CCompass();
    ~CCompass() override;

    static bool IsShown() { return s_bShown; }
    // Returns the previous flag.
    static bool SetShown(bool bShown);
    static CCompass* GetCompass() { return s_pCompass; }

    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    static CCompass* s_pCompass;
    static bool s_bShown;
};
