// The terrain's map image in the top-right corner of the main view, with
// the current mission's route drawn on it and one arrow per vehicle,
// flight, camera or wheelchair, depending on the game mode. Made by the
// mission planner once the map image is loaded; at most one exists. Drawn
// only into the back buffer: never in camera windows nor sensor views.
#pragma once

#include "platform/win/Bitmap.h"
#include "scene/objects/GameObject.h"
#include "view/ScreenQuad.h"

#include <string>

class CMapOverlay : public CGameObject {
public:
    // As many as the players of the largest network game: each its own.
    static constexpr int kMarkerColors = 16;

    CMapOverlay(const BITMAP* pImage, const char* pszImageFile);
    ~CMapOverlay() override;

    static CMapOverlay* GetMapOverlay() { return s_pMapOverlay; }
    // Rebuilds the route line when the device and the overlay exist; the
    // missions call it whenever the current mission or its route changes.
    static void RefreshMissionSpline();
    HRESULT UpdateMissionSpline(IDirect3DDevice9* pDevice);
    int GetSplineVertexCount() const { return m_nSplineVertices; }
    // Where a marker colour's arrow was last drawn: tip first.
    bool GetMarkerTriangle(int nIndex, D3DXVECTOR2 pOut[3]) const;

    static bool IsShown() { return s_bShown; }
    // Returns the previous flag.
    static bool SetShown(bool bShown);

    // The race standings' colour for a marker index: the overlay's hues,
    // less transparent; black for a negative remainder.
    static D3DCOLOR GetMarkerColor(int nIndex);
    // The overlay's rectangle in back-buffer pixels; false without one.
    static bool GetScreenRect(RECT* pOut);
    // Where the overlay stands in a view of that size; false without one.
    static bool GetLayoutFor(int nWidth, int nHeight, QUADLAYOUT* pOut);

    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    void LayOutRect(int nWidth, int nHeight);
    HRESULT CreateMarkerBuffers(IDirect3DDevice9* pDevice);
    // The marker frames of the game mode, each with its colour index.
    void DrawMarkers(IDirect3DDevice9* pDevice, float fBackBufferWidth);
    // False when the marker's buffer could not be locked.
    bool DrawMarker(IDirect3DDevice9* pDevice, int nIndex, const D3DXMATRIX& frame, float fBackBufferWidth);

    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DVertexBuffer9* m_pSplineVB = nullptr;
    IDirect3DVertexBuffer9* m_pMarkerVB[kMarkerColors] = {};
    IDirect3DTexture9* m_pTexture = nullptr;
    int m_nSplineVertices = 0;
    std::string m_strImageFile;
    // The texture's failure last shown, said again only when it changes.
    std::string m_strFailureShown;
    BITMAP m_bmImage;
    RECT m_rcScreen{};
    float m_fColumns = 0.0f;
    float m_fRows = 0.0f;

    static CMapOverlay* s_pMapOverlay;
    static bool s_bShown;
    static bool s_bFirstCreation;
};
