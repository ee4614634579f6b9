// Photos on the null device: a camera at (100, 200, 30) looking along +y
// over a sky-blue back buffer of 320 x 240, and steps of simulation time.
#pragma once

#include "aircraft/Snapshot.h"
#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

namespace snapshottest {

constexpr D3DCOLOR kSky = 0xFF336699;
constexpr UINT kWidth = 320;
constexpr UINT kHeight = 240;

// Reads one pixel of the top level, which must hold 32 bits a pixel. Pitch counts bytes and may
// exceed the row's width, so the row is found on a byte pointer before the cast. A failed lock
// gives 0, the same as a fully transparent black pixel.
inline D3DCOLOR PixelOf(IDirect3DTexture9* texture, UINT x, UINT y)
{
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        return 0;
    const D3DCOLOR c = reinterpret_cast<const D3DCOLOR*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x];
    texture->UnlockRect(0);
    return c;
}

class SnapshotTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::MessageBoxService::ClearHistory();
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        m_camera = new CCamera;
        // At (100, 200, 30) looking along +y, level, up +z.
        D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 100, 200, 30, 1);
        m_camera->SetMatrix(&frame);
        // Captures read the back buffer, so this gives every photo a known colour.
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kSky, 1.0f, 0);
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::SetMainWindow(nullptr);
        CSnapshot::SetShowSnapshots(true);
        platform::MessageBoxService::SetScripted(true);
    }

    CSnapshot* Take(int aircraft, int photoOp)
    {
        return CSnapshot::Create(m_camera->GetFieldOfView(), aircraft, photoOp);
    }

    // One update pass after seconds of simulation time.
    void Step(float seconds)
    {
        // The running total keeps the absolute time and the elapsed time passed to the update in
        // agreement.
        m_time += seconds;
        CGameObject::FrameMoveAll(m_time, seconds, 1);
    }

    // Compares addresses only and never reads through the argument, so it can also be asked about
    // a photo that has since been deleted.
    static bool Listed(const CSnapshot* photo)
    {
        for (CSnapshot* p = CSnapshot::GetFirst(); p; p = p->GetNext())
            if (p == photo)
                return true;
        return false;
    }

    // As a member it is destroyed after TearDown, so it outlives the objects deleted there.
    nulltest::NullDevice m_device{kWidth, kHeight};
    CCamera* m_camera = nullptr;
    float m_time = 0;
};

} // namespace snapshottest
