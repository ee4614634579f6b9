/*
 * Checks the lighting model from three sides: the values it holds, what reaches light 0 and the
 * ambient render state of a null device, and the "Lighting" element of a scene file. Lighting is
 * program-wide state, so the fixture copies it before a test and writes it back afterwards.
 * Setting a percentage does not touch the device in these tests; the Apply calls push it there,
 * and loading an element does so by itself. Save and load go through real files in a temporary
 * folder, so the text form is covered as well as the values.
 */
#include "environment/Horizon.h"
#include "environment/Lighting.h"
#include "platform/NullDevice.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Everything the model and the "Lighting" element touch, kept and put back,
// so each test starts from the program's initial lighting.
struct LightingSnapshot {
    // Copied by value, because the getter hands out a pointer to the live matrix, which the tests
    // overwrite. These initialisers run when the fixture is constructed, before SetUp.
    D3DXMATRIX matrix = *GetLightDirectionMatrix();
    int ambient = GetAmbientPercent();
    int directional = GetDirectionalPercent();
    int daylight = GetDaylightPercent();
    int sky = GetSkyColor();
    int monochrome = CTerrain::GetMonochromeColor();
    int specular = CGameObject::GetSpecularEnabled();
    float specularIntensity = CTerrain::GetSpecularIntensity();
    float specularPower = CTerrain::GetSpecularPower();
    int scheme = CTerrain::GetColorScheme();
    // The setting is kept, not the effective state: in low resolution view IsDistanceFogOn is
    // false while the setting is still 1.
    int fog = CGameObject::GetDistanceFogSetting();

    // Changes nothing in the snapshot, so a test may also call it midway to wipe its own values
    // before loading. The sky bitmap is not covered, since it reads as zero without a horizon.
    void Restore() const
    {
        SetLightDirectionMatrix(&matrix);
        SetAmbientPercent(ambient);
        SetDirectionalPercent(directional);
        SetDaylightPercent(daylight);
        SetSkyColor(sky);
        CTerrain::SetMonochromeColor(monochrome);
        CGameObject::SetSpecularEnabled(specular);
        CTerrain::SetSpecularIntensity(specularIntensity);
        CTerrain::SetSpecularPower(specularPower);
        CTerrain::SetColorScheme(scheme);
        CGameObject::SetDistanceFog(fog);
    }
};

class LightingTest : public testing::Test {
protected:
    void SetUp() override { CGameObject::RestoreAllDeviceObjects(device.Get()); }
    void TearDown() override
    {
        // Objects go while the device is still attached. The device must then be detached here,
        // because the member that owns it is destroyed after TearDown and the program would keep a
        // dangling pointer.
        CGameObject::DeleteAll();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        snapshot.Restore();
    }

    DWORD DeviceAmbient() const
    {
        DWORD value = 0;
        device->GetRenderState(D3DRS_AMBIENT, &value);
        return value;
    }
    // Light 0 is the sun. The structure starts zeroed, so a failed read shows up as zeros instead
    // of stray memory.
    D3DLIGHT9 DeviceLight() const
    {
        D3DLIGHT9 light{};
        device->GetLight(0, &light);
        return light;
    }
    // The element a saved scene gets, as the file's text.
    std::string SavedElementText()
    {
        CXmlDocument doc;
        XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
        // The element is added below root, whose handle can be released before saving because the
        // document still holds the node.
        SaveLightingToFile(&doc, root);
        doc.ReleaseNode(root);
        const std::string path = folder.File("scene.mob");
        EXPECT_EQ(S_OK, doc.Save(path.c_str()));
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Loads a "Lighting" element written as text.
    void LoadElement(const std::string& element)
    {
        const std::string path = folder.File("lighting.mob");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Load opens it.
        std::ofstream(path) << "<?xml version=\"1.0\"?><Scene>" << element << "</Scene>";
        CXmlDocument doc;
        // A fatal assertion in a helper leaves the helper alone; the calling test carries on with
        // its own checks.
        ASSERT_EQ(S_OK, doc.Load(path.c_str()));
        XMLNODE root = doc.GetRootElement();
        XMLNODE lighting = doc.FindChild(root, "Lighting");
        LoadLightingFromFile(&doc, lighting);
        doc.ReleaseNode(lighting);
        doc.ReleaseNode(root);
    }

    // Declared first, so the lighting is copied before the device and folder are constructed.
    LightingSnapshot snapshot;
    nulltest::NullDevice device;
    testsupport::TempFolder folder;
};

TEST_F(LightingTest, theProgramStartsWithALowSunAndItsIntensitiesOnTheDevice)
{
    // The third row is the direction in which the light travels; its second number is compared
    // with the device light's y below.
    const D3DXMATRIX& m = *GetLightDirectionMatrix();
    EXPECT_FLOAT_EQ(0.746109188f, m._31);
    EXPECT_FLOAT_EQ(-0.638566554f, m._32);
    EXPECT_FLOAT_EQ(-0.188557059f, m._33);
    EXPECT_FLOAT_EQ(0.982062161f, m._23);
    EXPECT_FLOAT_EQ(1.0f, m._44);
    EXPECT_EQ(63, GetAmbientPercent());
    EXPECT_EQ(70, GetDirectionalPercent());
    EXPECT_FLOAT_EQ(1.0f, GetDaylight());
    EXPECT_EQ(0, GetSkyColor());

    ApplyDirectionalLight();
    ApplyAmbientLight();
    const D3DLIGHT9 light = DeviceLight();
    EXPECT_EQ(D3DLIGHT_DIRECTIONAL, light.Type);
    EXPECT_FLOAT_EQ(0.7f, light.Diffuse.r);
    EXPECT_FLOAT_EQ(0.7f, light.Diffuse.b);
    EXPECT_FLOAT_EQ(1.0f, light.Diffuse.a);
    EXPECT_FLOAT_EQ(1.0f, light.Specular.g);
    EXPECT_FLOAT_EQ(0.0f, light.Ambient.r);
    EXPECT_FLOAT_EQ(m._32, light.Direction.y);
    EXPECT_FLOAT_EQ(1000.0f, light.Range);
    BOOL enabled = FALSE;
    device->GetLightEnable(0, &enabled);
    EXPECT_TRUE(enabled);
    // 63% of 255 is 160.65, cut to 160, which is A0 in each colour channel under full alpha.
    EXPECT_EQ(0xFFA0A0A0u, DeviceAmbient());
}

struct AmbientCase {
    int ambient;
    int daylight;
    DWORD renderState;
};

// The grey is ambient times daylight times 255 with the fraction dropped: 0.63 x 0.5 x 255 =
// 80.325 gives 80, or 0x50. For 150% the product is 382, which would wrap to 126 in a byte, so it
// has to be limited before packing.
TEST_F(LightingTest, ambientRenderStateIsTheTruncatedGreyHeldToItsRange)
{
    const AmbientCase cases[] = {
        {63, 100, 0xFFA0A0A0}, // 160.65
        {100, 100, 0xFFFFFFFF},
        {63, 50, 0xFF505050}, // 80.325
        {100, 0, 0xFF000000},
        {0, 100, 0xFF000000},
        {150, 100, 0xFFFFFFFF}, // saturates rather than wrapping to 126
        {-20, 100, 0xFF000000},
    };
    for (const AmbientCase& c : cases) {
        SetAmbientPercent(c.ambient);
        SetDaylightPercent(c.daylight);
        ApplyAmbientLight();
        EXPECT_EQ(c.renderState, DeviceAmbient()) << c.ambient << "% at daylight " << c.daylight << "%";
    }
}

TEST_F(LightingTest, daylightDimsTheSunAndWithoutADeviceNothingIsApplied)
{
    SetDirectionalPercent(80);
    SetDaylightPercent(50);
    ApplyDirectionalLight();
    // 80% of the sun at 50% daylight: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(0.4f, DeviceLight().Diffuse.g);
    SetDaylightPercent(0);
    ApplyDirectionalLight();
    EXPECT_FLOAT_EQ(0.0f, DeviceLight().Diffuse.g);

    // DeviceLight still reads the fixture's own device, so the old zero shows that the Apply calls
    // did not reach it once the program had let go of it.
    CGameObject::RestoreAllDeviceObjects(nullptr);
    SetDaylightPercent(100);
    ApplyDirectionalLight();
    ApplyAmbientLight();
    EXPECT_FLOAT_EQ(0.0f, DeviceLight().Diffuse.g) << "applied at the next restore, not now";
}

TEST_F(LightingTest, theElementWritesEveryAttributeInOrder)
{
    CGameObject::SetSpecularEnabled(1);
    CTerrain::SetSpecularIntensity(0.25f);
    CTerrain::SetSpecularPower(12.5f);
    CTerrain::SetMonochromeColor(0x00123456);
    SetSkyColor(0x00FF8040);
    const std::string text = SavedElementText();

    // Matrix numbers carry six significant digits and colours are written in decimal: 0x00FF8040
    // is 16744512 and 0x00123456 is 1193046. Horizon is 0 because this test creates none.
    const std::string expected =
        "<Lighting Matrix=\"0.65023,0.759737,0,0,0.143254,-0.122606,0.982062,0,0.746109,-0.638567,-0.188557,0,"
        "0,0,0,1\" AmbientIntensity=\"63\" DirectionalIntensity=\"70\" SkyColor=\"16744512\" "
        "MonochromeColor=\"1193046\" SpecularEnabled=\"1\" SpecularIntensity=\"0.25\" SpecularPower=\"12.5\" "
        "ColorScheme=\"0\" Horizon=\"0\" FogEnabled=\"1\"/>";
    EXPECT_NE(std::string::npos, text.find(expected)) << text;
}

TEST_F(LightingTest, fogIsSavedFromTheSettingEvenInLowResolutionView)
{
    CCamera* camera = new CCamera;
    camera->SetViewMode(CCamera::kViewModeLowResolution);
    // Confirms that the view has switched the fog off, otherwise the saved 1 would not tell the
    // setting from the effective state.
    ASSERT_FALSE(CGameObject::IsDistanceFogOn());
    EXPECT_NE(std::string::npos, SavedElementText().find("FogEnabled=\"1\""));
    CGameObject::SetDistanceFog(0);
    EXPECT_NE(std::string::npos, SavedElementText().find("FogEnabled=\"0\""));
}

TEST_F(LightingTest, aSavedElementLoadsBackAndAppliesItself)
{
    new CHorizon(285);
    D3DXMATRIX turned;
    D3DXMatrixRotationZ(&turned, 0.5f);
    SetLightDirectionMatrix(&turned);
    SetAmbientPercent(40);
    SetDirectionalPercent(90);
    SetSkyColor(0x00102030);
    CTerrain::SetColorScheme(2);
    CGameObject::SetDistanceFog(0);
    const std::string text = SavedElementText();
    // Cuts from the opening "<Lighting" up to and including its "/>"; the 2 is the length of that
    // ending. The search for the ending starts at the element, so an earlier one cannot match.
    const std::string element = text.substr(text.find("<Lighting"), text.find("/>", text.find("<Lighting")) + 2 -
                                                                     text.find("<Lighting"));

    // Moves the model away from the saved values, so that the checks below can pass only if
    // loading brought them back.
    snapshot.Restore();
    CHorizon::SetSkyBitmap(284);
    SetDaylightPercent(50);
    LoadElement(element);

    // The file holds about six digits, so the matrix comes back close but not bit for bit.
    EXPECT_NEAR(turned._12, GetLightDirectionMatrix()->_12, 1e-5f);
    EXPECT_EQ(40, GetAmbientPercent());
    EXPECT_EQ(90, GetDirectionalPercent());
    EXPECT_EQ(0x00102030, GetSkyColor());
    EXPECT_EQ(2, CTerrain::GetColorScheme());
    EXPECT_EQ(285, CHorizon::GetSkyBitmap());
    EXPECT_EQ(0, CGameObject::GetDistanceFogSetting());
    EXPECT_EQ(50, GetDaylightPercent()) << "daylight is not part of the element";
    // 0.4 x 0.5 x 255 = 51, which is 0x33. No Apply call is made here, so loading must have pushed
    // it to the device.
    EXPECT_EQ(0xFF333333u, DeviceAmbient()) << "40% at half daylight, applied at once";
    EXPECT_FLOAT_EQ(0.45f, DeviceLight().Diffuse.r);
}

TEST_F(LightingTest, missingAttributesTakeTheirDefaults)
{
    // With a horizon present, a sky bitmap of 0 must come from the element. Fog and specular are
    // likewise set opposite to their defaults, fog being the one whose default is 1.
    new CHorizon(285);
    CGameObject::SetDistanceFog(0);
    CGameObject::SetSpecularEnabled(1);
    LoadElement("<Lighting/>");

    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The third row of the identity is (0, 0, 1), so the light points along positive z.
    EXPECT_EQ(identity, *GetLightDirectionMatrix()) << "sunlight travelling straight up";
    EXPECT_EQ(0, GetAmbientPercent());
    EXPECT_EQ(0, GetDirectionalPercent());
    EXPECT_EQ(0, GetSkyColor());
    EXPECT_EQ(0, CTerrain::GetMonochromeColor());
    EXPECT_EQ(0, CGameObject::GetSpecularEnabled());
    EXPECT_FLOAT_EQ(0.0f, CTerrain::GetSpecularIntensity());
    EXPECT_FLOAT_EQ(0.0f, CTerrain::GetSpecularPower());
    EXPECT_EQ(0, CTerrain::GetColorScheme());
    EXPECT_EQ(0, CHorizon::GetSkyBitmap());
    EXPECT_EQ(1, CGameObject::GetDistanceFogSetting());
    EXPECT_EQ(0xFF000000u, DeviceAmbient());
    EXPECT_FLOAT_EQ(0.0f, DeviceLight().Diffuse.r);
}

TEST_F(LightingTest, aMatrixWithoutSixteenNumbersReadsAsTheIdentity)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The count must be exactly sixteen: with seventeen, the first sixteen are not used either,
    // and a short list does not fill part of the matrix.
    for (const char* matrix : {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17",
                               "", "sun"}) {
        LoadElement(std::string("<Lighting Matrix=\"") + matrix + "\" AmbientIntensity=\"63\"/>");
        EXPECT_EQ(identity, *GetLightDirectionMatrix()) << matrix;
    }
}

TEST_F(LightingTest, withoutAHorizonTheSkyBitmapIsZeroAndCannotBeSet)
{
    CHorizon::SetSkyBitmap(286);
    EXPECT_EQ(0, CHorizon::GetSkyBitmap());
    // The new horizon shows its own 284, so the 286 set earlier was dropped and not kept for
    // later.
    new CHorizon(284);
    EXPECT_EQ(284, CHorizon::GetSkyBitmap());
    CHorizon::SetSkyBitmap(286);
    EXPECT_EQ(286, CHorizon::GetSkyBitmap());
}

} // namespace
