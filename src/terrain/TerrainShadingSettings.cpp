/*
 * Keeps the monochrome colour and the specular grey and power in file-local variables. Each setter
 * only stores its value and each getter returns it, with no range check, material update or device
 * call.
 */
#include "terrain/Terrain.h"

namespace {

int s_nMonochromeColor = 0x00FA78A5;
// The terrain material's specular grey and power.
float s_fSpecularIntensity = 0.5f;
float s_fSpecularPower = 10.0f;

} // namespace

int CTerrain::GetMonochromeColor() { return s_nMonochromeColor; }
void CTerrain::SetMonochromeColor(int nColor) { s_nMonochromeColor = nColor; }
float CTerrain::GetSpecularIntensity() { return s_fSpecularIntensity; }
void CTerrain::SetSpecularIntensity(float fIntensity) { s_fSpecularIntensity = fIntensity; }
float CTerrain::GetSpecularPower() { return s_fSpecularPower; }
void CTerrain::SetSpecularPower(float fPower) { s_fSpecularPower = fPower; }
