// The application's construction, its device objects and its final
// clean-up.
#include "app/shell/Talvex.h"

#include "aircraft/DroneAircraft.h"
#include "aircraft/Finder.h"
#include "aircraft/Flight.h"
#include "aircraft/FlightResultsDialog.h"
#include "aircraft/Missile.h"
#include "app/services/EditOptions.h"
#include "app/log/Log.h"
#include "app/services/SaveFailures.h"
#include "app/log/LogWindow.h"
#include "app/archive/MessageArchive.h"
#include "app/script/Scenario.h"
#include "app/audio/MidiPlayer.h"
#include "app/audio/Sound.h"
#include "app/console/ConsoleCommands.h"
#include "editors/MissionPlanner.h"
#include "environment/DustVoxel.h"
#include "environment/Explosion.h"
#include "environment/ExplosionVoxel.h"
#include "environment/Horizon.h"
#include "environment/Shockwave.h"
#include "environment/SkyObject.h"
#include "environment/Light.h"
#include "environment/Lighting.h"
#include "environment/LightingManager.h"
#include "environment/ParticleSystem.h"
#include "environment/ShadowVolume.h"
#include "mission/ComJammingDialog.h"
#include "mission/Mission.h"
#include "platform/math/Random.h"
#include "platform/win/Process.h"
#include "platform/win/Window.h"
#include "routing/ConvoyDialogs.h"
#include "routing/ConvoyManifest.h"
#include "routing/RoutingWindow.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/objects/GameObject.h"
#include "scene/render/ShaderParameters.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshProperties.h"
#include "app/services/RegistrySettings.h"
#include "app/shell/SavedWindowRect.h"
#include "scene/text/Text.h"
#include "simbion/SimbionInterface.h"
#include "speech/SpeechDialogue.h"
#include "terrain/Terrain.h"
#include "vehicles/DirtEffect.h"
#include "vehicles/GateEffect.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/NetworkingDialog.h"
#include "vehicles/Player.h"
#include "vehicles/RaceRosterDialog.h"
#include "vehicles/TireTrack.h"
#include "vehicles/Vehicle.h"
#include "view/CaptureModule.h"
#include "view/Camera.h"
#include "view/Compass.h"
#include "view/CountdownTimer.h"
#include "view/LogoOverlay.h"
#include "view/Speedometer.h"
#include "wheelchair/WheelchairHUD.h"
#include "wheelchair/WheelchairPhysicsDialog.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Indexed by the game mode. The constructor accepts modes 0 to 4 only, so another title needs that
// bound raised too.
constexpr const char* kTitles[] = {"Plemwick", "Brelmora", "Tessivar", "Corvandel", "Zant"};
constexpr const char* kMainWindowSection = "Main Window";
constexpr const char* kChaseCamSection = "Fixed chase cam";
constexpr int kSkyBitmap = 284;
constexpr int kFoggedSkyBitmap = 285;
// Vertex processing that needs vertex shaders of version 1.1 or later.
constexpr DWORD kHardwareOrMixed = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING;
// Direct3D puts 0xFFFE in the high word of a vertex shader version and major and minor in the low
// bytes, so versions compare as plain numbers.
constexpr DWORD kVertexShader11 = 0xFFFE0101;
constexpr DWORD kAlphaReference = 8;
// Walked in step with m_apNamedMeshes up to kNamedMeshCount: names and slots must agree in number
// and order.
constexpr const char* kNamedMeshes[] = {"MaverickMissile", "Brick0", "Brick1"};

// SetRenderState takes a DWORD even for float states and expects the float's bit pattern, not its
// converted value: 1.0f must arrive as 0x3F800000, not as 1.
DWORD FloatBits(float f)
{
    DWORD bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

} // namespace

// The order matters: the log opens first, and the main camera exists before CreateDisplayObjects,
// which reads its field of view without a null test. The back buffer description is handed out by
// address, so it stays tied to this object until the destructor withdraws it.
CTalvex::CTalvex()
{
    InitLog();
    CLogWindow::SetCommandHandler(ExecuteConsoleCommand);
    CGameObject::SetBackBufferDesc(&m_d3dsdBackBuffer);
    new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 0.0f);
    CCamera::LoadFlywheelSettings();
    CDroneAircraft::LoadTurbulenceSettings();
    platform::SRand(unsigned(std::time(nullptr)));
    m_bEditAllowed = CScenario::IsEditAllowed() != 0;
    CMeshProperties::LoadAll();
    CAnimatedMeshProperties::LoadAll();
    CConvoyManifest::LoadAll();
    CreateDisplayObjects();
    LoadEditOptions();
    LoadCommandResources();
    const int mode = CGameObject::GetGameMode();
    // Any other mode leaves the title as it was and keeps the index inside kTitles.
    if (mode >= 0 && mode < 5)
        std::snprintf(m_strWindowTitle, sizeof m_strWindowTitle, "%s", kTitles[mode]);
    ReadWindowRectangle();
    // The program runs on without behaviours when the engine cannot start.
    m_pSimbion = new CSimbionInterface();
    if (m_pSimbion->IsFailed()) {
        delete m_pSimbion;
        m_pSimbion = nullptr;
    }
}

// Works after Cleanup as well as without it: Cleanup nulls the engine and control pointers it
// deletes, and deleting null does nothing.
CTalvex::~CTalvex()
{
    delete m_pSimbion;
    platform::SetKeyMessageFilter(nullptr);
    DestroyMenu(m_hCommandMenu);
    DestroyAcceleratorTable(m_hAccelerators);
    delete m_pUserControls;
    delete m_pSpeechDialogue;
    // Objects outliving the application must not read its freed back buffer.
    if (CGameObject::GetBackBufferDesc() == &m_d3dsdBackBuffer)
        CGameObject::SetBackBufferDesc(nullptr);
}

// The objects are made with new and no pointer is kept here. Each mode gets the common set; mode 0
// adds the finder, mode 4 the wheelchair display and the countdown.
void CTalvex::CreateDisplayObjects()
{
    new CHorizon(CGameObject::IsDistanceFogOn() ? kFoggedSkyBitmap : kSkyBitmap);
    // The sun and the markers stand just inside the fog's end.
    const float skyDistance = 0.9f * CGameObject::GetFogEnd();
    new CSkyObject(CSkyObject::kSun, skyDistance);
    for (int i = 0; i < 4; ++i)
        new CSkyObject(CSkyObject::kMarker, skyDistance);
    new CCompass();
    new CSpeedometer();
    new CLogoOverlay();
    if (CGameObject::GetGameMode() == 0)
        new CFinder(CCamera::GetMainCamera()->GetFieldOfView());
    if (CGameObject::GetGameMode() == 4) {
        new CWheelchairHUD();
        new CCountdownTimer();
    }
}

// Each edge has its own default, so a partly stored rectangle is filled up from the first-start
// one. The mixture may be inside out or off the screen, which is why it is fitted afterwards.
// Negative edges survive the casts: -8 is stored as 0xFFFFFFF8 and read back as -8.
void CTalvex::ReadWindowRectangle()
{
    const RECT firstStart = FirstStartWindowRect();
    RECT& r = m_rcWindowBounds;
    r.left = LONG(ReadRegistryDword(kMainWindowSection, "Left", DWORD(firstStart.left)));
    r.top = LONG(ReadRegistryDword(kMainWindowSection, "Top", DWORD(firstStart.top)));
    r.right = LONG(ReadRegistryDword(kMainWindowSection, "Right", DWORD(firstStart.right)));
    r.bottom = LONG(ReadRegistryDword(kMainWindowSection, "Bottom", DWORD(firstStart.bottom)));
    FitIntoWorkArea(&r);
}

// Nine tenths of the screen from its top left corner, fractions cut off: 1366 by 768 gives 1229 by
// 691.
RECT CTalvex::FirstStartWindowRect() const
{
    return RECT{0, 0, LONG(0.9 * m_nScreenWidth), LONG(0.9 * m_nScreenHeight)};
}

// Leaves the rectangle alone when the work area cannot be had. Otherwise, on a work area of 1920
// by 1040 at the origin, {100, 100, 2100, 900} becomes {0, 100, 1920, 900}: the width of 2000 is
// cut to 1920, which forces the left edge to 0, while the height of 800 fits where it is, provided
// the least size is no larger.
void CTalvex::FitIntoWorkArea(RECT* pRect) const
{
    RECT work{};
    if (platform::GetClientScreenRect(nullptr, &work))
        *pRect = FitSavedWindowRect(*pRect, work, FirstStartWindowRect(), kMinimumWindowSize);
}

// Only hardware and mixed vertex processing depend on the card's own shader version. With software
// processing a card that reports version 0 still passes. The format plays no part in the decision.
HRESULT CTalvex::CheckDeviceCaps(D3DCAPS9* pCaps, DWORD dwBehavior, D3DFORMAT)
{
    if ((dwBehavior & kHardwareOrMixed) && pCaps->VertexShaderVersion < kVertexShader11)
        return E_FAIL;
    return S_OK;
}

HRESULT CTalvex::InitDeviceObjects()
{
    CGameObject::InitAllDeviceObjects(m_pd3dDevice);
    return S_OK;
}

// Counterpart of InvalidateDeviceObjects: what a class creates here has to be released there,
// because Direct3D 9 refuses to reset a device while resources in the default pool remain.
HRESULT CTalvex::RestoreDeviceObjects()
{
    CGameObject::RestoreAllDeviceObjects(m_pd3dDevice);
    CText::RestoreStaticDeviceObjcts(m_pd3dDevice);
    HoldNamedMeshes();
    CParticleSystem::RestoreStaticDeviceObjects(m_pd3dDevice);
    CDustVoxel::RestoreStaticDeviceObjects(m_pd3dDevice);
    CExplosionVoxel::RestoreStaticDeviceObjects(m_pd3dDevice);
    CShockwave::RestoreStaticDeviceObjects(m_pd3dDevice);
    CEllipsoid::RestoreStaticDeviceObjects(m_pd3dDevice);
    CLight::RestoreStaticDeviceObjects(m_pd3dDevice);
    CCamera::RestoreStaticDeviceObjects(m_pd3dDevice);
    CGateEffect::RestoreStaticDeviceObjects(m_pd3dDevice);
    CTireTrack::RestoreStaticDeviceObjects(m_pd3dDevice);
    CDirtEffect::RestoreStaticDeviceObjects(m_pd3dDevice);
    CMissile::RestoreStaticDeviceObjects(m_pd3dDevice);
    // There may be no current camera; then no matrices are refreshed here.
    if (CCamera* camera = CCamera::GetCurrentCamera()) {
        camera->UpdateProjectionMatrix();
        camera->UpdateViewMatrix();
    }
    // A reset puts render, stage and sampler states back to their defaults, so they are set anew
    // on every restore.
    SetFixedDeviceState();
    ApplyDirectionalLight();
    ApplyAmbientLight();
    LogShaderVersions();
    return S_OK;
}

// Shared by InvalidateDeviceObjects and DeleteDeviceObjects, so both release the same effects. An
// effect class added to RestoreDeviceObjects needs its release here.
void CTalvex::ReleaseEffectDeviceObjects()
{
    CDustVoxel::InvalidateStaticDeviceObjects();
    CExplosionVoxel::InvalidateStaticDeviceObjects();
    CShockwave::InvalidateStaticDeviceObjects();
    CGateEffect::InvalidateStaticDeviceObjects();
    CTireTrack::InvalidateStaticDeviceObjects();
    CDirtEffect::InvalidateStaticDeviceObjects();
    CMissile::ReleaseStaticDeviceObjects();
}

void CTalvex::SetFixedDeviceState()
{
    IDirect3DDevice9* d = m_pd3dDevice;
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    d->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Where alpha testing is switched on, pixels with an alpha below 8 of 255 are dropped; this
    // function sets the threshold and comparison but does not switch the test on.
    d->SetRenderState(D3DRS_ALPHAREF, kAlphaReference);
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    d->SetRenderState(D3DRS_FOGENABLE, CGameObject::IsDistanceFogOn() ? TRUE : FALSE);
    d->SetRenderState(D3DRS_FOGCOLOR, CTerrain::GetFogColor());
    d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    // The fog distances are float states, hence the bit patterns. Linear fog starts at the first
    // and is complete at the second.
    d->SetRenderState(D3DRS_FOGSTART, FloatBits(CGameObject::GetFogStart()));
    d->SetRenderState(D3DRS_FOGEND, FloatBits(CGameObject::GetFogEnd()));
    // Each of the four stages multiplies its texture with the result of the stage before; in stage
    // 0 the current colour is the vertex's diffuse colour.
    for (DWORD stage = 0; stage < 4; ++stage) {
        d->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
        d->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        d->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        d->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        d->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        d->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    }
    // Without shaders the fixed-function pipeline runs, which is what the stage states above
    // configure.
    d->SetVertexShader(nullptr);
    d->SetPixelShader(nullptr);
}

// Takes one reference for each named mesh. A slot already filled is skipped, so repeated restores
// do not pile up references. A name without a record is logged and its slot stays null, to be
// tried again at the next restore; users of the array must allow for null.
void CTalvex::HoldNamedMeshes()
{
    for (int i = 0; i < kNamedMeshCount; ++i) {
        if (m_apNamedMeshes[i])
            continue;
        if (CMeshProperties* record = CMeshProperties::GetByMeshName(kNamedMeshes[i])) {
            m_apNamedMeshes[i] = CMesh::Acquire(record);
            continue;
        }
        // The longest name has 15 characters and makes a line of 62, so 80 is enough; snprintf
        // would cut a longer one.
        char line[80];
        std::snprintf(line, sizeof line, "FAILURE: CMeshProperties::GetByMeshName ( \"%s\" ) ", kNamedMeshes[i]);
        LogPrint(line, false);
    }
}

// Nulling each slot lets HoldNamedMeshes acquire it again and makes a second call harmless, as
// when DeleteDeviceObjects follows InvalidateDeviceObjects.
void CTalvex::ReleaseNamedMeshes()
{
    for (CMesh*& mesh : m_apNamedMeshes) {
        if (mesh)
            mesh->Release();
        mesh = nullptr;
    }
}

HRESULT CTalvex::InvalidateDeviceObjects()
{
    CGameObject::InvalidateAllDeviceObjects();
    CEllipsoid::InvalidateStaticDeviceObjects();
    CText::InvalidateStaticDeviceObjects();
    CMesh::InvalidateStaticDeviceObjects();
    CLight::InvalidateStaticDeviceObjects();
    CCamera::InvalidateStaticDeviceObjects();
    CParticleSystem::InvalidateStaticDeviceObjects();
    CShadowVolume::InvalidateStaticDeviceObjects();
    ReleaseEffectDeviceObjects();
    ReleaseNamedMeshes();
    return S_OK;
}

// Differs from InvalidateDeviceObjects only in the CGameObject and CMesh calls, which delete
// instead of invalidate. The other releases are repeated, so it does not rely on an invalidate
// having come first.
HRESULT CTalvex::DeleteDeviceObjects()
{
    CGameObject::DeleteAllDeviceObjects();
    CEllipsoid::InvalidateStaticDeviceObjects();
    CText::InvalidateStaticDeviceObjects();
    CMesh::DeleteStaticDeviceObjects();
    CLight::InvalidateStaticDeviceObjects();
    CCamera::InvalidateStaticDeviceObjects();
    CParticleSystem::InvalidateStaticDeviceObjects();
    CShadowVolume::InvalidateStaticDeviceObjects();
    ReleaseEffectDeviceObjects();
    ReleaseNamedMeshes();
    return S_OK;
}

// Takes the program down in order of dependence: settings are read from live objects first, then
// dialogs close, then the scene goes, and sound and the records follow. A new step belongs after
// everything that still uses what it destroys.
HRESULT CTalvex::Cleanup()
{
    // What fails to be saved from here on is told in one box at the end.
    BeginGatheringFailedSaves();
    // First: the engine may still call back into what follows.
    delete m_pSimbion;
    m_pSimbion = nullptr;
    // Must come before CCamera::DeleteAll, since the chase matrix and distance are read from the
    // main camera.
    SaveSettings();
    CCamera::SaveFlywheelSettings();
    CDroneAircraft::SaveTurbulenceSettings();
    CComJammingDialog::Close();
    CCamera::DeleteAll();
    CScenario::Destroy();
    CMissionPlanner::Destroy();
    // The dialogs first: the routing window may own the manifest editor.
    CloseConvoyDialogs();
    CloseRoutingWindow();
    CCaptureModule::SaveSettings();
    CMeshPropertiesDialog::Close();
    CWheelchairPhysicsDialog::Close();
    CloseLightingManager();
    CMessageArchive::Close();
    // Before the scene goes: the clients are told while their players exist.
    CloseRaceRosterDialog();
    CNetworkingDialog::Close();
    ShutdownNetworking();
    DeleteScene();
    CFlightResultsDialog::Shutdown();
    CPlayer::DeleteAll();
    CSound::DeleteAll();
    CMidiPlayer::DeleteAll();
    CMidiPlayer::ShutdownDirectMusic();
    CSound::ShutdownDirectSound();
    CCaptureModule::Shutdown();
    // Each manifest and each record writes its file back; the manifests
    // name their records.
    CConvoyManifest::DeleteAll();
    CMeshProperties::DeleteAll();
    CAnimatedMeshProperties::DeleteAll();
    ShutdownLog();
    // The control settings are written when the input devices go.
    delete m_pUserControls;
    // The destructor deletes this pointer too.
    m_pUserControls = nullptr;
    // The settings written above, so that a failure joins the others.
    FlushGatheredSettings();
    EndGatheringFailedSaves();
    // ES_CONTINUOUS on its own withdraws this thread's earlier continuous requests to keep the
    // system or display awake.
    SetThreadExecutionState(ES_CONTINUOUS);
    return S_OK;
}

void CTalvex::SaveSettings()
{
    SaveEditOptions();
    RECT bounds{};
    // When the window's rectangle cannot be had, the stored edges stay as they are instead of
    // being replaced by zeros.
    if (GetWindowRect(m_hWnd, &bounds)) {
        // Fitted on saving as well as on reading, because the work area may differ at the next
        // start.
        FitIntoWorkArea(&bounds);
        WriteRegistryDword(kMainWindowSection, "Left", DWORD(bounds.left));
        WriteRegistryDword(kMainWindowSection, "Top", DWORD(bounds.top));
        WriteRegistryDword(kMainWindowSection, "Right", DWORD(bounds.right));
        WriteRegistryDword(kMainWindowSection, "Bottom", DWORD(bounds.bottom));
    }
    // Without a main camera the last stored chase view is kept.
    if (CCamera* camera = CCamera::GetMainCamera()) {
        char text[kMatrixTextSize];
        MatrixToString(camera->GetChaseMatrix(), text);
        WriteRegistryString(kChaseCamSection, "Matrix", text);
        WriteRegistryFloat(kChaseCamSection, "Distance", camera->GetChaseDistance());
    }
}

void CTalvex::DeleteScene()
{
    // Flights hold their missions in use and vehicles their race courses,
    // so both go before the missions.
    CFlight::DeleteAll();
    CFlight::CloseFlightManager();
    CVehicle::DeleteAll();
    CMission::DeleteAll(-1);
    // An explosion owns its flash light.
    CExplosion::DeleteAll();
    // Last, for the objects still left. Run earlier, it could delete objects that the flights and
    // explosions above own.
    CGameObject::DeleteAll();
}
