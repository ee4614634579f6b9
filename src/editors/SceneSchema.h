// The scene schema: a top-down map of the whole scene drawn over the 3-D
// view, either in the view's lower-right corner or over the whole view.
// The scene's map icons are painted once into a background texture; every
// frame in view mode 1 the routes, bombs, photo-ops, footprints and aircraft
// are rendered over it into a texture of its own, which the application
// draws through RenderInstance. A child window over the drawn rectangle
// takes the mouse: zoom, pan, photo-op drags, threat marking and the
// context menus. There is at most one schema, reached through
// GetSceneSchema(); command 412 opens and closes it.
#pragma once

#include "platform/gfx/D3D9.h"
#include "platform/math/D3DXMath.h"
#include "platform/win/Menu.h"
#include "platform/win/Windows.h"
#include "scene/objects/GameObject.h"
#include "scene/objects/WatchedPointer.h"

#include <QImage>

class CPhotoOp;
class CStreet;
class CSchemaWindow;
struct SCHEMAVIEW;

class CSceneSchema : public CGameObject {
public:
    // The view rectangle and the world point under the mouse, in grid units.
    struct FEXTENT {
        float left, right, top, bottom;
        float Width() const { return right - left; }
        float Height() const { return bottom - top; }
    };

    // Menu commands of the schema's context menus 415 and 418.
    static constexpr int kCmdMaximize = 416;
    static constexpr int kCmdNewPhotoOp = 417;
    static constexpr int kCmdPhotoOpProperties = 419;
    static constexpr int kCmdPhotoOpDelete = 420;
    static constexpr int kCmdClose = 424;
    static constexpr int kCmdShowFootprints = 478;
    static constexpr int kCmdShowRolloverNames = 480;
    static constexpr int kCmdMarkThreat = 481;
    static constexpr int kCmdRouteConvoy = 482;
    static constexpr int kMenuStreet = 415;
    static constexpr int kMenuPhotoOp = 418;

    // Opens the schema when there is none; an empty scene gets none.
    static void Create(HWND hParent);
    static void Destroy();
    static CSceneSchema* GetSceneSchema() { return s_pInstance; }
    // Fills the full rectangle (the one used when maximised) in screen
    // coordinates of the main window when pRect is not null; returns whether
    // the schema is maximised.
    bool GetScreenRect(RECT* pRect) const;
    static bool GetShowRolloverNames() { return s_bShowRolloverNames; }
    static bool GetShowSnapshotFootprints() { return s_bShowSnapshotFootprints; }
    // Application Render: the texture before the cameras, the drawing inside
    // each camera's scene.
    static void UpdateSchemaTexture(IDirect3DDevice9* pDevice);
    static void RenderInstance(IDirect3DDevice9* pDevice);

    void SetMaximized(bool bMaximized);
    bool IsMaximized() const { return m_bMaximized; }

    // CGameObject.
    ~CSceneSchema() override;
    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override;
    // Empty: the application draws the schema through RenderInstance.
    void Render(IDirect3DDevice9* /*pDevice*/) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

    // The texture and its background.
    void RenderSchemaTexture(IDirect3DDevice9* pDevice);
    void DrawSchema(IDirect3DDevice9* pDevice);
    int GetTextureWidth() const { return m_nTextureWidth; }
    int GetTextureHeight() const { return m_nTextureHeight; }
    const FEXTENT& GetFullExtent() const { return m_Full; }
    const FEXTENT& GetView() const { return m_View; }
    const RECT& GetCornerRect() const { return m_rcCorner; }
    const RECT& GetFullRect() const { return m_rcFull; }
    const QImage& GetBackgroundImage() const { return m_Background; }
    // The in-memory TGA file the background texture is made from.
    QByteArray MakeBackgroundTga() const;
    // The corner and full rectangles of a back buffer W x H for a texture
    // of the aspect (width / height).
    static void ComputeScreenRects(int W, int H, float fAspect, RECT* pCorner, RECT* pFull);
    HWND GetHwnd() const { return m_hWnd; }
    bool IsWindowShown() const;
    // The window tells its schema when the window goes first (with its parent).
    void OnWindowDestroyed();

    // The schema window's procedure.
    static LRESULT StaticWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Mouse, in schema-window client pixels.
    void OnMouseMove(int x, int y);
    void OnLButtonDown(int x, int y);
    void OnLButtonUp();
    void OnLButtonDblClk();
    void OnMButtonDown(int x, int y);
    void OnMButtonUp();
    void OnMouseWheel(int nDelta, int x, int y);
    void OnMouseLeave();
    void OnContextMenu(int x, int y);
    void OnCommand(int nCommand);
    void OnInitMenuPopup(HMENU hMenu);
    D3DXVECTOR2 ClientToWorld(int x, int y) const;
    D3DXVECTOR2 WorldToTexture(const D3DXVECTOR2& world) const;
    const char* GetRolloverText() const { return m_szRollover; }
    CPhotoOp* GetDraggedPhotoOp() const { return m_pDragged; }
    bool IsPanning() const { return m_bPanning; }

private:
    explicit CSceneSchema(HWND hParent);

    bool ComputeExtent();
    void PaintBackground();
    void CreateSchemaWindow();
    HRESULT RestoreOnScreenQuads(IDirect3DDevice9* pDevice);
    HRESULT RestoreObliqueQuad(IDirect3DDevice9* pDevice);
    HRESULT RestoreOffScreenQuad(IDirect3DDevice9* pDevice);
    void PlaceWindow(bool bShow);
    void ShowSchemaWindow(bool bShow);
    static int GetMainViewMode();
    void RenderSchemaObjects(IDirect3DDevice9* pDevice);
    void RenderOblique(IDirect3DDevice9* pDevice, float t);
    void ClampView();
    void SendView(int nKind, float x, float y);
    void ClearRollover();
    void ZoomAbout(float fFactor, const D3DXVECTOR2& centre);
    QSize GetClientSize() const;
    void UpdateRollover(int x, int y);
    void OnDraggedDeleted();
    void Capture(bool bCapture);
    HMENU BuildMenu(int nMenu) const;
    void TrackMenu(int nMenu, int x, int y);

    static CSceneSchema* s_pInstance;
    static bool s_bShowSnapshotFootprints;
    static bool s_bShowRolloverNames;

    HWND m_hParent;
    HWND m_hWnd = nullptr;
    CSchemaWindow* m_pWindow = nullptr;

    IDirect3DTexture9* m_pTexture = nullptr;
    IDirect3DTexture9* m_pBackgroundTexture = nullptr;
    IDirect3DVertexBuffer9* m_pOnScreenVB = nullptr;
    IDirect3DVertexBuffer9* m_pOffScreenVB = nullptr;
    IDirect3DVertexBuffer9* m_pObliqueVB = nullptr;

    QImage m_Background;
    int m_nTextureWidth = 0;
    int m_nTextureHeight = 0;
    RECT m_rcCorner{0, 0, 0, 0};
    RECT m_rcFull{0, 0, 0, 0};
    bool m_bMaximized = true;
    FEXTENT m_Full{0, 0, 0, 0};
    FEXTENT m_View{0, 0, 0, 0};
    float m_CornerHeights[4] = {0, 0, 0, 0};

    D3DXVECTOR2 m_vMouseWorld{0, 0};
    POINT m_ptLastMouse{0, 0};
    // The drag ends with its photo-op, however that is deleted.
    CWatchedPointer<CPhotoOp> m_pDragged{[this] { OnDraggedDeleted(); }};
    bool m_bTrackingLeave = false;
    bool m_bCaptured = false;
    bool m_bPanning = false;

    char m_szRollover[100] = {};
    CWatchedPointer<CGameObject> m_pRolloverObject{[this] { ClearRollover(); }};
    POINT m_ptRollover{0, 0};
    CWatchedPointer<CStreet> m_pContextStreet;
    HMENU m_hLastMenu = nullptr;
    D3DXVECTOR2 m_vContextPoint{0, 0};

    float m_fCreationTime = 0.0f;
    float m_fTransitionDuration = 1.0f;
};
