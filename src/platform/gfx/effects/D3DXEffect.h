// An effect: named techniques of passes, and named parameters that its
// programs read. Parameters are set by name; a name the effect does not
// declare, or an element beyond an array (for example
// "vecAdditionalLightSourcePos[9]" where the effect has room for 8), is
// ignored with a failure result and no message. Values set between BeginPass
// and EndPass take effect at the next draw (CommitChanges is accepted).
// Begin saves the render states that passes change and End restores them.
#pragma once

#include "platform/gfx/Direct3DDevice9.h"
#include "platform/gfx/effects/EffectSource.h"
#include "platform/math/D3DXMath.h"

using D3DXHANDLE = const char*;

constexpr DWORD D3DXFX_DONOTSAVESTATE = 0x1;

class ID3DXEffect : public platform::gfx::RefCounted {
public:
    ID3DXEffect(IDirect3DDevice9* device, platform::gfx::EffectSource source);

    D3DXHANDLE GetTechniqueByName(const char* name) const;
    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) const;
    HRESULT SetTechnique(D3DXHANDLE technique);
    D3DXHANDLE GetCurrentTechnique() const;
    // Valid when the technique exists, the device's shader version is high
    // enough for each pass and every pass's programs build.
    HRESULT ValidateTechnique(D3DXHANDLE technique);

    HRESULT Begin(UINT* passes, DWORD flags);
    HRESULT BeginPass(UINT pass);
    HRESULT CommitChanges();
    HRESULT EndPass();
    HRESULT End();

    HRESULT SetFloat(D3DXHANDLE name, float value);
    HRESULT SetFloatArray(D3DXHANDLE name, const float* values, UINT count);
    HRESULT SetInt(D3DXHANDLE name, int value);
    HRESULT SetBool(D3DXHANDLE name, BOOL value);
    HRESULT SetVector(D3DXHANDLE name, const D3DXVECTOR4* value);
    HRESULT SetVectorArray(D3DXHANDLE name, const D3DXVECTOR4* values, UINT count);
    HRESULT SetMatrix(D3DXHANDLE name, const D3DXMATRIX* value);
    HRESULT SetMatrixArray(D3DXHANDLE name, const D3DXMATRIX* values, UINT count);
    HRESULT SetValue(D3DXHANDLE name, const void* data, UINT bytes);
    HRESULT SetTexture(D3DXHANDLE name, IDirect3DTexture9* texture);

    HRESULT GetFloat(D3DXHANDLE name, float* value) const;
    HRESULT GetInt(D3DXHANDLE name, int* value) const;
    HRESULT GetVector(D3DXHANDLE name, D3DXVECTOR4* value) const;
    HRESULT GetMatrix(D3DXHANDLE name, D3DXMATRIX* value) const;

    HRESULT OnLostDevice() { return D3D_OK; }
    HRESULT OnResetDevice() { return D3D_OK; }
    const platform::gfx::EffectSource& Source() const { return m_source; }

protected:
    ~ID3DXEffect() override;

private:
    // One value slot: the parameter and the first float of the element.
    struct Slot {
        platform::gfx::EffectParameter* parameter = nullptr;
        std::size_t offset = 0;
        std::size_t floats = 0;
    };
    Slot Find(D3DXHANDLE name) const;
    HRESULT Write(D3DXHANDLE name, const float* values, std::size_t count);
    const platform::gfx::EffectTechniqueSource* Technique(D3DXHANDLE name) const;
    platform::gfx::EffectPassBinding Binding(const platform::gfx::EffectTechniqueSource& technique,
        const platform::gfx::EffectPassSource& pass) const;

    IDirect3DDevice9* m_device;
    platform::gfx::EffectSource m_source;
    const platform::gfx::EffectTechniqueSource* m_technique = nullptr;
    platform::gfx::EffectPassBinding m_pass;
    bool m_begun = false;
    bool m_inPass = false;
    bool m_restoreStates = true;
    std::vector<std::pair<DWORD, DWORD>> m_savedStates;
};

using LPD3DXEFFECT = ID3DXEffect*;
