// The terrain editor: a child window of the mission planner that shows a
// rectangle of the elevation grid from above as a grey image and reshapes it
// with the height-field tools. It keeps a copy of the visible heights (the
// height buffer), writes every edit straight into the elevation file, and
// keeps ten steps of undo and redo read from that file.
//
// The same object is a scene object, so that its 3-D cursor, the outline of
// a dragged shape and the rubber-stamp marker are drawn in the main view.
// There is one editor, made and owned by the planner.
#pragma once

#include "platform/math/D3DXMath.h"
#include "scene/objects/GameObject.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

class CTerrainEditorWindow;
class CTerrainToolPanel;
struct DEMHEADER;
struct CTerrainUndoRecord;

struct EDITORVERTEX {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    float u = 0, v = 0;
    EDITORVERTEX() = default;
    EDITORVERTEX(float px, float py, float pz, float fnx, float fny, float fnz, float fu, float fv)
        : x(px), y(py), z(pz), nx(fnx), ny(fny), nz(fnz), u(fu), v(fv)
    {
    }
};

class CTerrainEditor : public CGameObject {
public:
    // Tools (command ids).
    static constexpr int kToolPoint = 318;
    static constexpr int kToolLine = 319;
    static constexpr int kToolRectangle = 320;
    static constexpr int kToolEllipse = 321;
    static constexpr int kToolSpray = 376;
    static constexpr int kToolBrush = 387;
    static constexpr int kToolRamp = 393;
    static constexpr int kToolZoomIn = 40031;
    static constexpr int kToolZoomOut = 40032;
    static constexpr DWORD kToolCommands[] = {kToolPoint, kToolLine,  kToolRectangle, kToolEllipse, kToolSpray,
                                              kToolBrush, kToolRamp, kToolZoomIn,    kToolZoomOut};
    // Other commands.
    static constexpr int kCmdEditMissions = 315;
    static constexpr int kCmdMaxContrast = 317;
    static constexpr int kCmdUndo = 323;
    static constexpr int kCmdRedo = 324;
    static constexpr int kCmdOpenBitmap = 329;
    static constexpr int kCmdProfileCurve = 374;
    // Shapes of the tool panel.
    static constexpr int kShapeBox = 0;
    static constexpr int kShapeSphere = 1;
    static constexpr int kShapeRubberStamp = 2;
    static constexpr int kShapeProfile = 3;
    static constexpr int kShapeSmooth = 4;
    // GetCommandState's bits.
    static constexpr int kStateEnabled = 0x1;
    static constexpr int kStateChecked = 0x2;
    // Undo and redo together never hold more records than this.
    static constexpr int kUndoDepth = 10;
    // The zoom tools stop at these view areas (samples).
    static constexpr int kMinViewArea = 10000;
    static constexpr int kMaxViewArea = 2000000;
    static constexpr int kProfileLength = 19;

    explicit CTerrainEditor(HWND hParent);
    ~CTerrainEditor() override;

    // Used by the planner.
    void Show(bool bShow);
    bool IsVisible() const;
    HWND GetHwnd() const { return m_hWnd; }
    void Resize(int cx, int cy);

    // The window's procedure: commands and the application messages.
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void OnCommand(int nCommand);
    void SelectTool(int nTool);
    static bool IsToolCommand(int nCommand);
    int GetCommandState(int nCommand) const;
    void UpdateToolbarState();
    void UpdateStatusTool();
    CTerrainEditorWindow* GetWindow() const { return m_pWindow; }
    CTerrainToolPanel* GetPanel() const { return m_pPanel; }
    int GetTool() const { return m_nTool; }
    int GetShape() const { return m_nShape; }
    bool GetMaxContrast() const { return m_bMaxContrast != 0; }

    // Layout of the window's children for a client size.
    void Layout(int nWidth, int nHeight);
    void Paint(QPainter* pPainter);
    RECT GetScreenView() const { return m_rcScreenView; }

    // Mouse and keys, in window pixels.
    void OnLButtonDown(WPARAM flags, int x, int y);
    void OnLButtonUp();
    void OnMouseMove(WPARAM flags, int x, int y);
    void OnRButtonDown(int x, int y);
    void OnMButtonDown(int x, int y);
    void OnMButtonUp();
    void OnMouseWheel(int nDelta);
    void OnShiftKey(bool bPressed);
    void OnMouseLeave();
    void OnTimer();
    bool IsCursorValid() const { return m_bCursorValid != 0; }
    bool IsDragging() const { return m_bDragging != 0; }
    bool IsPanning() const { return m_bPanning != 0; }
    // The cursor the window shows now: a resource id of editorcursor, or
    // its kCrossHair.
    int GetCursorId() const;

    // View, buffer and transforms.
    bool ScreenToGrid(int x, int y, float* pgx, float* pgy) const;
    bool IsInView(int x, int y) const;
    void SetView(int cx, int cy, int w, int h);
    void ResizeHeightBuffer();
    void LoadHeightField();
    void RefreshHeightImage();
    void CenterCameraOnView();
    void Zoom(int x, int y, float fFactor);
    // A scroll request of one bar (the Win32 request numbers), as the bars
    // and the wheel make it.
    void Scroll(bool bVertical, int nRequest, int nThumb);
    void ScrollTo(int nLeft, int nTop);
    const RECT& GetView() const { return m_rcView; }
    int GetViewArea() const { return m_nViewArea; }
    const std::int16_t* GetHeights() const { return m_pHeights.data(); }
    std::int16_t* GetHeights() { return m_pHeights.data(); }
    const QImage& GetHeightImage() const { return m_Image; }
    int GetDisplayMin() const { return m_nDisplayMin; }
    int GetDisplayMax() const { return m_nDisplayMax; }

    // Undo, redo and the rubber stamp.
    // False, with the box, when the rectangle holds none of the view's
    // samples: the caller then writes nothing, as nothing could be undone.
    bool SaveUndoData(RECT rectAffected);
    void Undo();
    void Redo();
    int GetUndoCount() const { return m_nUndoCount; }
    int GetRedoCount() const { return m_nRedoCount; }
    const CTerrainUndoRecord* GetUndoRecord(int i) const { return m_pUndo[i]; }
    void OpenBitmap();
    void GrabRubberStamp();
    int GetStampWidth() const { return m_nStampWidth; }
    int GetStampHeight() const { return m_nStampHeight; }
    const std::int16_t* GetStampData() const { return m_pStampData.data(); }
    // False when the file could not be written: the error is shown, a spray
    // or brush stroke ends, and buffer and image show the file again.
    bool CommitHeightField();

    // The tools' entry point and shared geometry (TerrainEditorTools.cpp).
    void ModifyHeightField();
    bool GetToolRectangle(RECT* rectAffected, D3DXVECTOR3* vecCenter, D3DXVECTOR2* vecExtent);
    bool GetLineCorners(D3DXVECTOR2 fpCorner[4], float fHalfWidth, float* fAnchorZ);

    // Writing one sample (HeightFieldWrite.cpp). The modes: kModePanel
    // takes the panel's, Arithmetic adds delta, the others set or bound the
    // sample to base + delta. Heights in grid units; results saturate.
    static constexpr int kModePanel = -1;
    static constexpr int kModeArithmetic = 0;
    static constexpr int kModeAbsolute = 1;
    static constexpr int kModeBoolMinus = 2;
    static constexpr int kModeBoolPlus = 3;
    void ModifyHeightSample(int x, int y, float delta, float base, int mode);
    static bool IsInsidePolygon(float x, float y, const D3DXVECTOR2* corners, int count);
    // The profile curve at t (0 the curve's start, 0.5 its peak, 1 its end).
    static float ProfileLookup(float t);
    // The buffer's sample of grid (x, y), which must lie in the view.
    std::int16_t& HeightAt(int x, int y);

    // What the tool operations share (TerrainEditorTools.cpp, the stamp
    // helpers in TerrainEditorStamp.cpp).
    // The common end of a tool operation: commit, cursor, auto smoothing of
    // the (tool, shape) pair, and a frame for the spray and the brush.
    void EndStroke(float depth, float range);
    // Commit and let the cursor follow the new ground; a frame is rendered
    // when asked. False when the commit failed. The Smooth operations end
    // with this (they never smooth again).
    bool CommitStroke(bool bRenderFrame);
    // Shows the sphere refusal and ends a spray or brush stroke when |H| > R.
    bool RefusesSphere(float fHeight, float fRange, const char* pszCaption);
    // Shows the missing-stamp message (ending a stroke) when there is no
    // stamp and none is armed.
    bool LacksStamp(const char* pszCaption);
    // Takes the stamp from the current tool rectangle, as an armed press does;
    // the marker sits at the mouse with the given offset.
    void TakeRubberStamp(D3DXVECTOR2 ptOffset);
    // The clone tools' source: m_rcStampSource moved by half the mouse travel
    // since m_ptStrokeStart, copied into the stamp. False (message shown,
    // stroke ended) when it reaches the view's edge.
    bool CopyCloneSource();
    // Ends any running spray or brush stroke and shows "Tool not implemented".
    void AnswerNotImplemented();
    // A Height or Range that cannot be used: the stroke ends and the box tells why.
    void RefusePanelValue(const char* pszText);
    // The panel's checks before any edit (TerrainToolLimits.cpp): true when
    // the Height or the Range cannot be used, said as RefusePanelValue says.
    bool RefusesPanelValues(float depth, float range);
    // Whether the current shape raises or digs by the Height.
    bool ShapeUsesHeight() const;
    // The largest Range and Height (grid units) the tools take on the open
    // terrain: its larger extent, and the metres a sample holds above the
    // sea in the terrain's cells.
    static float GetMaxRange();
    static float GetMaxHeight();

    // The operations of the (tool, shape) pairs, called by ModifyHeightField
    // with depth (the negated Height) and Range.
    void PointToolBoxShape(float depth, float range);
    void PointToolSphereShape(float depth, float range);
    void PointToolRubberStamp(float depth, float range);
    void PointToolProfileShape(float depth, float range);
    void SprayToolBoxShape(float depth, float range);
    void SprayToolSphereShape(float depth, float range);
    void SprayToolRubberStamp(float depth, float range);
    void SprayToolProfileShape(float depth, float range);
    void LineToolBoxShape(float depth, float range);
    void LineToolSphereShape(float depth, float range);
    void LineToolProfileShape(float depth, float range);
    void RampToolBoxShape(float depth, float range);
    void RampToolSphereShape(float depth, float range);
    void RampToolProfileShape(float depth, float range);
    void RectangleToolBoxShape(float depth, float range);
    void RectangleToolSphereShape(float depth, float range);
    void RectangleToolRubberStamp(float depth, float range);
    void RectangleToolProfileShape(float depth, float range);
    void EllipseToolBoxShape(float depth, float range);
    void EllipseToolSphereShape(float depth, float range);
    void EllipseToolProfileShape(float depth, float range);
    void BrushToolBoxShape(float depth, float range);
    void BrushToolSphereShape(float depth, float range);
    void BrushToolRubberStamp(float depth, float range);
    void BrushToolProfileShape(float depth, float range);
    // The Smooth operations; bSaveUndo is false for auto-smooth passes.
    void PointToolSmoothShape(float depth, float range, bool bSaveUndo);
    void SprayToolSmoothShape(float depth, float range, bool bSaveUndo);
    void LineToolSmoothShape(float depth, float range, bool bSaveUndo);
    void RectangleToolSmoothShape(float depth, float range, bool bSaveUndo);
    void EllipseToolSmoothShape(float depth, float range, bool bSaveUndo);
    // Inside the ellipse inscribed in a drag of that centre and extent; the
    // rim counts as inside.
    static bool IsInsideEllipse(float x, float y, const D3DXVECTOR3& center, const D3DXVECTOR2& extent);

    // Settings remembered between runs.
    void SaveToolSettings();
    void LoadToolSettings();

    // The class-wide profile curve and stroke flags.
    static int GetProfileLength() { return kProfileLength; }
    static void GetProfile(float* pValues, int nCount);
    static void SetProfile(const float* pValues, int nCount);
    static bool IsProfileLoadPending() { return s_bProfileLoadPending; }
    static void SetProfileLoadPending(bool bPending) { s_bProfileLoadPending = bPending; }
    static void SetSprayActive(bool bActive) { s_bSprayActive = bActive; }
    static bool IsSprayActive() { return s_bSprayActive; }
    static void SetBrushActive(bool bActive) { s_bBrushActive = bActive; }
    static bool IsBrushActive() { return s_bBrushActive; }

    // The 3-D cursor and outlines (TerrainEditorCursor.cpp).
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override;
    void Render(IDirect3DDevice9* pDevice) override;
    void UpdateToolPreview(int x, int y, bool bConstrain);
    void UpdateStampMarker(D3DXVECTOR2 ptGrab, bool bAdvance);
    void OnToolChanged();
    const D3DXVECTOR3& GetCursorSize() const { return m_vCursorSize; }
    int GetCursorVertexCount() const { return m_nCursorVertices; }
    int GetCursorIndexCount() const { return m_nCursorIndices; }
    // The vertices the buffers hold now (the box, ellipse and marker walls).
    std::vector<EDITORVERTEX> ReadBoxVertices() const;
    std::vector<EDITORVERTEX> ReadEllipseVertices() const;
    std::vector<EDITORVERTEX> ReadMarkerVertices() const;
    bool IsStampArmed() const { return m_bStampArmed; }
    bool IsStampGrabbed() const { return m_bStampGrabbed; }
    float GetStampMarkerHeight() const { return m_fStampHeight; }

    // Members the tools use directly.
    int m_nTool = kToolPoint;
    int m_nShape = kShapeBox;
    POINT m_ptMouse{0, 0};
    POINT m_ptLastBrush{0, 0};
    POINT m_ptDragStart{0, 0};
    POINT m_ptDragEnd{0, 0};
    POINT m_ptStrokeStart{0, 0};
    bool m_bStrokeStart = true;
    std::vector<std::int16_t> m_pBrushSnapshot;
    RECT m_rcStampSource{0, 0, 0, 0};
    bool m_bStampArmed = false;
    bool m_bStampGrabbed = false;
    D3DXVECTOR2 m_ptStampGrab{0, 0};
    D3DXVECTOR2 m_ptStampOffset{0, 0};
    float m_fStampHeight = 0;

private:
    void CreateWindowAndChildren(HWND hParent);
    void ApplyUndoRecord(const CTerrainUndoRecord& record);
    CTerrainUndoRecord* ReadRecordOf(const CTerrainUndoRecord& like) const;
    bool ExchangeRecord(CTerrainUndoRecord** pFrom, int* pnFrom, CTerrainUndoRecord** pTo, int* pnTo);
    void ClearRedo();
    void ReloadView();
    void PanTo(int x, int y);
    void BrushAlongPath();
    void SetCursorToGround(int x, int y);
    void UpdateCursor();
    int ClampScroll(bool bVertical, int nPosition) const;
    void FillCursor(EDITORVERTEX* pVertices, WORD* pIndices) const;
    static void Upload(IDirect3DVertexBuffer9* pBuffer, const std::vector<EDITORVERTEX>& vertices);
    void ResetWalls();
    // The brush stroke's start height of a view sample, and a move of the
    // sample towards that height plus fMetres, only further in the stroke's
    // direction than it already is.
    std::int16_t BrushStartHeight(int x, int y);
    void BrushTowards(int x, int y, float fMetres, bool bRaise);
    void PreviewLine();
    void PreviewRectangle();
    void PreviewEllipse();
    void DrawPart(IDirect3DDevice9* pDevice, const D3DMATERIAL9& material, bool bCursor);

    static bool s_bSprayActive;
    static bool s_bBrushActive;
    static bool s_bProfileLoadPending;
    static float s_fProfile[20];

    HWND m_hWnd = nullptr;
    HWND m_hWndParent = nullptr;
    CTerrainEditorWindow* m_pWindow = nullptr;
    CTerrainToolPanel* m_pPanel = nullptr;
    const DEMHEADER* m_pDemHeader = nullptr;
    RECT m_rcClient{0, 0, 0, 0};
    RECT m_rcScreenView{0, 0, 0, 0};
    int m_bTrackingMouse = 0;
    int m_bCursorValid = 0;
    int m_bPanning = 0;
    POINT m_ptPanLast{0, 0};
    int m_bDragging = 0;
    int m_bMaxContrast = 1;

    RECT m_rcView{0, 0, 300, 300};
    int m_nViewArea = 90000;
    std::vector<std::int16_t> m_pHeights;
    QImage m_Image;
    std::int16_t m_nDisplayMin = 0;
    std::int16_t m_nDisplayMax = 10000;

    int m_nStampWidth = 0;
    int m_nStampHeight = 0;
    std::vector<std::int16_t> m_pStampData;
    int m_nLastMouseY = 0;
    float m_fStampPulse = 0;
    // Counts commits that failed, so a stroke's tail stops after one.
    int m_nFailedCommits = 0;

    int m_nUndoCount = 0;
    CTerrainUndoRecord* m_pUndo[kUndoDepth] = {};
    int m_nRedoCount = 0;
    CTerrainUndoRecord* m_pRedo[kUndoDepth] = {};

    IDirect3DVertexBuffer9* m_pCursorVB = nullptr;
    IDirect3DIndexBuffer9* m_pCursorIB = nullptr;
    int m_nCursorVertices = 0;
    int m_nCursorIndices = 0;
    IDirect3DVertexBuffer9* m_pBoxVB = nullptr;
    IDirect3DIndexBuffer9* m_pBoxIB = nullptr;
    IDirect3DVertexBuffer9* m_pEllipseVB = nullptr;
    IDirect3DVertexBuffer9* m_pPlaneVB = nullptr;
    IDirect3DIndexBuffer9* m_pPlaneIB = nullptr;
    D3DXVECTOR3 m_vCursorSize{5, 5, 5};
    // What the wall and marker buffers hold, kept to refill them.
    std::vector<EDITORVERTEX> m_boxVertices;
    std::vector<EDITORVERTEX> m_ellipseVertices;
    std::vector<EDITORVERTEX> m_markerVertices;
};
