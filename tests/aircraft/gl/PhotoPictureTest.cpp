// Reconnaissance photos through the whole program on OpenGL, in the demo: an
// aircraft asks for a photo of a photo-op with a truck standing on it; the
// photo's full and 1/8 copies show the truck, and the photo, standing in the
// world where the camera was, shows it as its image arrives. The pictures are
// kept, when the test fails, for a person to look at.
#include "DemoPictureFixture.h"
#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "aircraft/FlightManagerDialog.h"
#include "aircraft/LaunchPage.h"
#include "aircraft/Snapshot.h"
#include "app/script/Scenario.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/shell/Talvex.h"
#include "mission/PhotoOp.h"
#include "platform/time/Clock.h"
#include "platform/win/MessageQueue.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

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

using demopicture::Differs;
using demopicture::Picture;
using demopicture::ReadTexture;
using demopicture::WritePng;

CSnapshot* LastPhoto()
{
    CSnapshot* photo = CSnapshot::GetFirst();
    while (photo && photo->GetNext())
        photo = photo->GetNext();
    return photo;
}

class PhotoPictureTest : public demopicture::DemoPictureTest {};

TEST_F(PhotoPictureTest, aPhotoShowsWhatStandsAtThePhotoOpAndArrivesFromTheTopDown)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());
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
    WritePng(testsupport::PictureFile("photo_full.png"), full);
    WritePng(testsupport::PictureFile("photo_eighth.png"), reduced);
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
    WritePng(testsupport::PictureFile("photo_early.png"), early);
    EXPECT_LT(photo->GetImageProgress(), 0.1f);
    EXPECT_FALSE(Differs(early.Middle(), bareFull.Middle())) << "only the top rows have arrived";
    for (int i = 0; i < 4; ++i)
        Frame(0.5);
    const Picture arrived = Frame(0.5);
    WritePng(testsupport::PictureFile("photo_arrived.png"), arrived);
    EXPECT_FLOAT_EQ(1.0f, photo->GetImageProgress());
    EXPECT_TRUE(Differs(arrived.Middle(), early.Middle())) << "the photo's truck now shows";
    EXPECT_FALSE(Differs(arrived.Middle(), reduced.Middle())) << "drawn from the 1/8 picture";
}

TEST_F(PhotoPictureTest, aFlightLaunchedInTheDemoPhotographsTheTown)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());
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
    WritePng(testsupport::PictureFile("demo_photo.png"), ReadTexture(photo->GetFullSizeCopy()));
    // The photos stand in the world along the route.
    Frame(0.25);
    WritePng(testsupport::PictureFile("demo_photos.png"), Frame(0.25));
}

} // namespace
