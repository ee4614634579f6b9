// Data-fusion icons: the symbols that follow their owners in the
// data-fusion view while the owner's IsChildVisible answers true.
//
// First version: what the convoy trucks and threat clouds call. No icon is
// made yet (Create returns null); the icons themselves come with the
// forward observer's work. Main thread only.
#pragma once

class CGameObject;

class CDataFusionIcon {
public:
    // The icon named pszIconName ("TruckIcon", "threatBomb") for pOwner.
    static CGameObject* Create(const char* pszIconName, CGameObject* pOwner);
};
