// The scene's lighting settings: the ambient and directional intensities,
// the daylight level (each a fraction, the setting's percent / 100) and the
// direction of the scene's directional light. Drawing code multiplies
// material colours by daylight x ambient and daylight x directional.
// Also the sky colour, and putting the scene's two lights on the device.
#pragma once

#include "app/XmlDocument.h"
#include "platform/math/D3DXMath.h"

float GetAmbientIntensity();
float GetDirectionalIntensity();
float GetDaylight();
void SetAmbientIntensity(float fFraction);
void SetDirectionalIntensity(float fFraction);
void SetDaylight(float fFraction);

// Its third row (x, y, z) is the direction of the directional light.
const D3DXMATRIX* GetLightDirectionMatrix();
void SetLightDirectionMatrix(const D3DXMATRIX* pMatrix);

// The scene element "Lighting". The settings are not read from scenes yet:
// the reader skips the element (the scene file logs that once per load) and
// the writer adds nothing.
void LoadLightingFromFile(CXmlDocument* pDoc, XMLNODE element);
void SaveLightingToFile(CXmlDocument* pDoc, XMLNODE parent);
// 0x00BBGGRR (red in the low byte); black until the lighting settings load.
int GetSkyColor();
void SetSkyColor(int nColor);

// Light 0 is the scene's directional light, along the third row of the
// direction matrix; the ambient render state is a grey of the ambient
// intensity. Both scaled by daylight. Nothing without a device.
void ApplyDirectionalLight();
void ApplyAmbientLight();
