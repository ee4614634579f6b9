// The schema's life: creation from the scene's extent, the background of
// map icons, its window and where it lies, the settings kept in the
// registry and the single instance.
#include "editors/SceneSchema.h"

#include "aircraft/Snapshot.h"
#include "app/services/RegistrySettings.h"
#include "app/services/Timer.h"
#include "editors/SchemaWindow.h"
#include "platform/win/CursorShape.h"
#include "platform/win/DialogProc.h"
#include "platform/win/Window.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "view/ScreenRecords.h"

#include <QPainter>

#include <algorithm>
#include <cfloat>

namespace {

// The constructor reads both values from this section and the destructor writes them back, so a
// changed name leaves the stored choice behind and the default applies.
const char kSchemaSection[] = "Scene schema";
const char kFootprintsValue[] = "Show snapshot footprints";
const char kRolloverValue[] = "Show rollover names";
// The longer side of the schema texture.
constexpr int kTextureSide = 1024;

} // namespace

CSceneSchema* CSceneSchema::s_pInstance = nullptr;
bool CSceneSchema::s_bShowSnapshotFootprints = true;
bool CSceneSchema::s_bShowRolloverNames = false;

void CSceneSchema::Create(HWND hParent)
{
    CTimer::StopMaster();
    if (!s_pInstance) {
        // The constructor enters itself in s_pInstance once the extent is known. A pointer that
        // still differs afterwards therefore means that construction stopped early and the object
        // must be deleted here.
        auto* pSchema = new CSceneSchema(hParent);
        // An empty scene has nothing to show.
        if (s_pInstance != pSchema)
            delete pSchema;
    }
    CTimer::StartMaster();
}

void CSceneSchema::Destroy()
{
    // The destructor clears s_pInstance itself, and with no schema open this deletes null, which
    // does nothing.
    delete s_pInstance;
}

CSceneSchema::CSceneSchema(HWND hParent) : CGameObject(0xFFFFFFFF), m_hParent(hParent)
{
    // Both flags are static, so menus and drawing can read them without an instance. They are
    // loaded before the extent is tested.
    s_bShowSnapshotFootprints = ReadRegistryFlag(kSchemaSection, kFootprintsValue, true);
    s_bShowRolloverNames = ReadRegistryFlag(kSchemaSection, kRolloverValue, false);
    if (!ComputeExtent())
        return;
    // Order matters from here: the background needs the texture size from ComputeExtent, and the
    // window must exist before RestoreDeviceObjects, which places it.
    s_pInstance = this;
    PaintBackground();
    CreateSchemaWindow();
    const FRECT overhead{m_Full.left, m_Full.top, m_Full.right, m_Full.bottom};
    CCamera::FlyToOverheadView(&overhead);
    // DrawSchema divides the time since this moment by the duration. FLT_MIN keeps that division
    // defined when the camera reports zero, and the negated test below also catches NaN.
    m_fCreationTime = GetTime();
    if (const CCamera* camera = CCamera::GetMainCamera())
        m_fTransitionDuration = camera->GetTransitionDuration();
    // A transition of no length is over at once.
    if (!(m_fTransitionDuration > 0.0f))
        m_fTransitionDuration = FLT_MIN;
    CSnapshot::HighlightNearestFootprint(D3DXVECTOR2(FLT_MAX, FLT_MAX));
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

CSceneSchema::~CSceneSchema()
{
    // A schema that never became the instance skips this and leaves the registry as it was.
    if (s_pInstance == this) {
        s_pInstance = nullptr;
        WriteRegistryDword(kSchemaSection, kFootprintsValue, s_bShowSnapshotFootprints ? 1 : 0);
        WriteRegistryDword(kSchemaSection, kRolloverValue, s_bShowRolloverNames ? 1 : 0);
    }
    if (m_bCaptured)
        ReleaseCapture();
    if (m_pWindow) {
        // The widget outlives the schema until Qt runs the deferred deletion, so its procedure is
        // removed and it is detached before this object goes.
        platform::SetDialogProc(m_hWnd, nullptr);
        m_pWindow->Detach();
        m_pWindow->hide();
        // The window may be handling the very click that closes the schema.
        m_pWindow->deleteLater();
    }
    if (m_hLastMenu)
        DestroyMenu(m_hLastMenu);
    DeleteDeviceObjects();
}

bool CSceneSchema::ComputeExtent()
{
    float minX, maxX, minY, maxY;
    if (!GetSceneExtent(&minX, &maxX, &minY, &maxY))
        return false;
    // The margin is a twentieth of the shorter side: a scene of 2000 by 1000 gets 50 on each edge
    // and becomes 2100 by 1100. If either side is zero the margin is zero too, and the test below
    // rejects the scene.
    const float margin = 0.05f * std::min(maxX - minX, maxY - minY);
    m_Full = {minX - margin, maxX + margin, minY - margin, maxY + margin};
    m_View = m_Full;
    // Here top is the smaller y. The heights go round by way of the left edge, an order
    // RestoreObliqueQuad relies on.
    m_CornerHeights[0] = CTerrain::GetElevation(m_Full.left, m_Full.top);
    m_CornerHeights[1] = CTerrain::GetElevation(m_Full.left, m_Full.bottom);
    m_CornerHeights[2] = CTerrain::GetElevation(m_Full.right, m_Full.bottom);
    m_CornerHeights[3] = CTerrain::GetElevation(m_Full.right, m_Full.top);
    // A scene of one point has no shape to show.
    if (!(m_Full.Width() > 0.0f) || !(m_Full.Height() > 0.0f))
        return false;
    // The longer side gets 1024 texels and the other follows the aspect: 2100 by 1100 gives 1024
    // by 536. The lower bound of 1 keeps a very thin scene from asking for a texture of no height
    // or width.
    const float aspect = m_Full.Width() / m_Full.Height();
    if (aspect >= 1.0f) {
        m_nTextureWidth = kTextureSide;
        m_nTextureHeight = std::max(1, int(float(kTextureSide) / aspect));
    } else {
        m_nTextureHeight = kTextureSide;
        m_nTextureWidth = std::max(1, int(float(kTextureSide) * aspect));
    }
    return true;
}

void CSceneSchema::PaintBackground()
{
    m_Background = QImage(m_nTextureWidth, m_nTextureHeight, QImage::Format_RGB32);
    QPainter painter(&m_Background);
    const int size[2] = {m_nTextureWidth, m_nTextureHeight};
    const float view[4] = {m_Full.left, m_Full.top, m_Full.right, m_Full.bottom};
    DrawAllOnMap(&painter, size, view);
}

void CSceneSchema::CreateSchemaWindow()
{
    QWidget* parent = platform::WidgetFromHandle(m_hParent);
    if (!parent)
        return;
    m_pWindow = new CSchemaWindow(this, parent);
    // The real rectangle depends on the back buffer, so the window waits hidden until
    // RestoreOnScreenQuads places it.
    m_pWindow->setGeometry(0, 0, 1, 1);
    m_pWindow->hide();
    m_hWnd = platform::HandleFromWidget(m_pWindow);
    platform::SetDialogProc(m_hWnd, StaticWindowProc);
}

void CSceneSchema::OnWindowDestroyed()
{
    // Forgetting the widget here keeps the destructor from touching one that its parent has
    // already deleted.
    m_pWindow = nullptr;
    m_hWnd = nullptr;
}

// isHidden() tells whether the window itself was hidden, whatever the state of its parent;
// isVisible() would also turn false with a hidden parent.
bool CSceneSchema::IsWindowShown() const { return m_pWindow && !m_pWindow->isHidden(); }

void CSceneSchema::PlaceWindow(bool bShow)
{
    if (!m_pWindow)
        return;
    const RECT& rc = m_bMaximized ? m_rcFull : m_rcCorner;
    m_pWindow->setGeometry(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    if (bShow) {
        m_pWindow->show();
        m_pWindow->raise();
    }
}

void CSceneSchema::ShowSchemaWindow(bool bShow)
{
    // DrawSchema calls this on every draw outside the transition, so an unchanged state must
    // return before the window is placed and raised again.
    if (!m_pWindow || IsWindowShown() == bShow)
        return;
    if (bShow) {
        PlaceWindow(true);
        return;
    }
    // DrawSchema takes this flag to mean that the mouse is over the window, so it must not survive
    // the hiding.
    m_bTrackingLeave = false;
    m_pWindow->hide();
    ClearRollover();
}

bool CSceneSchema::GetScreenRect(RECT* pRect) const
{
    if (pRect) {
        const QWidget* parent = platform::WidgetFromHandle(m_hParent);
        const QPoint origin = parent ? parent->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
        *pRect = {origin.x() + m_rcFull.left, origin.y() + m_rcFull.top, origin.x() + m_rcFull.right,
                  origin.y() + m_rcFull.bottom};
    }
    return m_bMaximized;
}

void CSceneSchema::SetMaximized(bool bMaximized)
{
    if (m_bMaximized == bMaximized)
        return;
    m_bTrackingLeave = false;
    // The flag changes first because PlaceWindow picks its rectangle by it.
    m_bMaximized = bMaximized;
    PlaceWindow(true);
    // The rollover text is positioned from the full rectangle and would land in the wrong place
    // over the corner map.
    if (!bMaximized)
        ClearRollover();
}

void CSceneSchema::ClearRollover()
{
    // An empty string is what DrawSchema tests to leave the name out.
    m_szRollover[0] = '\0';
    m_pRolloverObject = nullptr;
}
