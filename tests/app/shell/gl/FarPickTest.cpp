// A left click on the main view of the demo picks only what the view shows:
// a building beyond the far plane, where the fog has hidden it, is not hit
// although the click's ray runs through it; the same building within sight is.
#include "aircraft/gl/DemoPictureFixture.h"
#include "buildings/Building.h"
#include "buildings/BuildingPropertiesDialog.h"
#include "app/services/MessageService.h"
#include "platform/win/WindowMessages.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

namespace {

class FarPickTest : public demopicture::DemoPictureTest {
protected:
    void SetUp() override
    {
        DemoPictureTest::SetUp();
        StartDemo();
    }
    void TearDown() override
    {
        CBuildingPropertiesDialog::Close();
        DemoPictureTest::TearDown();
    }
    // Stands the building on the click's ray, at a depth in front of the
    // camera, the ray through the middle of its height.
    void PlaceOnRay(CBuilding* building, POINT click, float depth)
    {
        m_app->ComputePickRay(click.x, click.y);
        const D3DXVECTOR3 ray = *m_app->GetPickRay();
        const D3DXMATRIX& eye = *CCamera::GetMainCamera()->GetWorldMatrix();
        const float slant = ray.x * eye._31 + ray.y * eye._32 + ray.z * eye._33;
        const D3DXVECTOR3 at = D3DXVECTOR3(eye._41, eye._42, eye._43) + ray * (depth / slant);
        D3DXMATRIX* m = building->GetWorldMatrix();
        m->_41 = at.x;
        m->_42 = at.y;
        m->_43 = at.z - building->GetDesc().Zdim / 2;
    }
    void Click(POINT at)
    {
        SendMessage(m_app->GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SendMessage(m_app->GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
};

TEST_F(FarPickTest, aBuildingIsPickedWithinSightAndNotBeyondTheFarPlane)
{
    // A click high in the sky, where nothing of the town stands.
    const demopicture::Picture picture = Frame(0.01);
    const POINT sky{LONG(picture.width / 2), LONG(picture.height / 20)};
    CBuilding* building = CBuilding::GetFirstBuilding();
    ASSERT_NE(nullptr, building);
    const float far = CCamera::GetMainCamera()->GetFar();
    struct Case {
        float depth;
        bool picked;
    } cases[] = {{far * 0.8f, true}, {far + 20, false}, {far * 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        CGameObject::SetSelected(nullptr);
        CBuildingPropertiesDialog::Close();
        PlaceOnRay(building, sky, c.depth);
        Click(sky);
        EXPECT_EQ(c.picked, CGameObject::GetSelected() == building);
        EXPECT_EQ(c.picked, CBuildingPropertiesDialog::GetDialog() != nullptr);
    }
}

} // namespace
