// The lighting manager on the offscreen platform: its tabs, the Universal
// page's fog, colour scheme and sun controls, the Light page's trackbars and
// the walk between lights, and what a light's deletion does to it.
#include "environment/LightingManager.h"

#include "app/controls/AxisControl.h"
#include "environment/Horizon.h"
#include "environment/Light.h"
#include "environment/Lighting.h"
#include "environment/LightingLayersPage.h"
#include "environment/LightingLightPage.h"
#include "environment/LightingUniversalPage.h"
#include "environment/SkyImage.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"
#include "support/AxisDragIds.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Opens the lighting manager, works its controls as a user would and checks the program's lighting
// state as well as the widgets. The tests reach controls by number through the page that owns
// them, and the pages write straight into global settings: sun direction, fog, colour scheme and
// the selected object. A change made behind the manager's back shows on the Universal page only
// after a refresh, whereas deleting the shown light is noticed at once. The fixture therefore
// saves the globals first and closes the manager before anything it may show is deleted.
constexpr float kPi = 3.14159265f;

class LightingManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::MessageBoxService::SetScripted(true);
        m_sun = *GetLightDirectionMatrix();
        m_fog = CGameObject::GetDistanceFogSetting();
        m_scheme = CTerrain::GetColorScheme();
        m_shaders = CGameObject::GetUseVertexShaders();
    }
    void TearDown() override
    {
        // The manager goes first: it reacts when the light on view is deleted, and should not
        // switch pages in the middle of the clean-up.
        CloseLightingManager();
        CLight::DeleteAll();
        CCamera::DeleteAll();
        CGameObject::DeleteAll();
        // Walking between lights selects them, so no selection may be left pointing at a deleted
        // one.
        CGameObject::SetSelected(nullptr);
        SetLightDirectionMatrix(&m_sun);
        CGameObject::SetDistanceFog(m_fog);
        CTerrain::SetColorScheme(m_scheme);
        CGameObject::SetUseVertexShaders(m_shaders);
        platform::MessageBoxService::SetScripted(false);
    }
    static CLightingManager* Manager() { return CLightingManager::Get(); }
    // Numbers are unique only within a page: 1571 is the fine adjustment here and the spot type on
    // the Light page.
    static QWidget* Universal(int id) { return Manager()->GetUniversalPage()->GetControl(id); }
    static QWidget* LightControl(int id) { return Manager()->GetLightPage()->GetControl(id); }
    CLight* MakeLight(int type = CLight::kKindPoint, float range = 50, float angle = kPi / 2, DWORD flags = 0xFFFFFFFF)
    {
        D3DXMATRIX world;
        // Each new light stands 10 further along x than the one before, so no two share a place.
        // The default flags set every bit, which makes the light editable.
        D3DXMatrixTranslation(&world, float(CLight::GetCount()) * 10, 5, 20);
        // Nothing in the tests holds on to the light; the DeleteAll in TearDown frees those that a
        // test has not deleted itself.
        return new CLight(&world, type, 0xFFFFFF, range, angle, flags, CLight::kFalloffSquared);
    }
    // The cast is unchecked, so the number must belong to a button. A disabled button ignores the
    // click.
    static void Click(QWidget* w) { static_cast<QAbstractButton*>(w)->click(); }

    D3DXMATRIX m_sun;
    int m_fog = 0;
    int m_scheme = 0;
    int m_shaders = 0;
};

TEST_F(LightingManagerTest, opensOnTheUniversalPageWithoutALightAndOnlyOnce)
{
    EXPECT_EQ(0, IsLightingManagerOpen());
    OpenLightingManager(nullptr, nullptr);
    ASSERT_EQ(1, IsLightingManagerOpen());
    CLightingManager* first = Manager();
    EXPECT_EQ("Lighting manager", first->GetWindow()->windowTitle().toStdString());
    ASSERT_EQ(3, first->GetTabs()->count());
    EXPECT_EQ("Universal", first->GetTabs()->tabText(0).toStdString());
    EXPECT_EQ("Light", first->GetTabs()->tabText(1).toStdString());
    EXPECT_EQ("Layers", first->GetTabs()->tabText(2).toStdString());
    EXPECT_EQ(CLightingManager::kTabUniversal, first->GetShownPage());
    OpenLightingManager(nullptr, nullptr);
    // The second call must keep the manager already open, not replace it.
    EXPECT_EQ(first, Manager());
    CloseLightingManager();
    EXPECT_EQ(0, IsLightingManagerOpen());
}

TEST_F(LightingManagerTest, withoutALightTheLightTabFallsBackToTheLastOtherPage)
{
    OpenLightingManager(nullptr, nullptr);
    QTabBar* tabs = Manager()->GetTabs();
    // The tab bar reports the change while setCurrentIndex runs, and the manager sets the index
    // back at once, so the old tab is already current when the call returns.
    tabs->setCurrentIndex(CLightingManager::kTabLight);
    EXPECT_EQ(CLightingManager::kTabUniversal, tabs->currentIndex());
    EXPECT_EQ(CLightingManager::kTabUniversal, Manager()->GetShownPage());

    tabs->setCurrentIndex(CLightingManager::kTabLayers);
    EXPECT_EQ(CLightingManager::kTabLayers, Manager()->GetShownPage());
    // The fallback is now Layers, which shows that the last page is remembered and Universal is
    // not simply the default.
    tabs->setCurrentIndex(CLightingManager::kTabLight);
    EXPECT_EQ(CLightingManager::kTabLayers, tabs->currentIndex());
    EXPECT_EQ(CLightingManager::kTabLayers, Manager()->GetShownPage()) << "the page on view stays";
}

TEST_F(LightingManagerTest, distanceFogSwapsTheMarsSkyAndLeavesTheMonochromeSkyAlone)
{
    skytest::RegisterCodedSky();
    new CHorizon(174);
    // Fog starts off, so the first click turns it on (bitmap 286) and the second turns it off
    // again (174).
    CGameObject::SetDistanceFog(0);
    CTerrain::SetColorScheme(CTerrain::kColorSchemeMars);
    OpenLightingManager(nullptr, nullptr);
    Click(Universal(1375));
    EXPECT_EQ(1, CGameObject::GetDistanceFogSetting());
    EXPECT_EQ(286, CHorizon::GetSkyBitmap());
    Click(Universal(1375));
    EXPECT_EQ(174, CHorizon::GetSkyBitmap());

    Click(Universal(1144)); // Monochrome
    EXPECT_EQ(CTerrain::kColorSchemeMonochrome, CTerrain::GetColorScheme());
    // This click turns fog on again, the same step that brought bitmap 286 under Mars; under
    // Monochrome the sky must stay at 174.
    Click(Universal(1375));
    EXPECT_EQ(174, CHorizon::GetSkyBitmap());
}

TEST_F(LightingManagerTest, monochromeWithVertexShadersKeepsTheColourControlsDisabled)
{
    CTerrain::SetColorScheme(CTerrain::kColorSchemeMonochrome);
    CGameObject::SetUseVertexShaders(1);
    OpenLightingManager(nullptr, nullptr);
    for (int id : {1145, 1146, 1151, 1155, 1157})
        EXPECT_FALSE(Universal(id)->isEnabled()) << id;
    CGameObject::SetUseVertexShaders(0);
    // Setting the shader switch directly does not reach the page, so its controls are brought up
    // to date by hand.
    RefreshLightingUniversalPage();
    EXPECT_TRUE(Universal(1146)->isEnabled());
    // Clicking Monochrome itself offers the colours, shaders or not.
    CGameObject::SetUseVertexShaders(1);
    RefreshLightingUniversalPage();
    // The scheme is Monochrome already and shaders are on, so it is the click itself that enables
    // the colours, not a change of either setting.
    Click(Universal(1144));
    EXPECT_TRUE(Universal(1146)->isEnabled());
}

TEST_F(LightingManagerTest, fogStartAndEndPushEachOther)
{
    OpenLightingManager(nullptr, nullptr);
    auto* start = static_cast<QSlider*>(Universal(1588));
    auto* end = static_cast<QSlider*>(Universal(1526));
    end->setSliderPosition(200);
    // Setting the position alone does not count as a user's action; triggerAction sends the signal
    // that a real drag would.
    end->triggerAction(QAbstractSlider::SliderMove);
    start->setSliderPosition(250);
    start->triggerAction(QAbstractSlider::SliderMove);
    // Start must stay below end by at least 1: a start of 250 pushes the end from 200 to 251, and
    // an end of 160 then pulls the start down to 159.
    EXPECT_FLOAT_EQ(251, CGameObject::GetFogEnd());
    EXPECT_EQ(251, end->value());
    end->setSliderPosition(160);
    end->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_FLOAT_EQ(159, CGameObject::GetFogStart());
    EXPECT_EQ(159, start->value());
}

TEST_F(LightingManagerTest, aDragTurnsTheSunAHundredthOfARadianPerPixelOrAThousandthFine)
{
    OpenLightingManager(nullptr, nullptr);
    CAxisControl* control = Manager()->GetUniversalPage()->GetDirectionControl();
    ASSERT_NE(nullptr, control);
    // The heading is the angle in the x-y plane of the matrix's third row, the direction of the
    // light.
    auto heading = [] {
        const D3DXMATRIX& m = *GetLightDirectionMatrix();
        return std::atan2(m._32, m._31);
    };
    const float before = heading();
    control->OnLButtonDown(50, 50);
    control->OnMouseMove(60, 50);
    control->OnLButtonUp();
    // Ten pixels to the right turn the heading by -0.1. The remainder brings the difference into
    // -pi to pi: going from -3.10 to 3.08 is a raw change of 6.18, which becomes -0.10.
    EXPECT_NEAR(-0.1f, std::remainder(heading() - before, 2 * kPi), 1e-4);
    Click(Universal(1571)); // Fine adjustment
    // The first drag has moved the sun, so the fine drag needs a starting angle of its own. The
    // same ten pixels now turn it by only -0.01.
    const float fine = heading();
    control->OnLButtonDown(50, 50);
    control->OnMouseMove(60, 50);
    control->OnLButtonUp();
    EXPECT_NEAR(-0.01f, std::remainder(heading() - fine, 2 * kPi), 1e-4);
}

TEST_F(LightingManagerTest, bothDirectionControlsTellTheirPageOfADragAsIdentifierZero)
{
    // A spotlight is passed so that the Light page has a light to show and its direction control
    // can be dragged too.
    OpenLightingManager(nullptr, MakeLight(CLight::kKindSpot));
    const struct {
        const char* page;
        QWidget* widget;
        CAxisControl* control;
    } pages[] = {
        {"Universal", Manager()->GetUniversalPage()->GetWidget(), Manager()->GetUniversalPage()->GetDirectionControl()},
        {"Light", Manager()->GetLightPage()->GetWidget(), Manager()->GetLightPage()->GetDirectionControl()}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        ASSERT_NE(nullptr, p.control);
        // The watcher is attached to the page's own window, which receives the control's messages,
        // and must exist before the drag begins.
        testsupport::AxisDragIds drags(platform::HandleFromWidget(p.widget));
        p.control->OnLButtonDown(50, 50);
        p.control->OnMouseMove(60, 50);
        p.control->OnLButtonUp();
        EXPECT_EQ(std::vector<int>{0}, drags.Ids());
    }
}

TEST_F(LightingManagerTest, aLightOfRangeHundredAndNinetyDegreesHasBothThumbsOnTop)
{
    CLight* light = MakeLight(CLight::kKindSpot, 100, kPi / 2);
    OpenLightingManager(nullptr, light);
    EXPECT_EQ(CLightingManager::kTabLight, Manager()->GetTabs()->currentIndex());
    EXPECT_EQ(CLightingManager::kTabLight, Manager()->GetShownPage());
    for (int id : {1031, 1032}) {
        auto* slider = static_cast<QSlider*>(LightControl(id));
        // The range thumb stands at 101 minus the range, so 100 gives position 1, the lowest. A
        // vertical slider normally has its lowest position at the bottom; the inverted appearance
        // puts the largest range at the top.
        EXPECT_EQ(slider->minimum(), slider->value()) << id;
        EXPECT_TRUE(slider->invertedAppearance()) << "the lowest position is drawn at the top";
    }
    EXPECT_EQ("100", static_cast<QLabel*>(LightControl(1663))->text().toStdString());
    EXPECT_EQ("90", static_cast<QLabel*>(LightControl(1665))->text().toStdString());
    EXPECT_TRUE(LightControl(1032)->isEnabled());
}

TEST_F(LightingManagerTest, aFractionalRangeShowsTruncatedAndTheTrackbarMakesItWhole)
{
    CLight* light = MakeLight(CLight::kKindPoint, 37.8f);
    OpenLightingManager(nullptr, light);
    EXPECT_EQ("37", static_cast<QLabel*>(LightControl(1663))->text().toStdString());
    EXPECT_FALSE(LightControl(1032)->isEnabled()) << "a point source has no angle";
    auto* range = static_cast<QSlider*>(LightControl(1031));
    // The light's range starts between two positions and any step makes it whole: position 74, for
    // example, gives 101 - 74 = 27. The label's 37 for 37.8 shows that the fraction is cut off,
    // not rounded.
    range->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_FLOAT_EQ(float(101 - range->value()), light->GetRange());
    EXPECT_EQ(light->GetRange(), std::floor(light->GetRange()));
    // Switching the type refills the page.
    Click(LightControl(1571));
    EXPECT_EQ(CLight::kKindSpot, light->GetKind());
    EXPECT_TRUE(LightControl(1032)->isEnabled());
}

TEST_F(LightingManagerTest, deletingTheShownLightReturnsToTheUniversalPage)
{
    CLight* light = MakeLight();
    OpenLightingManager(nullptr, light);
    ASSERT_EQ(CLightingManager::kTabLight, Manager()->GetShownPage());
    // Deleted directly, not through the manager, which must hear of it. A page that kept the
    // pointer would go on reading a freed light.
    delete light;
    EXPECT_EQ(CLightingManager::kTabUniversal, Manager()->GetShownPage());
    EXPECT_EQ(CLightingManager::kTabUniversal, Manager()->GetTabs()->currentIndex());
    EXPECT_EQ(nullptr, Manager()->GetLightPage()->GetLight());
}

TEST_F(LightingManagerTest, nextLightSkipsLightsThatAreNotEditableAndFliesToACameraPosition)
{
    // The walk ends at a camera position, so there must be a camera to fly there.
    auto* camera = new CCamera;
    CLight* first = MakeLight();
    // Only the on flag is set, so the light stands between the other two without being a stop for
    // either button.
    MakeLight(CLight::kKindPoint, 50, kPi / 2, CLight::kFlagOn); // not editable
    CLight* viewpoint = MakeLight(CLight::kKindCameraPosition);
    OpenLightingManager(nullptr, first);
    EXPECT_FALSE(LightControl(1523)->isEnabled()) << "no older editable light";
    EXPECT_TRUE(LightControl(1402)->isEnabled());
    // One click goes from the first light to the third. It also selects that light and, for this
    // kind, starts the camera's flight.
    Click(LightControl(1402));
    EXPECT_EQ(viewpoint, Manager()->GetLightPage()->GetLight());
    EXPECT_EQ(viewpoint, CGameObject::GetSelected());
    EXPECT_FALSE(LightControl(1402)->isEnabled());
    EXPECT_FALSE(LightControl(1031)->isEnabled()) << "a camera position has no range";
    EXPECT_EQ(CCamera::kModeTransition, camera->GetMode()) << "flying to the viewpoint";
    // The way back skips the middle light as well.
    Click(LightControl(1523));
    EXPECT_EQ(first, Manager()->GetLightPage()->GetLight());
}

TEST_F(LightingManagerTest, theLayersPageStartsOnTheBaseTextureOfACopyOfTheProfile)
{
    OpenLightingManager(nullptr, nullptr);
    CLightingLayersPage* layers = Manager()->GetLayersPage();
    EXPECT_EQ(0, layers->GetCurrentLayer());
    auto* scaleX = static_cast<QSlider*>(layers->GetControl(1721));
    // The trackbar holds whole numbers, so the fraction of the base texture's scale is cut off
    // before comparing.
    EXPECT_EQ(int(CTerrain::GetLayerProfile()->ScaleX[0]), scaleX->value());
}

} // namespace
