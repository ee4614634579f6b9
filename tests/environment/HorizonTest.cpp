// The horizon on the recording device: its geometry, its three draws and
// the states it sets and puts back, the polar cap's picture, rebuilding on a
// new sky picture, and the plain sky colour whenever a part is missing.
#include "environment/Horizon.h"
#include "environment/Lighting.h"
#include "environment/SkyImage.h"
#include "platform/NullDevice.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/win/MessageBox.h"
#include "resources/SkyTextures.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Contents casts raw buffer bytes to this struct, so its fields must keep the order and size of
// the buffers' format, D3DFVF_XYZ | D3DFVF_TEX1: five floats, 20 bytes a vertex.
struct Vertex {
    float x, y, z, u, v;
};

// Copies the elements out because the locked pointer is valid only until Unlock. The buffer
// carries no element type, so the caller names it, and count must not exceed what the buffer
// holds.
template <typename Buffer, typename T>
std::vector<T> Contents(Buffer* pBuffer, size_t count)
{
    void* pData = nullptr;
    EXPECT_TRUE(SUCCEEDED(pBuffer->Lock(0, 0, &pData, 0)));
    std::vector<T> out(static_cast<T*>(pData), static_cast<T*>(pData) + count);
    pBuffer->Unlock();
    return out;
}

class HorizonTest : public testing::Test {
protected:
    // Distance fog and sky colour are global, so their old values are kept for TearDown;
    // SetDistanceFog hands back the previous one as it sets. The camera stands off the origin at
    // (10, 20, 30), so that a horizon not centred on it would show.
    void SetUp() override
    {
        platform::MessageBoxService::ClearHistory();
        skytest::RegisterCodedSky();
        m_fog = CGameObject::SetDistanceFog(1);
        m_skyColor = GetSkyColor();
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, 10, 20, 30);
        m_camera = new CCamera;
        m_camera->SetMatrix(&world);
        m_camera->BeginRender();
    }
    // Cameras and objects go before the device objects, and the device is withdrawn with null
    // while m_device still exists.
    void TearDown() override
    {
        CCamera::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetDistanceFog(m_fog);
        SetSkyColor(m_skyColor);
        platform::MessageBoxService::ClearHistory();
    }
    CHorizon* Restored(int nSkyBitmap)
    {
        auto* horizon = new CHorizon(nSkyBitmap);
        horizon->RestoreDeviceObjects(m_device.Get());
        return horizon;
    }
    // Joins text and caption, so that one comparison checks both.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : platform::MessageBoxService::History())
            texts.push_back(box.text + " | " + box.caption);
        return texts;
    }

    nulltest::NullDevice m_device;
    CCamera* m_camera = nullptr;
    int m_fog = 0;
    int m_skyColor = 0;
};

TEST_F(HorizonTest, domeSkylineAndCapHaveTheirVerticesRingsAndTextureRows)
{
    const CHorizon::DeviceObjects& objects = Restored(skytest::kCodedSky)->GetDeviceObjects();
    // The counts are 21 columns of 6 rings (126), 21 columns of 4 rows (84), and a centre with 21
    // rim points (22). Column 20 repeats the place of column 0 so that u can run on to 1.
    const auto dome = Contents<IDirect3DVertexBuffer9, Vertex>(objects.pDomeVB, 126);
    const auto skyline = Contents<IDirect3DVertexBuffer9, Vertex>(objects.pSkylineVB, 84);
    const auto polar = Contents<IDirect3DVertexBuffer9, Vertex>(objects.pPolarVB, 22);
    D3DVERTEXBUFFER_DESC vb{};
    D3DINDEXBUFFER_DESC ib{};
    objects.pDomeVB->GetDesc(&vb), objects.pDomeIB->GetDesc(&ib);
    // 126 vertices of 20 bytes make 2520. The 1200 bytes of 16-bit indices are 600 indices or 200
    // triangles, the first draw's count in the next test.
    EXPECT_EQ(2520u, vb.Size);
    EXPECT_EQ(1200u, ib.Size);
    objects.pSkylineVB->GetDesc(&vb), objects.pSkylineIB->GetDesc(&ib);
    EXPECT_EQ(1680u, vb.Size);
    EXPECT_EQ(720u, ib.Size);
    objects.pPolarVB->GetDesc(&vb);
    EXPECT_EQ(440u, vb.Size);
    EXPECT_EQ(DWORD(D3DFVF_XYZ | D3DFVF_TEX1), vb.FVF);

    // Vertices are stored column by column, so 6 * k + r is ring r of column k, from the horizon
    // at ring 0 to the zenith at ring 5. Rings are 18 degrees apart, which puts ring 4 at 72
    // degrees and a height of about 95.
    for (int k = 0; k <= 20; ++k) {
        const Vertex& horizon = dome[6 * k];
        const Vertex& zenith = dome[6 * k + 5];
        EXPECT_NEAR(0, horizon.z, 1e-4f) << k;
        EXPECT_NEAR(100, std::hypot(horizon.x, horizon.y), 1e-3f) << k;
        EXPECT_FLOAT_EQ(1, horizon.v);
        EXPECT_FLOAT_EQ(k / 20.0f, horizon.u);
        EXPECT_NEAR(100, zenith.z, 1e-3f);
        EXPECT_FLOAT_EQ(0, zenith.v);
        // The cap's rim lies on the dome's fourth ring.
        EXPECT_NEAR(dome[4].z, polar[1 + k].z, 1e-3f);
        // The skyline is opaque from the nadir to the horizon, clear at +18 degrees.
        EXPECT_NEAR(-100, skyline[4 * k].z, 1e-3f);
        EXPECT_FLOAT_EQ(1, skyline[4 * k + 2].v);
        EXPECT_NEAR(0, skyline[4 * k + 2].z, 1e-4f);
        EXPECT_FLOAT_EQ(0, skyline[4 * k + 3].v);
    }
    // Heading 90 degrees (a quarter round) lies towards +x.
    EXPECT_NEAR(100, dome[6 * 5].x, 1e-3f);
    EXPECT_NEAR(0, dome[6 * 5].y, 1e-3f);
    const auto indices = Contents<IDirect3DIndexBuffer9, WORD>(objects.pDomeIB, 600);
    // An index of 126 or more would reach past the dome's vertices.
    for (WORD i : indices)
        ASSERT_LT(i, 126);
}

TEST_F(HorizonTest, drawsThreeTimesWithItsStatesAndPutsThemBack)
{
    CHorizon* horizon = Restored(skytest::kCodedSky);
    // Fog is tried both ways because it picks the third draw's texture and is the one state below
    // whose restored value is not fixed.
    for (int fog : {1, 0}) {
        CGameObject::SetDistanceFog(fog);
        m_device.Recorder().ClearRecords();
        CHorizon::RenderHorizon();
        const auto& draws = m_device.Recorder().Draws();
        ASSERT_EQ(3u, draws.size());
        EXPECT_EQ(200u, draws[0].primitiveCount);
        EXPECT_TRUE(draws[0].indexed);
        EXPECT_EQ(D3DPT_TRIANGLEFAN, draws[1].type);
        EXPECT_EQ(20u, draws[1].primitiveCount);
        EXPECT_EQ(120u, draws[2].primitiveCount);
        const CHorizon::DeviceObjects& objects = horizon->GetDeviceObjects();
        EXPECT_EQ(objects.pSkyTexture, draws[0].textures[0]);
        EXPECT_EQ(objects.pPolarTexture, draws[1].textures[0]);
        EXPECT_EQ(fog ? objects.pFogTexture : objects.pSkylineTexture, draws[2].textures[0]);
        for (const auto& draw : draws) {
            // With depth writes off the sky leaves no depth behind, so its shell of radius 100
            // cannot hide objects farther away that are drawn later.
            EXPECT_EQ(DWORD(FALSE), draw.renderState[D3DRS_FOGENABLE]);
            EXPECT_EQ(DWORD(FALSE), draw.renderState[D3DRS_ZENABLE]);
            EXPECT_EQ(DWORD(FALSE), draw.renderState[D3DRS_ZWRITEENABLE]);
            // Centred on the camera, never turned with it.
            EXPECT_FLOAT_EQ(10, draw.world._41);
            EXPECT_FLOAT_EQ(30, draw.world._43);
            EXPECT_FLOAT_EQ(1, draw.world._11);
            EXPECT_FLOAT_EQ(1, draw.world._22);
        }
        // The dome is drawn opaque and the skyline is blended over it afterwards, which is why the
        // order of the draws counts.
        EXPECT_EQ(DWORD(FALSE), draws[0].renderState[D3DRS_ALPHABLENDENABLE]);
        EXPECT_EQ(DWORD(TRUE), draws[2].renderState[D3DRS_ALPHABLENDENABLE]);
        EXPECT_EQ(DWORD(D3DBLEND_INVSRCALPHA), draws[2].renderState[D3DRS_DESTBLEND]);

        // Read from the device itself after the last draw, as the recorded draws hold only the
        // states at the time of drawing.
        DWORD value = 0;
        for (auto [state, expected] : {std::pair{D3DRS_ALPHABLENDENABLE, DWORD(FALSE)},
                                       {D3DRS_ALPHATESTENABLE, DWORD(FALSE)},
                                       {D3DRS_ZENABLE, DWORD(TRUE)},
                                       {D3DRS_ZWRITEENABLE, DWORD(TRUE)},
                                       {D3DRS_FOGENABLE, DWORD(fog)}}) {
            m_device->GetRenderState(state, &value);
            EXPECT_EQ(expected, value) << "state " << state << " fog " << fog;
        }
        m_device->GetSamplerState(0, D3DSAMP_ADDRESSV, &value);
        EXPECT_EQ(DWORD(D3DTADDRESS_WRAP), value);
    }
}

TEST_F(HorizonTest, thePolarCapShowsTheTopRowAtItsCentreAndTheFourthRingAtItsRim)
{
    // Every texel holds its own column in the red byte and its row in the green one, so a sampled
    // texel tells where it came from: column 100, row 3 is 0xFF640300.
    std::vector<DWORD> sky(skytest::kCodedWidth * skytest::kCodedHeight);
    for (int row = 0; row < skytest::kCodedHeight; ++row)
        for (int column = 0; column < skytest::kCodedWidth; ++column)
            sky[row * skytest::kCodedWidth + column] = 0xFF000000 | DWORD(column) << 16 | DWORD(row) << 8;
    const auto polar = CHorizon::SamplePolarImage(sky.data(), skytest::kCodedWidth, skytest::kCodedHeight);
    auto column = [](DWORD texel) { return int(texel >> 16 & 0xFF); };
    auto rowFromTop = [](DWORD texel) { return int(texel >> 8 & 0xFF); };
    ASSERT_EQ(128u * 128u, polar.size());
    EXPECT_EQ(0, rowFromTop(polar[64 * 128 + 64]));
    EXPECT_EQ(100, column(polar[64 * 128 + 64]));
    // The corner lies about 90 texels from the centre, outside the cap's circle of 64, and must
    // stay transparent.
    EXPECT_EQ(0u, polar[0] >> 24) << "no alpha";

    // The dome's 72-degree ring shows the row one fifth of the height below
    // the top; the cap's texture coordinate at heading h is
    // (0.5 - 0.5 cos h, 0.5 + 0.5 sin h), texture rows counted from the top.
    const int ringRow = skytest::kCodedHeight - 1 - int(0.8f * skytest::kCodedHeight);
    for (float degrees : {20.0f, 95.0f, 180.0f, 250.0f, 330.0f}) {
        const float h = degrees * 3.1415927f / 180;
        // A radius of 63 instead of 64 keeps the sampled point just inside the rim. Heading 180
        // gives i = 64 + 63 = 127 and row 64.
        const int i = std::clamp(int(std::lround(64 - 63 * std::cos(h))), 0, 127);
        const int rowFromTopOfTexture = int(std::lround(64 + 63 * std::sin(h)));
        // The image is stored bottom row first, so a row counted from the top is turned round with
        // 127 - row.
        const DWORD texel = polar[(127 - rowFromTopOfTexture) * 128 + i];
        EXPECT_NEAR(degrees / 360 * skytest::kCodedWidth, column(texel), 2.5f) << degrees;
        EXPECT_NEAR(ringRow, rowFromTop(texel), 1) << degrees;
    }
}

TEST_F(HorizonTest, aNewSkyPictureRebuildsTheSkyAndPolarTexturesAndNothingElse)
{
    CHorizon* horizon = Restored(skytest::kCodedSky);
    // Taken as a copy: a reference would change with the rebuild and compare equal to itself.
    const CHorizon::DeviceObjects before = horizon->GetDeviceObjects();
    // Held, so a rebuilt texture cannot reuse an old one's address.
    before.pSkyTexture->AddRef(), before.pPolarTexture->AddRef();
    CHorizon::SetSkyBitmap(285);
    const CHorizon::DeviceObjects& after = horizon->GetDeviceObjects();
    EXPECT_EQ(285, CHorizon::GetSkyBitmap());
    EXPECT_NE(nullptr, after.pSkyTexture);
    EXPECT_NE(before.pSkyTexture, after.pSkyTexture);
    EXPECT_NE(nullptr, after.pPolarTexture);
    EXPECT_NE(before.pPolarTexture, after.pPolarTexture);
    EXPECT_EQ(before.pFogTexture, after.pFogTexture);
    EXPECT_EQ(before.pSkylineTexture, after.pSkylineTexture);
    EXPECT_EQ(before.pDomeVB, after.pDomeVB);
    EXPECT_EQ(before.pDomeIB, after.pDomeIB);
    EXPECT_EQ(before.pSkylineVB, after.pSkylineVB);
    EXPECT_EQ(before.pSkylineIB, after.pSkylineIB);
    EXPECT_EQ(before.pPolarVB, after.pPolarVB);
    before.pSkyTexture->Release(), before.pPolarTexture->Release();
    EXPECT_TRUE(Messages().empty());
}

TEST_F(HorizonTest, withoutAHorizonTheStaticsDoNothing)
{
    m_device.Recorder().ClearRecords();
    CHorizon::RenderHorizon();
    CHorizon::SetSkyBitmap(285);
    // SetUp makes no horizon, so the picture number has nowhere to go and reads back as 0.
    EXPECT_EQ(0, CHorizon::GetSkyBitmap());
    EXPECT_TRUE(m_device.Recorder().Draws().empty());
    EXPECT_TRUE(m_device.Recorder().Clears().empty());
}

TEST_F(HorizonTest, aSecondHorizonIsReportedAndTakesOver)
{
    // The constructor reports the clash but does not refuse: the newer object becomes the current
    // horizon.
    new CHorizon(284);
    auto* second = new CHorizon(285);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ("Attempt to create multiple CHorizon objects | CHorizon::CHorizon()", Messages()[0]);
    EXPECT_EQ(second, CHorizon::GetHorizon());
}

// A horizon missing a part (a picture number that names nothing, or objects
// released by a device reset) clears to the sky colour instead of drawing
// over the last frame with what it has; the next restore mends what it can.
TEST_F(HorizonTest, aHorizonMissingAPartClearsToTheSkyColourUntilRestored)
{
    // Sky colours keep red in the lowest byte, whereas a clear takes it in the third: 0x00302010
    // has red 0x10, green 0x20 and blue 0x30 and is expected as 0xFF102030.
    SetSkyColor(0x00302010);
    struct Case {
        const char* name;
        int skyBitmap;
        bool released;
        const char* message; // null: none
        bool mendedByRestore;
    };
    for (const Case& c : {Case{"no such picture", 0, false, "Failed to create Sky texture", false},
                          Case{"released", skytest::kCodedSky, true, nullptr, true}}) {
        platform::MessageBoxService::ClearHistory();
        CHorizon* horizon = Restored(c.skyBitmap);
        if (c.released)
            horizon->InvalidateDeviceObjects();
        if (c.message) {
            ASSERT_EQ(1u, Messages().size()) << c.name;
            EXPECT_EQ(std::string(c.message) + " | CHorizon::RestoreDeviceObjects()", Messages()[0]);
        } else {
            EXPECT_TRUE(Messages().empty()) << c.name;
        }
        m_device.Recorder().ClearRecords();
        CHorizon::RenderHorizon();
        EXPECT_TRUE(m_device.Recorder().Draws().empty()) << c.name;
        ASSERT_EQ(1u, m_device.Recorder().Clears().size()) << c.name;
        EXPECT_EQ(DWORD(D3DCLEAR_TARGET), m_device.Recorder().Clears()[0].flags);
        EXPECT_EQ(0xFF102030u, m_device.Recorder().Clears()[0].color) << c.name;

        // The second restore brings back released objects, giving 3 draws. Picture 0 still names
        // nothing, so that case stays at 0 draws.
        horizon->RestoreDeviceObjects(m_device.Get());
        m_device.Recorder().ClearRecords();
        CHorizon::RenderHorizon();
        EXPECT_EQ(c.mendedByRestore ? 3u : 0u, m_device.Recorder().Draws().size()) << c.name;
        // Deleted in each round, as a second horizon would raise the multiple-objects message and
        // upset the next case's message count.
        delete horizon;
    }
}

TEST_F(HorizonTest, skylineBandsFadeAsTheirTablesSay)
{
    struct Row {
        int resource, row, alpha;
    };
    // The first table fades over 256 rows, from 254 at row 0 to about half at row 128, and is 0 at
    // rows 256 and 511; the second has reached 0 by row 32.
    for (const Row& r : {Row{3057, 0, 254}, Row{3057, 16, 244}, Row{3057, 128, 127}, Row{3057, 252, 2},
                         Row{3057, 256, 0}, Row{3057, 511, 0}, Row{3058, 4, 223}, Row{3058, 24, 43},
                         Row{3058, 31, 5}, Row{3058, 32, 0}})
        EXPECT_EQ(r.alpha, SkylineAlpha(r.resource, r.row)) << r.resource << " row " << r.row;
    for (int id : {246, 247, 284, 285, 287, 288, 397, 398, 174, 286, 235, 3057, 3058})
        EXPECT_TRUE(RegisterSkyResource(id)) << id;
    EXPECT_FALSE(RegisterSkyResource(0));
}

} // namespace
