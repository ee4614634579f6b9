// The file actions of a layer profile being edited (the lighting manager's
// Layers page holds the working copy and passes it in): saving it as a
// ".tlp", choosing a layer texture, the elevation file and the dust colour
// texture, and generating the custom terrain texture. Each asks with a
// file dialog owned by the given window.
#pragma once

#include "platform/win/WinTypes.h"

class CTerrainLayerProfile;

// The ".tlp" document: root "Globals" and exactly four "Layer" children.
bool WriteTerrainLayerProfile(const CTerrainLayerProfile* pProfile, const char* pszPath);
void SaveTerrainLayerProfile(HWND hOwner, const CTerrainLayerProfile* pWorking);
void ChooseLayerTexture(HWND hOwner, CTerrainLayerProfile* pWorking, int nLayer);
// Opens the chosen elevation file and tells the main window of it.
void ChooseSEMFile(HWND hOwner, CTerrainLayerProfile* pWorking);
// The working copy becomes the terrain's profile and the dust voxels take
// the new texture.
void ChooseDustTextureFile(HWND hOwner, CTerrainLayerProfile* pWorking);
void GenerateCustomTerrainTexture(HWND hOwner);
