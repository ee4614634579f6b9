// One picture of every object as the camera sees it, written as a PNG for
// a person to look at.
#pragma once

#include "platform/gl/GlTestDevice.h"
#include "view/Camera.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace missiontest {

inline std::vector<D3DCOLOR> DrawScene(gltest::GlDevice& device, CCamera* camera, UINT size, D3DCOLOR background,
                                       const std::string& pngPath)
{
    IDirect3DDevice9* d = device.Get();
    camera->BeginRender();
    d->SetTransform(D3DTS_PROJECTION, camera->GetProjectionMatrix());
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
    d->BeginScene();
    CGameObject::RenderAll(d);
    d->EndScene();
    std::vector<D3DCOLOR> pixels = device.Read();
    std::vector<std::uint8_t> rgba;
    for (D3DCOLOR c : pixels)
        rgba.insert(rgba.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255});
    stbi_write_png(pngPath.c_str(), int(size), int(size), 4, rgba.data(), int(size) * 4);
    return pixels;
}

} // namespace missiontest
