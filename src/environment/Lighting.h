// The scene's one lighting model: the sun as a directional light whose
// travel direction is the third row of an orientation matrix, an ambient and
// a directional intensity, a daylight level that dims both, and the sky
// colour. Everything is program-wide and main thread only; there is no
// object. Drawing code multiplies material colours by daylight x ambient and
// daylight x directional; the fixed-function path gets the same through
// ApplyDirectionalLight and ApplyAmbientLight, which the device restore
// calls again after every reset.
//
// The scene file's "Lighting" element saves the model with the terrain's
// colour settings, the horizon's sky picture and the distance-fog switch.
#pragma once

#include "app/xml/XmlDocument.h"
#include "platform/math/D3DXMath.h"

// Fractions: the setting's percent / 100.
float GetAmbientIntensity();
float GetDirectionalIntensity();
float GetDaylight();
void SetAmbientIntensity(float fFraction);
void SetDirectionalIntensity(float fFraction);
void SetDaylight(float fFraction);

// The settings as the user and the scene file know them, in percent. They
// are kept as given: the device light and the ambient level bound them.
int GetAmbientPercent();
int GetDirectionalPercent();
int GetDaylightPercent();
void SetAmbientPercent(int nPercent);
void SetDirectionalPercent(int nPercent);
void SetDaylightPercent(int nPercent);

// Its third row (x, y, z) is the direction in which sunlight travels; the
// first two complete the frame the lighting controls turn with it. Readers
// and editors work on it in place.
D3DXMATRIX* GetLightDirectionMatrix();
void SetLightDirectionMatrix(const D3DXMATRIX* pMatrix);

// 0x00BBGGRR (red in the low byte).
int GetSkyColor();
void SetSkyColor(int nColor);
// The sky colour as an opaque device colour (0xFFRRGGBB).
D3DCOLOR GetSkyClearColor();

// The device's ambient grey: ambient x daylight x 255, held to 0..255.
DWORD GetAmbientLevel();

// Light 0 is the sun; the ambient render state the grey above. Nothing
// without a device: the next device restore applies them.
void ApplyDirectionalLight();
void ApplyAmbientLight();

// The scene file's "Lighting" element, appended after every object's own.
void SaveLightingToFile(CXmlDocument* pDoc, XMLNODE parent);
// Reads every attribute (missing ones take their defaults) and applies them.
void LoadLightingFromFile(CXmlDocument* pDoc, XMLNODE element);
