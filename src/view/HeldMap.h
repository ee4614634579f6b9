// The board the forward observer holds up: the map ("grgMap.x"), the
// nine-line brief ("NineLine.x") or the handset (any other mesh).
//
// First version: the single held board with its kind and mesh file name,
// as the commands switch it; drawing it before the observer's eyes and its
// pages come with the observer's work.
#pragma once

#include "scene/GameObject.h"

#include <string>

class CHeldMap : public CGameObject {
public:
    static constexpr int kKindMap = 0;
    static constexpr int kKindNineLine = 1;
    static constexpr int kKindOther = 2;

    // Replaces any held board.
    static CHeldMap* Create(const char* pszMeshFile);
    static void Destroy();
    static CHeldMap* GetHeldMap() { return s_pHeldMap; }

    int GetKind() const { return m_nKind; }
    const char* GetMeshFile() const { return m_strMeshFile.c_str(); }
    void SelectPage(int nPage) { m_nPage = nPage; }
    int GetPage() const { return m_nPage; }

    OBJECTTYPE GetType() override { return OBJTYPE_HELDMAP; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    explicit CHeldMap(const char* pszMeshFile);
    ~CHeldMap() override;

    std::string m_strMeshFile;
    int m_nKind;
    int m_nPage = 0;

    static CHeldMap* s_pHeldMap;
};
