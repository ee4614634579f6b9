// Every number of the settings that bounds a loop or an allocation: the
// sensor views' noise grid and specks (rebuilt and drawn at each renewal),
// their render targets' sides, and the tyre tracks' lifetime (how many marks
// live at once). A stored number past what the program can use is held to
// it and said once; the program goes on without a box.
#include "app/services/RegistrySettings.h"
#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "scene/meshes/MeshProperties.h"
#include "support/LogLines.h"
#include "vehicles/TireTrack.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

class SettingsHeldTest : public testing::Test {
protected:
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CCamera::InvalidateStaticDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        platform::MessageBoxService::ClearHistory();
    }
};

// The main camera on a device of that size, its settings read and its
// device objects made; false when a restore failed.
bool OpenCamera(std::unique_ptr<nulltest::NullDevice>* pDevice, UINT width, UINT height)
{
    CGameObject::DeleteAll();
    CCamera::InvalidateStaticDeviceObjects();
    *pDevice = std::make_unique<nulltest::NullDevice>(width, height);
    CGameObject::RestoreAllDeviceObjects((*pDevice)->Get());
    new CCamera; // reads the settings
    return SUCCEEDED(CCamera::RestoreStaticDeviceObjects((*pDevice)->Get()));
}

// The primitives of the noise pass's one draw of that type in a view mode.
UINT NoisePrimitives(nulltest::NullDevice& device, int viewMode, D3DPRIMITIVETYPE type)
{
    CCamera* main = CCamera::GetMainCamera();
    main->SetViewMode(viewMode);
    device.Recorder().ClearRecords();
    main->RenderSensorNoise(device.Get());
    for (const platform::gfx::RecordedDraw& draw : device.Recorder().Draws())
        if (draw.type == type)
            return draw.primitiveCount;
    return 0;
}

UINT SensorTargetSide(bool bWidth)
{
    D3DSURFACE_DESC desc{};
    if (IDirect3DTexture9* target = CCamera::GetMainCamera()->GetSensorTarget(0))
        target->GetLevelDesc(0, &desc);
    return bWidth ? desc.Width : desc.Height;
}

struct Held {
    const char* section;
    const char* name;
    double highest;
    double defaultValue;
    // What a number below the range gives.
    double below;
    bool bFloat;
    // The value the program goes on with, read as it reads it.
    std::function<double(std::unique_ptr<nulltest::NullDevice>*)> used;
};

double GridCells(std::unique_ptr<nulltest::NullDevice>* pDevice)
{
    if (!OpenCamera(pDevice, 800, 600))
        return -1;
    return std::sqrt(NoisePrimitives(**pDevice, CCamera::kViewModeInfrared, D3DPT_TRIANGLELIST) / 2.0);
}

double Specks(std::unique_ptr<nulltest::NullDevice>* pDevice)
{
    if (!OpenCamera(pDevice, 800, 600))
        return -1;
    return NoisePrimitives(**pDevice, CCamera::kViewModeNightVision, D3DPT_POINTLIST);
}

// On a back buffer longer than any target along that side, so that the
// setting alone bounds the target.
double TargetSide(std::unique_ptr<nulltest::NullDevice>* pDevice, bool bWidth)
{
    if (!OpenCamera(pDevice, bWidth ? 5000 : 64, bWidth ? 64 : 5000))
        return -1;
    return SensorTargetSide(bWidth);
}

double TireTrackLifetime(std::unique_ptr<nulltest::NullDevice>*)
{
    CMeshProperties::LoadAll();
    const double lifetime = CTireTrack::GetLifetime();
    CMeshProperties::DeleteAll();
    return lifetime;
}

const Held kHeld[] = {
    {"RangeFinder", "Grid Complexity", 128, 10, 10, false, GridCells},
    {"RangeFinder", "Saturation Specs", 10000, 100, 100, false, Specks},
    {"RangeFinder", "Night Vision FLIR target size X", 4096, 640, 640, false,
     [](std::unique_ptr<nulltest::NullDevice>* p) { return TargetSide(p, true); }},
    {"RangeFinder", "Night Vision FLIR target size Y", 4096, 480, 480, false,
     [](std::unique_ptr<nulltest::NullDevice>* p) { return TargetSide(p, false); }},
    {"Globals", "TireTrackLifetime", 2.5, 1.95, 0, true, TireTrackLifetime},
};

void Store(const Held& held, double value)
{
    if (held.bFloat)
        WriteRegistryFloat(held.section, held.name, float(value));
    else
        WriteRegistryDword(held.section, held.name, DWORD(int(value)));
}

int LinesNaming(const char* name)
{
    int n = 0;
    for (const std::string& line : testsupport::LogLines())
        n += line.find(name) != std::string::npos;
    return n;
}

TEST_F(SettingsHeldTest, aNumberPastWhatTheProgramCanUseIsHeldToItAndSaidOnce)
{
    for (const Held& held : kHeld) {
        struct Stored {
            const char* what;
            double value;
            double used;
        };
        const Stored stored[] = {
            {"the most", held.highest, held.highest},
            {"one more", held.highest + 1, held.highest},
            {"huge", held.bFloat ? 1e30 : double(INT_MAX), held.highest},
            {"negative", -5, held.below},
        };
        for (const Stored& s : stored) {
            SCOPED_TRACE(std::string(held.name) + ", " + s.what);
            std::unique_ptr<nulltest::NullDevice> device;
            Store(held, s.value);
            testsupport::StartEmptyLog();
            platform::MessageBoxService::ClearHistory();
            EXPECT_DOUBLE_EQ(s.used, held.used(&device));
            EXPECT_TRUE(platform::MessageBoxService::History().empty())
                << platform::MessageBoxService::History()[0].text;
            const int said = s.value == held.highest ? 0 : 1;
            EXPECT_EQ(said, LinesNaming(held.name)) << testing::PrintToString(testsupport::LogLines());

            // The next start: the held value was written in its place.
            testsupport::StartEmptyLog();
            EXPECT_DOUBLE_EQ(s.used, held.used(&device));
            EXPECT_EQ(0, LinesNaming(held.name)) << testing::PrintToString(testsupport::LogLines());
            TearDown();
        }
        Store(held, held.defaultValue);
    }
}

} // namespace
