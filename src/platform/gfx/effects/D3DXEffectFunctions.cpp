/*
 * Creates effects from memory, from a built-in resource or from a file. The resource and file
 * functions merely find the text and pass it to D3DXCreateEffect, which applies the macros, parses
 * the result and builds the effect. Text that cannot be found gives D3DERR_NOTFOUND, and text that
 * does not parse gives D3DXERR_INVALIDDATA with a message.
 */
#include "platform/gfx/effects/D3DXEffectFunctions.h"

#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/fs/TextLines.h"
#include "platform/gfx/effects/EffectLibrary.h"

#include <sstream>

namespace {

// The buffer starts with one reference, which the caller owns and must release. A caller that
// passes no place for it still gets the failure code.
HRESULT Fail(LPD3DXBUFFER* errors, const std::string& message)
{
    if (errors)
        *errors = new ID3DXBuffer(message);
    return D3DXERR_INVALIDDATA;
}

} // namespace

HRESULT D3DXCreateEffect(LPDIRECT3DDEVICE9 device, const void* data, UINT length, const void* defines,
    void* include, DWORD flags, void* pool, LPD3DXEFFECT* effect, LPD3DXBUFFER* errors)
{
    // Cleared before the arguments are checked, so a stale pointer is not taken for a message.
    if (errors)
        *errors = nullptr;
    if (!device || !data || !effect)
        return D3DERR_INVALIDCALL;
    *effect = nullptr;
    std::vector<std::pair<std::string, std::string>> macros;
    // The list ends at the first entry with a null name, and a null list means no macros. A macro
    // without a definition counts as "1".
    for (auto* m = static_cast<const D3DXMACRO*>(defines); m && m->Name; ++m)
        macros.emplace_back(m->Name, m->Definition ? m->Definition : "1");
    const std::string text = platform::gfx::EffectSource::ApplyMacros(
        std::string(static_cast<const char*>(data), length), macros);
    platform::gfx::EffectSource source;
    std::string error;
    if (!platform::gfx::EffectSource::Parse(text, source, error))
        return Fail(errors, error);
    *effect = new ID3DXEffect(device, std::move(source));
    return D3D_OK;
}

HRESULT D3DXCreateEffectFromResourceA(LPDIRECT3DDEVICE9 device, HMODULE module, const char* resource,
    const void* defines, void* include, DWORD flags, void* pool, LPD3DXEFFECT* effect, LPD3DXBUFFER* errors)
{
    if (!resource)
        return D3DERR_INVALIDCALL;
    // A resource may be a small number stored in the pointer itself instead of a string: a pointer
    // value of 101 is looked up as id 101 and must not be read as text.
    const char* text = IS_INTRESOURCE(resource)
        ? platform::gfx::EffectLibrary::FindById(int(reinterpret_cast<std::uintptr_t>(resource)))
        : platform::gfx::EffectLibrary::FindByName(resource);
    if (!text) {
        if (effect)
            *effect = nullptr;
        return D3DERR_NOTFOUND;
    }
    return D3DXCreateEffect(device, text, UINT(std::char_traits<char>::length(text)), defines, include, flags, pool,
        effect, errors);
}

HRESULT D3DXCreateEffectFromFileA(LPDIRECT3DDEVICE9 device, const char* file, const void* defines, void* include,
    DWORD flags, void* pool, LPD3DXEFFECT* effect, LPD3DXBUFFER* errors)
{
    if (!file)
        return D3DERR_INVALIDCALL;
    std::string data;
    // The result is nulled on failure, so the caller does not go on with an old effect.
    if (!platform::fs::ReadWholeFile(file, &data, platform::fs::FileKind::kShader)) {
        if (effect)
            *effect = nullptr;
        return D3DERR_NOTFOUND;
    }
    // Saved by any editor: the effect's directives are read line by line.
    data = platform::fs::WithPlainLineEnds(data);
    // The text is passed with its length, and ApplyMacros receives a string copied from it, so the
    // local data may go when this returns.
    return D3DXCreateEffect(device, data.data(), UINT(data.size()), defines, include, flags, pool, effect, errors);
}
