// RF sources drawn on OpenGL: each source that shows its footprint draws its
// own ribbon, and one that does not draws none. The pictures are kept, when
// the test fails, for a person to look at.
#include "mission/MissionFixture.h"
#include "mission/gl/ScenePicture.h"
#include "platform/gl/GlTestDevice.h"

#include "environment/Lighting.h"
#include "mission/RFSource.h"
#include "view/Camera.h"
#include "support/KeptPictures.h"

#include <string>
#include <vector>

namespace {

using namespace missiontest;

constexpr UINT kSourceSize = 200;
constexpr D3DCOLOR kBackground = 0xFF204020;

class RFSourcePixelsTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        ASSERT_NE(nullptr, m_device.Get());
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        m_camera = new CCamera;
        // From the south, above, looking at the middle of the two sources.
        D3DXMATRIX view, frame;
        const D3DXVECTOR3 from(30, 0, 40), at(30, 30, 10), up(0, 0, 1);
        D3DXMatrixLookAtLH(&view, &from, &at, &up);
        D3DXMatrixInverse(&frame, nullptr, &view);
        m_camera->SetMatrix(&frame);
        m_camera->UpdateProjectionMatrix();
        ApplyAmbientLight();
    }
    void TearDown() override
    {
        CRFSource::DeleteAll();
        MissionTest::TearDown();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
    }
    std::vector<D3DCOLOR> Draw(const char* name)
    {
        return DrawScene(m_device, m_camera, kSourceSize, kBackground,
                         testsupport::PictureFile(std::string("rfsources_") + name + ".png"));
    }
    // The picture's column of a world point.
    float Column(const D3DXVECTOR3& p) const
    {
        const D3DXMATRIX viewProj = *m_camera->GetViewMatrix() * *m_camera->GetProjectionMatrix();
        D3DXVECTOR3 clip;
        D3DXVec3TransformCoord(&clip, &p, &viewProj);
        return (clip.x + 1) / 2 * kSourceSize;
    }
    // Pixels that differ between two pictures, on the west and the east
    // source's side of the picture.
    void Differences(const std::vector<D3DCOLOR>& a, const std::vector<D3DCOLOR>& b, int* west, int* east) const
    {
        const float westColumn = Column(D3DXVECTOR3(18, 30, 10)), middle = Column(D3DXVECTOR3(30, 30, 10));
        *west = *east = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            if (gltest::ColorNear(a[i], b[i]))
                continue;
            const bool westSide = (float(i % kSourceSize) < middle) == (westColumn < middle);
            ++(westSide ? *west : *east);
        }
    }

    gltest::GlDevice m_device{kSourceSize, kSourceSize};
    CCamera* m_camera = nullptr;
};

TEST_F(RFSourcePixelsTest, eachSourceShowingItsFootprintDrawsItsOwnRibbon)
{
    auto* west = new CRFSource(18, 30, 8, CRFSource::kComJammer);
    auto* east = new CRFSource(42, 30, 8, CRFSource::kGpsJammer);
    const std::vector<D3DCOLOR> bare = Draw("bare");
    west->SetModeFlags(west->GetModeFlags() | CRFSource::kShowFootprint);
    const std::vector<D3DCOLOR> one = Draw("west");
    east->SetModeFlags(east->GetModeFlags() | CRFSource::kShowFootprint);
    const std::vector<D3DCOLOR> both = Draw("both");
    int left = 0, right = 0;
    Differences(bare, one, &left, &right);
    EXPECT_GT(left, 50);
    EXPECT_EQ(0, right) << "the east source shows no ribbon";
    Differences(one, both, &left, &right);
    EXPECT_EQ(0, left);
    EXPECT_GT(right, 50);
}

} // namespace
