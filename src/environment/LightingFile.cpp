// The scene file's "Lighting" element: the lighting model with the settings
// of its neighbours that a scene's look depends on.
#include "environment/Horizon.h"
#include "environment/Lighting.h"
#include "environment/LightingManager.h"
#include "scene/objects/GameObject.h"
#include "terrain/Terrain.h"

namespace {

constexpr const char* kElement = "Lighting";
// The lighting page's sliders; the lights and the terrain material take
// these as they stand.
constexpr FileNumberRange kPercent{0.0f, 100.0f};
constexpr FileNumberRange kSpecularIntensity{0.0f, 1.0f};
constexpr FileNumberRange kSpecularPower{0.0f, 50.0f};

} // namespace

void SaveLightingToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    XMLNODE element = pDoc->AddElement(parent, kElement, nullptr);
    pDoc->SetMatrixAttribute(element, "Matrix", GetLightDirectionMatrix());
    pDoc->SetIntAttribute(element, "AmbientIntensity", GetAmbientPercent());
    pDoc->SetIntAttribute(element, "DirectionalIntensity", GetDirectionalPercent());
    pDoc->SetIntAttribute(element, "SkyColor", GetSkyColor());
    pDoc->SetIntAttribute(element, "MonochromeColor", CTerrain::GetMonochromeColor());
    pDoc->SetIntAttribute(element, "SpecularEnabled", CGameObject::GetSpecularEnabled());
    pDoc->SetFloatAttribute(element, "SpecularIntensity", CTerrain::GetSpecularIntensity());
    pDoc->SetFloatAttribute(element, "SpecularPower", CTerrain::GetSpecularPower());
    pDoc->SetIntAttribute(element, "ColorScheme", CTerrain::GetColorScheme());
    pDoc->SetIntAttribute(element, "Horizon", CHorizon::GetSkyBitmap());
    // The setting itself: the view's fog query reads off in low-resolution
    // view, and saving from there must not switch fog off in the file.
    pDoc->SetIntAttribute(element, "FogEnabled", CGameObject::GetDistanceFogSetting());
    pDoc->ReleaseNode(element);
}

void LoadLightingFromFile(CXmlDocument* pDoc, XMLNODE element)
{
    const D3DXMATRIX matrix = pDoc->GetPlacementMatrixAttribute(element, "Matrix");
    const int ambient = int(pDoc->GetCheckedFloatAttribute(element, "AmbientIntensity", 0, kPercent));
    const int directional = int(pDoc->GetCheckedFloatAttribute(element, "DirectionalIntensity", 0, kPercent));
    const int skyColor = pDoc->GetIntAttribute(element, "SkyColor", 0);
    const int monochrome = pDoc->GetIntAttribute(element, "MonochromeColor", 0);
    const int specular = pDoc->GetIntAttribute(element, "SpecularEnabled", 0);
    const float specularIntensity = pDoc->GetCheckedFloatAttribute(element, "SpecularIntensity", 0.0f, kSpecularIntensity);
    const float specularPower = pDoc->GetCheckedFloatAttribute(element, "SpecularPower", 0.0f, kSpecularPower);
    const int colorScheme = pDoc->GetIntAttribute(element, "ColorScheme", 0);
    const int horizon = pDoc->GetIntAttribute(element, "Horizon", 0);
    const int fog = pDoc->GetIntAttribute(element, "FogEnabled", 1);

    SetLightDirectionMatrix(&matrix);
    SetAmbientPercent(ambient);
    SetDirectionalPercent(directional);
    SetSkyColor(skyColor);
    ApplyDirectionalLight();
    ApplyAmbientLight();

    CTerrain::SetMonochromeColor(monochrome);
    CGameObject::SetSpecularEnabled(specular);
    CTerrain::SetSpecularIntensity(specularIntensity);
    CTerrain::SetSpecularPower(specularPower);
    CTerrain::SetColorScheme(colorScheme);
    CHorizon::SetSkyBitmap(horizon);
    CGameObject::SetDistanceFog(fog);
    // An open lighting manager shows the new settings on its Universal page.
    if (IsLightingManagerOpen()) {
        const HWND hParent = CLightingManager::Get()->GetParent();
        CloseLightingManager();
        OpenLightingManager(hParent, nullptr);
    }
}
