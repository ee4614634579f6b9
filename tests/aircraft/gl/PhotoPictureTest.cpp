// Reconnaissance photos through the whole program on OpenGL, in the demo:
// an aircraft asks for a photo of a photo-op with a truck standing on it;
// the photo's full and 1/8 copies show the truck, and the photo, standing
// in the world where the camera was, shows it as its image arrives. The
// pictures are written to /tmp for a person to look at.
#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "aircraft/FlightManagerDialog.h"
#include "aircraft/LaunchPage.h"
#include "aircraft/Snapshot.h"
#include "app/AppMessages.h"
#include "app/MessageService.h"
#include "app/Scenario.h"
#include "app/Talvex.h"
#include "mission/PhotoOp.h"
#include "platform/time/Clock.h"
#include "platform/win/MessageQueue.h"
#include "scene/GameObject.h"
#include "scene/MeshObject.h"
#include "scene/MeshProperties.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <QApplication>
#include <QSpinBox>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Picture {
    UINT width = 0;
    UINT height = 0;
    std::vector<D3DCOLOR> pixels;

    D3DCOLOR At(UINT x, UINT y) const { return pixels[size_t(y) * width + size_t(x)]; }
    D3DCOLOR Middle() const { return At(width / 2, height / 2); }
};

Picture ReadTexture(IDirect3DTexture9* texture)
{
    Picture picture;
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        return picture;
    picture.width = desc.Width;
    picture.height = desc.Height;
    for (UINT y = 0; y < desc.Height; ++y)
        for (UINT x = 0; x < desc.Width; ++x)
            picture.pixels.push_back(
                reinterpret_cast<const D3DCOLOR*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x]);
    texture->UnlockRect(0);
    return picture;
}

Picture ReadBackBuffer(IDirect3DDevice9* device)
{
    IDirect3DSurface9* back = nullptr;
    if (device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK)
        return {};
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    IDirect3DTexture9* copy = nullptr;
    device->CreateTexture(desc.Width, desc.Height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    IDirect3DSurface9* level = nullptr;
    copy->GetSurfaceLevel(0, &level);
    EXPECT_EQ(D3D_OK, device->GetRenderTargetData(back, level));
    level->Release();
    back->Release();
    Picture picture = ReadTexture(copy);
    copy->Release();
    return picture;
}

void WritePng(const std::string& path, const Picture& picture)
{
    std::vector<std::uint8_t> rgba;
    for (D3DCOLOR c : picture.pixels)
        rgba.insert(rgba.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255});
    stbi_write_png(path.c_str(), int(picture.width), int(picture.height), 4, rgba.data(), int(picture.width) * 4);
}

bool Differs(D3DCOLOR a, D3DCOLOR b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12)
            return true;
    return false;
}

CSnapshot* LastPhoto()
{
    CSnapshot* photo = CSnapshot::GetFirst();
    while (photo && photo->GetNext())
        photo = photo->GetNext();
    return photo;
}

class PhotoPictureTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(BRELMORA_SOURCE_DIR "/data/demo");
        m_hadControls = std::filesystem::exists(kControlsFile);
        platform::SteppedClock::Enable();
    }
    void TearDown() override
    {
        if (m_app) {
            m_app->Cleanup3D();
            DestroyWindow(m_app->GetHwnd());
            delete m_app;
        }
        CScenario::Destroy();
        CGameObject::DeleteAll();
        QApplication::processEvents();
        platform::ClearMessageQueue();
        CGameObject::SetMainWindow(nullptr);
        platform::SteppedClock::Disable();
        if (!m_hadControls)
            std::filesystem::remove(kControlsFile);
        std::filesystem::current_path(m_previous);
    }

    Picture Frame(double seconds)
    {
        platform::SteppedClock::Advance(seconds);
        QApplication::processEvents();
        EXPECT_EQ(S_OK, m_app->RenderFrame());
        return ReadBackBuffer(m_app->GetDevice());
    }

    static constexpr const char* kControlsFile = "UserControls.xml";

    CTalvex* m_app = nullptr;
    std::filesystem::path m_previous;
    bool m_hadControls = false;
};

TEST_F(PhotoPictureTest, aPhotoShowsWhatStandsAtThePhotoOpAndArrivesFromTheTopDown)
{
    ASSERT_EQ(0, CScenario::Create("demo.scn"));
    CGameObject::SetGameMode(CScenario::GetGameMode());
    m_app = new CTalvex();
    ASSERT_EQ(S_OK, m_app->Create(nullptr, 349));
    Frame(0.05);
    EXPECT_GE(CPhotoOp::GetCount(), 4) << "the demo town has photo opportunities";

    // An open hillside west of the town.
    const float x = 300, y = 500;
    auto* photoOp = new CPhotoOp(x, y, 0, 0, 0, 3.0f, 50);
    auto* aircraft = new CDroneAircraft(7);
    D3DXMatrixTranslation(aircraft->GetWorldMatrix(), x - 25, y, CTerrain::GetElevation(x, y) + 20);
    const float fieldOfView = CCamera::GetMainCamera()->GetFieldOfView();
    auto takePhoto = [&] {
        SendMessage(m_app->GetHwnd(), WM_APP_TAKE_PHOTO, reinterpret_cast<WPARAM>(aircraft),
                    reinterpret_cast<LPARAM>(photoOp));
        return LastPhoto();
    };

    CSnapshot* bare = takePhoto();
    ASSERT_NE(nullptr, bare);
    CMeshProperties* truck = CMeshProperties::GetByMeshName("ParkedTruck");
    ASSERT_NE(nullptr, truck);
    const D3DXVECTOR3 ground(x, y, CTerrain::GetElevation(x, y));
    auto* marker = new CMeshObject(&ground, truck);
    CSnapshot* photo = takePhoto();
    ASSERT_NE(nullptr, photo);
    ASSERT_NE(bare, photo);
    EXPECT_EQ(7, photo->GetAircraftId());
    EXPECT_EQ(photoOp->GetId(), photo->GetPhotoOpId());
    EXPECT_FLOAT_EQ(fieldOfView / 3.0f, photo->GetFieldOfView());
    EXPECT_TRUE(bare->IsFadingOut()) << "the newer photo of the same aircraft and photo-op";

    const Picture full = ReadTexture(photo->GetFullSizeCopy());
    const Picture reduced = ReadTexture(photo->GetReducedCopy());
    WritePng("/tmp/brelmora_photo_full.png", full);
    WritePng("/tmp/brelmora_photo_eighth.png", reduced);
    EXPECT_EQ(full.width / 8, reduced.width);
    EXPECT_EQ(full.height / 8, reduced.height);
    EXPECT_TRUE(Differs(full.Middle(), ReadTexture(bare->GetFullSizeCopy()).Middle())) << "the truck in the middle";
    EXPECT_TRUE(Differs(reduced.Middle(), ReadTexture(bare->GetReducedCopy()).Middle()));

    // The truck goes; from where the photo was taken, the photo alone can
    // show it, as far as its image has arrived.
    delete marker;
    CCamera* camera = CCamera::GetMainCamera();
    camera->SetMode(CCamera::kModeDefault, nullptr);
    camera->SetMatrix(photo->GetCaptureMatrix());
    camera->SetFieldOfView(photo->GetFieldOfView());
    const Picture bareFull = ReadTexture(bare->GetFullSizeCopy());
    const Picture early = Frame(0.01);
    WritePng("/tmp/brelmora_photo_early.png", early);
    EXPECT_LT(photo->GetImageProgress(), 0.1f);
    EXPECT_FALSE(Differs(early.Middle(), bareFull.Middle())) << "only the top rows have arrived";
    for (int i = 0; i < 4; ++i)
        Frame(0.5);
    const Picture arrived = Frame(0.5);
    WritePng("/tmp/brelmora_photo_arrived.png", arrived);
    EXPECT_FLOAT_EQ(1.0f, photo->GetImageProgress());
    EXPECT_TRUE(Differs(arrived.Middle(), early.Middle())) << "the photo's truck now shows";
    EXPECT_FALSE(Differs(arrived.Middle(), reduced.Middle())) << "drawn from the 1/8 picture";
}

TEST_F(PhotoPictureTest, aFlightLaunchedInTheDemoPhotographsTheTown)
{
    ASSERT_EQ(0, CScenario::Create("demo.scn"));
    CGameObject::SetGameMode(CScenario::GetGameMode());
    m_app = new CTalvex();
    ASSERT_EQ(S_OK, m_app->Create(nullptr, 349));
    Frame(0.05);
    CFlight::OpenFlightManager(nullptr);
    ASSERT_NE(nullptr, CFlightManagerDialog::GetLaunchPage());
    CFlightManagerDialog::GetLaunchPage()->GetSpeedFactor()->setValue(10);
    CFlightManagerDialog::GetLaunchPage()->Launch();
    CFlight::CloseFlightManager();
    ASSERT_NE(nullptr, CFlight::GetFirstFlight());
    // At ten times the standard speed the flight reaches the town's first
    // photo-op after some 14 s.
    for (int i = 0; i < 100 && CSnapshot::GetCount() == 0; ++i)
        Frame(0.25);
    ASSERT_GT(CSnapshot::GetCount(), 0);
    CSnapshot* photo = CSnapshot::GetFirst();
    EXPECT_GE(photo->GetAircraftId(), 0);
    ASSERT_NE(nullptr, CPhotoOp::FindById(photo->GetPhotoOpId()));
    WritePng("/tmp/brelmora_demo_photo.png", ReadTexture(photo->GetFullSizeCopy()));
    // The photos stand in the world along the route.
    Frame(0.25);
    WritePng("/tmp/brelmora_demo_photos.png", Frame(0.25));
}

} // namespace
