// Every track bar of the program, in the window the program opens it in,
// takes the keyboard and the wheel as the platform's trackbar does: Page Up,
// Up and Left lower its position (the thumb goes up on a vertical bar, left
// on a horizontal one) and Page Down, Down and Right raise it, by the page
// and line sizes its window gives it; Home and End take it to its lowest and
// highest position; a turn of the wheel is a line step, whatever modifier
// is held. Each move reaches the bar's owner with its own scroll code, and
// the value the bar edits changes exactly when its window's handler acts on
// that code: most act on page steps and the thumb only, a few on every
// code, and the pop-up slider of the terrain editor sends nothing for Home
// and End. A key whose code the handler ignores leaves the thumb where it
// stood, with the value the handler kept.
//
// One row per bar, grouped by the window that holds it; each window's rows
// must name every trackbar it opens with.
#include "TalvexFixture.h"

#include "aircraft/AircraftInfoDialog.h"
#include "aircraft/AutonomyOptionsDialog.h"
#include "aircraft/AutonomyProfile.h"
#include "aircraft/AutonomyWizard.h"
#include "aircraft/CASLaunchDialog.h"
#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "aircraft/MissilePhysics.h"
#include "aircraft/MissilePhysicsDialog.h"
#include "aircraft/TurbulencePage.h"
#include "app/archive/ArchiveProbe.h"
#include "app/archive/MessageArchive.h"
#include "app/archive/PlayControls.h"
#include "app/audio/Sound.h"
#include "app/audio/SoundDialog.h"
#include "app/controls/PopupSlider.h"
#include "app/controls/RolloverButton.h"
#include "app/input/ControlsDialog.h"
#include "app/input/UserControls.h"
#include "app/script/ScriptWindow.h"
#include "app/services/MessageService.h"
#include "app/shell/CommandIds.h"
#include "app/shell/gui/DialogOpeners.h"
#include "editors/MissionPlanner.h"
#include "editors/ProfileCurveDialog.h"
#include "editors/TerrainEditor.h"
#include "editors/TerrainToolPanel.h"
#include "environment/Light.h"
#include "environment/Lighting.h"
#include "environment/LightingLayersPage.h"
#include "environment/LightingLightPage.h"
#include "environment/LightingManager.h"
#include "environment/LightingUniversalPage.h"
#include "environment/ParticleSystem.h"
#include "environment/ParticleSystemDialog.h"
#include "environment/Tree.h"
#include "environment/TreeDialog.h"
#include "app/shell/gui/BoxVehicle.h"
#include "mission/ComJammingDialog.h"
#include "mission/Mission.h"
#include "mission/MissionPreviewDialog.h"
#include "mission/MissionPropertiesDialog.h"
#include "mission/PhotoOp.h"
#include "mission/PhotoOpDialog.h"
#include "mission/RFSource.h"
#include "mission/RFSourceDialog.h"
#include "mission/UavWaypointPage.h"
#include "mission/Waypoint.h"
#include "platform/math/Pi.h"
#include "platform/win/Trackbar.h"
#include "routing/ManifestEditor.h"
#include "routing/RoadsideBomb.h"
#include "routing/RoadsideBombDialog.h"
#include "scene/animated/AnimatedMeshFolder.h"
#include "scene/animated/GenericAnimatedMesh.h"
#include "scene/animateddialogs/AnimatedMeshMeshPage.h"
#include "scene/animateddialogs/AnimatedMeshPropertiesDialog.h"
#include "scene/animateddialogs/GenericAnimatedMeshInstancePage.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/meshes/DrivingDynamics.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/ModelsFolder.h"
#include "terrain/QuadtreeDialog.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainLayerProfile.h"
#include "vehicles/DrivingDynamicsDialog.h"
#include "vehicles/MudShaderDialog.h"
#include "vehicles/TireTrack.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"
#include "view/FlywheelDialog.h"
#include "wheelchair/WheelchairPhysics.h"
#include "wheelchair/WheelchairPhysicsDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace trackbarkeys {

using testsupport::TalvexFixture;

// The codes a handler acts on, a bit each.
constexpr unsigned Bit(int nCode) { return 1u << nCode; }
// Bit turns a scroll code into a flag, so a row can say with one number which codes its handler
// acts on. Work tests just the flags of the codes in kSteps; the two thumb flags matter through
// DragTo, which needs the handler to follow a drag before the steps begin.
constexpr unsigned kPageAndThumb = Bit(TB_PAGEUP) | Bit(TB_PAGEDOWN) | Bit(TB_THUMBPOSITION) | Bit(TB_THUMBTRACK);
// The quadtree's bars: a drag shows its label only, the release applies.
constexpr unsigned kPageAndRelease = Bit(TB_PAGEUP) | Bit(TB_PAGEDOWN) | Bit(TB_THUMBPOSITION);
// Bits 0 to 8 are set, which covers the trackbar codes from TB_LINEUP to TB_ENDTRACK.
constexpr unsigned kEveryCode = 0x1FF;
// A size the bar's window does not set: the platform's own (line size 1, a
// page of a fifth of the range).
constexpr int kOwn = -1;

// The numbers handed to Make as the mode the application starts in. A row built by Opened takes
// its mode from the dialog table instead.
constexpr int kPlemwick = 0, kBrelmora = 1;

// One bar and what is expected of it. The finder and the getter are functions because the widget
// and the edited object exist only while the window is open; both are called afresh at each use,
// so they must not keep a pointer from an earlier call.
struct Bar {
    std::string name;
    // A null result ends the test with "not found" before any key is sent.
    std::function<QSlider*()> find;
    // The positions an arrow key moves the bar, or one line of a wheel turn. With 0 the arrows and
    // the wheel leave the thumb where it is, even when the handler acts on the code.
    int line;
    // The positions Page Up and Page Down move the bar, or kOwn for a fifth of the range, which
    // Work computes from the live bar.
    int page;
    // Flags made with Bit. A step whose flag is missing must leave both the thumb and the value as
    // they were.
    unsigned acts;
    // What the bar's handler sets, read back.
    std::function<double()> value;
    // Kept disabled in this window: no key reaches it.
    bool enabled = true;
};

// What a window needs beside the application: folders of models it reads,
// and the objects it edits.
struct Scene {
    // The folders must outlast the objects and records made from them, so the fixture holds them
    // and TearDown drops them last. A window that needs no models leaves both null.
    std::unique_ptr<scenetest::ModelsFolder> models;
    std::unique_ptr<scenetest::AnimatedMeshFolder> animated;
};

// The parameter of one test. These are built while the tests are being registered, before an
// application exists, so building one may do no more than store functions and text; whatever
// touches the program belongs inside open, close or bars.
struct TrackbarWindow {
    std::string name;
    int mode;
    // Runs once Make has returned, so a terrain and a main window are there to use. Folders it
    // creates go into the Scene, which outlives the window.
    std::function<void(CTalvex&, Scene&)> open;
    // TearDown calls this without a check, also after a test that failed halfway, so it must hold
    // a function and must cope with a window that did not open fully.
    std::function<void()> close;
    // Called after open, so the list may depend on what the open window holds.
    std::function<std::vector<Bar>()> bars;
    // The scenario's script, for the script window.
    std::string script = {};
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// TrackbarWindow. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const TrackbarWindow& window, std::ostream* out) { *out << window.name; }

// Where the helpers below find things.

QSlider* In(QWidget* pScope, const QString& name) { return pScope ? pScope->findChild<QSlider*>(name) : nullptr; }
// The controls carry their numeric id as object name, so id 1031 is looked up as "1031". The same
// id occurs on several pages of one dialog, and findChild searches all descendants, so the scope
// has to be the page and not the dialog.
QSlider* In(QWidget* pScope, int nId) { return In(pScope, QString::number(nId)); }
// A null handle gives a null widget, which In passes on as a null slider; a closed window then
// shows up as a bar not found instead of a crash.
QWidget* Widget(HWND hWnd) { return hWnd ? platform::WidgetFromHandle(hWnd) : nullptr; }

// The opening of that name in the table of every dialog of the program.
dialogopening::DialogCase Opening(const char* pszName)
{
    // The list holds pointers to the two tables, so neither is copied. The command dialogs are
    // searched first, and the first entry of that name wins.
    for (const auto* list : {&dialogopening::DialogsOfCommands(), &dialogopening::DialogsOfSceneObjects()})
        for (const dialogopening::DialogCase& c : *list)
            if (std::string(c.name) == pszName)
                return c;
    // ASSERT_ macros return without a value and cannot be used in a function that returns one,
    // hence ADD_FAILURE followed by an ordinary return.
    ADD_FAILURE() << "no opening named " << pszName;
    // An opening that does nothing gives the caller something it can call; its close stays empty,
    // which Opened allows for.
    return {pszName, kBrelmora, [](CTalvex&) {}};
}

// A window the dialog table opens, with its bars.
TrackbarWindow Opened(const std::string& name, const char* pszOpening, std::function<std::vector<Bar>()> bars)
{
    // The functions are copied out of the local case because the lambdas below run long after this
    // call has returned. The table's open takes the application alone, so it is wrapped to accept
    // the Scene it does not need.
    const dialogopening::DialogCase c = Opening(pszOpening);
    auto open = c.open;
    auto close = c.close;
    return {name, c.mode, [open](CTalvex& app, Scene&) { open(app); },
            [close] {
                // An opening may have no close of its own. Calling an empty std::function throws,
                // and TearDown calls the window's close unconditionally, so the test for it sits
                // here.
                if (close)
                    close();
            },
            std::move(bars)};
}

// A grey box "Box.x" in the models folder of the test, and its record.
CMeshProperties* BoxRecord(Scene& scene, int nClass)
{
    // The folder is stored in the Scene so that it is still there when TearDown deletes the
    // records; a local one would vanish with this call.
    scene.models = std::make_unique<scenetest::ModelsFolder>();
    scene.models->Write("Box.x", shelltest::BoxModelText());
    auto* record = new CMeshProperties("Box.x");
    // The class is set before the record is returned, so an object built from it sees the right
    // class from the start: 6 for the mesh object, OBJTYPE_VEHICLE for the two vehicle windows.
    // The record is not deleted here; TearDown calls CMeshProperties::DeleteAll.
    record->SetClass(nClass);
    return record;
}

// The height comes from the current terrain, so this may be called only after Make has loaded one,
// which is the case inside an open function.
D3DXMATRIX OnTheGround(float x, float y)
{
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, x, y, CTerrain::GetElevation(x, y));
    return world;
}

// The windows and their bars.

TrackbarWindow SoundControl()
{
    // Line size 0 and page size 100: the arrows and the wheel have no effect on the thumb, while
    // Page Up and Page Down move it by 100 positions, clamped to its range.
    return Opened("Sound control", "SoundControl", [] {
        return std::vector<Bar>{{"Master volume", [] { return static_cast<QSlider*>(CSoundDialog::GetSlider()); }, 0,
                                 100, kPageAndThumb, [] { return double(CSound::GetMasterVolume()); }}};
    });
}

// No force-feedback joystick: the gain slider stays disabled.
TrackbarWindow ConfigureControls()
{
    return Opened("Configure controls", "ConfigureControls", [] {
        // The settings are fetched at each read, so the getters follow whatever object is current
        // after the dialog has opened.
        auto settings = [] { return CUserControls::GetUserControls()->GetSettings(); };
        // Makes a finder for one control id. The id is captured by value and the dialog is looked
        // up when the finder runs, since it does not exist when the row is written.
        auto bar = [](int nId) { return [nId] { return In(Widget(CControlsDialog::GetDialog()), nId); }; };
        return std::vector<Bar>{
            {"Envelope attack", bar(1031), 0, 1, kEveryCode,
             [settings] { return double(settings()->m_fEnvelopeAttackTime); }},
            {"Envelope decay", bar(1032), 0, 1, kEveryCode,
             [settings] { return double(settings()->m_fEnvelopeDecayTime); }},
            {"Force feedback gain", bar(1370), 0, 1, kEveryCode,
             [settings] { return double(settings()->m_fForceFeedbackGain); }, false},
        };
    });
}

// A click on a transport button of the message archive, as the mouse gives it.
void PressTransport(CPlayControls::Button button)
{
    // The events go straight to the button's widget with sendEvent, so the button has handled
    // press and release by the time this returns; the archive's open relies on that to run its
    // clicks in order.
    QWidget* window = Widget(CPlayControls::GetButton(button)->GetHwnd());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const QPointF at(5, 5);
        // Qt reports in the last but one argument the buttons still down after the event. For a
        // release that no longer includes the left button, so it is NoButton there, while the
        // button that caused the event is the left one both times.
        QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }
}

// The position slider of the message archive, playing back a
// record of three values.
TrackbarWindow MessageArchive()
{
    // Static because open, close and the bar list are separate functions that share them, and the
    // window description is copied around as a test parameter. Close sets them back to null.
    static ArchiveProbe* s_pProbe = nullptr;
    static testsupport::TempFolder* s_pFolder = nullptr;
    TrackbarWindow window{"Message archive", kBrelmora,
                          [](CTalvex& app, Scene&) {
                              // The recording is written into a folder of its own, which close
                              // deletes after the archive has let go of it.
                              s_pFolder = new testsupport::TempFolder;
                              s_pProbe = new ArchiveProbe;
                              CMessageArchive::OpenPlayControls(app.GetHwnd());
                              const std::string path = s_pFolder->File("run.evt");
                              // The path is entered before Record is pressed, so the recording
                              // goes to the temporary folder.
                              CPlayControls::GetFileField()->setText(QString::fromStdString(path));
                              // The time line of the recording: it starts at time 1 with the value
                              // 10, ticks at 2 with 20 and at 3 with 30, and stops at 4. The value
                              // and the time are both set before each Tick, as the tick works with
                              // what it finds then.
                              ArchiveProbe::SetTime(1, 0);
                              s_pProbe->value = 10;
                              PressTransport(CPlayControls::kRecordButton);
                              for (float t : {2.0f, 3.0f}) {
                                  s_pProbe->value = t * 10;
                                  ArchiveProbe::SetTime(t, 1);
                                  CMessageArchive::Tick();
                              }
                              ArchiveProbe::SetTime(4, 1);
                              PressTransport(CPlayControls::kStopButton);
                              // Play followed at once by Pause puts the archive into playback
                              // without letting it run, so that during the test the playback time
                              // changes through the slider alone.
                              PressTransport(CPlayControls::kPlayButton);
                              PressTransport(CPlayControls::kPauseButton);
                          },
                          [] {
                              // The controls go first and their deferred deletion is carried out
                              // here, since no event loop may run before the next line. Then the
                              // archive is closed, and only after that are the probe and the
                              // folder it worked with deleted.
                              CPlayControls::Close();
                              QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                              CMessageArchive::Close();
                              delete s_pProbe;
                              s_pProbe = nullptr;
                              // The probe's time is static and would otherwise carry over into the
                              // next test of the process.
                              ArchiveProbe::SetTime(0, 0);
                              delete s_pFolder;
                              s_pFolder = nullptr;
                          },
                          [] {
                              return std::vector<Bar>{{"Position",
                                                       [] { return static_cast<QSlider*>(CPlayControls::GetSlider()); },
                                                       0, kOwn, kPageAndThumb,
                                                       [] { return double(CMessageArchive::GetPlaybackTime()); }}};
                          }};
    return window;
}

// The script window over a script of one threat cloud.
TrackbarWindow ScriptWindow()
{
    TrackbarWindow window{"Scrub forward", kBrelmora,
                          [](CTalvex&, Scene&) {
                              // The window's remembered place is dropped first, so it opens the
                              // same way whatever an earlier test did with it.
                              CScenario::ForgetScriptWindowPlace();
                              CScenario::OpenScriptWindow();
                              // A running script would advance the script time by itself, and Work
                              // would take that for a change made by a key. The call is a toggle,
                              // hence the check before it.
                              if (CScenario::IsScriptRunning())
                                  CScenario::ToggleScriptRunning();
                          },
                          [] { CScenario::CloseScriptWindow(); },
                          [] {
                              return std::vector<Bar>{{"Script time",
                                                       [] {
                                                           // The window may be missing; the null then comes out
                                                           // as "not found" in the test.
                                                           CScriptWindow* w = CScenario::GetScriptWindow();
                                                           return w ? static_cast<QSlider*>(w->GetTrackbar()) : nullptr;
                                                       },
                                                       0, 1, kPageAndThumb,
                                                       [] { return double(CScenario::GetScriptTime()); }}};
                          }};
    // The script has to be in place when the application is made, so it travels with the window
    // description to Make instead of being loaded in open.
    window.script = "<ThreatCloud Time=\"0\" Coords=\"32 32 0\" Speed=\"0.5\"/>";
    return window;
}

// The terrain editor's two pop-up
// parameter sliders, which send nothing for Home and End.
TrackbarWindow PopupSliders()
{
    // The panel is reached through the planner at each call and never kept, as the planner belongs
    // to the application made for the test.
    auto panel = [] { return CMissionPlanner::Get()->GetTerrainEditor()->GetPanel(); };
    auto slider = [panel](int nButton) {
        return [panel, nButton]() -> QSlider* {
            // The panel returns no slider object while that pop-up is closed.
            CPopupSlider* popup = panel()->GetSlider(nButton);
            // The slider inside the pop-up is looked up by type alone: the null name matches the
            // first QSlider found below the pop-up's widget.
            return popup ? In(Widget(popup->GetHwnd()), QString()) : nullptr;
        };
    };
    return {"Terrain editor's pop-up sliders", kBrelmora,
            [panel](CTalvex&, Scene&) {
                // Toggling opens them because both are closed in a newly made application. They
                // are open together, so both rows can be worked in one test.
                panel()->ToggleSlider(CTerrainToolPanel::kHeightSliderButton);
                panel()->ToggleSlider(CTerrainToolPanel::kRangeSliderButton);
            },
            [panel] {
                // The planner can be gone by the time this runs, and toggling a slider that is
                // already closed would open it, so both are checked first.
                if (CMissionPlanner::Get())
                    for (int button : {CTerrainToolPanel::kHeightSliderButton, CTerrainToolPanel::kRangeSliderButton})
                        if (panel()->IsSliderOpen(button))
                            panel()->ToggleSlider(button);
            },
            [panel, slider] {
                return std::vector<Bar>{
                    {"Height", slider(CTerrainToolPanel::kHeightSliderButton), 0, 1, kPageAndThumb,
                     [panel] { return double(panel()->GetHeight()); }},
                    {"Range", slider(CTerrainToolPanel::kRangeSliderButton), 0, 1, kPageAndThumb,
                     [panel] { return double(panel()->GetRange()); }},
                };
            }};
}

// For a mesh object of class 6 (free rotation).
TrackbarWindow MeshProperties()
{
    // Altitude and opacity are read from the object itself, the other rows from the dialog's
    // record, so the object has to be within reach of the getters. They may run only between open
    // and close.
    static CMeshObject* s_pObject = nullptr;
    auto page = [](int nPage) { return CMeshPropertiesDialog::GetOpen()->GetPage(nPage); };
    // The page is part of the lookup because Appearance, Physics and LOD each have a control 1031.
    auto bar = [page](int nPage, int nId) { return [page, nPage, nId] { return In(page(nPage), nId); }; };
    auto record = [] { return CMeshPropertiesDialog::GetOpen()->GetProperties(); };
    return {"Mesh properties", kBrelmora,
            [](CTalvex& app, Scene& scene) {
                CMeshProperties* box = BoxRecord(scene, 6);
                const D3DXMATRIX world = OnTheGround(32, 32);
                s_pObject = new CMeshObject(&world, box);
                CMeshPropertiesDialog::Open(app.GetHwnd(), s_pObject);
            },
            [] {
                // The dialog edits the object, so it is closed before the object is deleted.
                CMeshPropertiesDialog::Close();
                delete s_pObject;
                s_pObject = nullptr;
            },
            [bar, record] {
                using D = CMeshPropertiesDialog;
                // Brightness and Contrast have no sizes set by the window: a line is 1 and a page
                // a fifth of the range. Their handler still ignores the line codes, so an arrow
                // key must leave them where they are.
                std::vector<Bar> bars = {
                    {"Appearance: Scale", bar(D::kPageAppearance, 1031), 0, 1, kPageAndThumb,
                     [record] { return double(record()->GetScalingFactor()); }},
                    {"Appearance: Brightness", bar(D::kPageAppearance, 1223), kOwn, kOwn, kPageAndThumb,
                     [record] { return double(record()->m_fBrightness); }},
                    {"Appearance: Contrast", bar(D::kPageAppearance, 1224), kOwn, kOwn, kPageAndThumb,
                     [record] { return double(record()->m_fContrast); }},
                    {"Position: Altitude", bar(D::kPagePosition, 1218), 0, 1, kPageAndThumb,
                     [] { return double(s_pObject->GetWorldMatrix()->_43); }},
                    {"Physics: Alpha", bar(D::kPagePhysics, 1031), 0, 1, kPageAndThumb,
                     [] { return double(s_pObject->GetOpacity()); }},
                };
                // The control ids in level order; they follow no sequence, so the index in this
                // array is what ties a bar to m_nMinimumPixels. Level 2, for example, is control
                // 1526 and reads m_nMinimumPixels[2].
                const int levels[] = {1031, 1588, 1526, 1598};
                for (int level = 0; level < 4; ++level)
                    bars.push_back({"LOD: level " + std::to_string(level) + " pixels", bar(D::kPageLod, levels[level]),
                                    0, 1, kPageAndThumb,
                                    [record, level] { return double(record()->m_nMinimumPixels[level]); }, false});
                return bars;
            }};
}

// The Mesh page and the walking figure's Instance page, its speed
// adjusted.
TrackbarWindow AnimatedMeshProperties()
{
    // The getters read the record and the speed factor through the figure, so it must exist from
    // open until the last row has been worked.
    static CGenericAnimatedMesh* s_pFigure = nullptr;
    auto record = [] { return s_pFigure->GetProperties(); };
    auto mesh = [](int nId) {
        return [nId] { return In(CAnimatedMeshPropertiesDialog::GetMeshPage(), nId); };
    };
    return {"Animated mesh properties", kBrelmora,
            [](CTalvex&, Scene& scene) {
                // The folder with the "Bar" record is set up before the figure is created from
                // that name, and the Scene keeps it until the figure is gone.
                scene.animated = std::make_unique<scenetest::AnimatedMeshFolder>();
                scene.animated->WriteBarRecord("Bar");
                const D3DXVECTOR3 at(32, 32, 0);
                s_pFigure = CGenericAnimatedMesh::Create(&at, new CAnimatedMeshProperties("Bar"));
                ShowAnimatedMeshPropertiesDialog(s_pFigure);
                QWidget* instance = CAnimatedMeshPropertiesDialog::GetInstancePage();
                // The Speed factor row expects an enabled bar, which is why the adjust-speed box
                // is ticked before the test looks at it. The click toggles, so this counts on the
                // box starting unticked.
                instance->findChild<QCheckBox*>(QString::number(CGenericAnimatedMeshInstancePage::kAdjustSpeed))
                    ->click();
            },
            [] {
                // The dialog and its pages are destroyed before the figure they show: Close may
                // leave widgets waiting for deferred deletion, and sendPostedEvents carries that
                // out. The remembered position is dropped so it does not reach the next test.
                CAnimatedMeshPropertiesDialog::Close();
                CAnimatedMeshPropertiesDialog::ForgetLastPosition();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                delete s_pFigure;
                s_pFigure = nullptr;
            },
            [record, mesh] {
                return std::vector<Bar>{
                    {"Mesh: Scale", mesh(CAnimatedMeshMeshPage::kScale), 0, 1, kPageAndThumb,
                     [record] { return double(record()->m_fScalingFactor); }},
                    {"Mesh: Brightness", mesh(CAnimatedMeshMeshPage::kBrightness), 0, 1, kPageAndThumb,
                     [record] { return double(record()->m_fBrightness); }},
                    {"Mesh: Origin", mesh(CAnimatedMeshMeshPage::kOrigin), 0, 1, kPageAndThumb,
                     [record] { return double(record()->m_fOriginFactor); }},
                    {"Instance: Speed factor",
                     [] {
                         return In(CAnimatedMeshPropertiesDialog::GetInstancePage(),
                                   CGenericAnimatedMeshInstancePage::kSpeed);
                     },
                     0, 1, kPageAndThumb, [] { return double(s_pFigure->GetSpeedFactor()); }},
                };
            }};
}

TrackbarWindow Quadtree()
{
    // Both handlers ignore TB_THUMBTRACK and apply the value on release, so the drag to the middle
    // in Work still ends with thumb and value in step. The Ceiling page is a fifth of its range,
    // the Tolerance page a fixed 10.
    return Opened("Quadtree parameters", "QuadtreeParameters", [] {
        auto bar = [](int nId) { return [nId] { return In(CQuadtreeDialog::GetWidget(), nId); }; };
        return std::vector<Bar>{
            {"Tolerance", bar(CQuadtreeDialog::kToleranceSlider), 0, 10, kPageAndRelease,
             [] { return double(CTerrain::GetQuadtreeTolerance()); }},
            {"Ceiling", bar(CQuadtreeDialog::kCeilingSlider), 0, kOwn, kPageAndRelease,
             [] { return double(CTerrain::GetQuadtreeCeiling()); }},
        };
    });
}

TrackbarWindow Flywheel()
{
    return Opened("Flywheel settings", "FlywheelSettings", [] {
        using S = CCamera::FLYWHEELSETTINGS;
        // The order must be that of the indexes CFlywheelDialog::GetTrackbar takes, since the same
        // i picks the name, the field and the bar. Swapping two entries would have a row read the
        // setting of another bar.
        const struct {
            const char* name;
            float S::*field;
        } kFields[CFlywheelDialog::kTrackbarCount] = {
            {"Free Look", &S::fFreeLook},           {"Swing About", &S::fSwingAbout},
            {"Come To Rest", &S::fComeToRest},      {"Zoom Intensity", &S::fZoomIntensity},
            {"Initial Velocity", &S::fInitialVelocity}, {"Strafe", &S::fStrafe},
        };
        std::vector<Bar> bars;
        for (int i = 0; i < CFlywheelDialog::kTrackbarCount; ++i) {
            // The member pointer is copied out because the table is local and gone when the getter
            // runs. The getter reads the camera's static settings, so it needs no open dialog.
            float S::*field = kFields[i].field;
            // Every code acts, but the line size is 0: an arrow key reaches the handler with an
            // unchanged position, so the value must stay the same. Home and End do move these
            // bars.
            bars.push_back({kFields[i].name, [i] { return CFlywheelDialog::GetTrackbar(i); }, 0, 1, kEveryCode,
                            [field] { return double(CCamera::s_FlywheelSettings.*field); }});
        }
        return bars;
    });
}

// The Universal and Layers pages, and the Light page of a spot
// light.
TrackbarWindow LightingManager()
{
    // One finder maker for each page. The casts are not checked at run time, so an id listed below
    // must be that of a slider on that page; the test's qobject_cast comes only afterwards.
    auto universal = [](int nId) {
        return [nId] { return static_cast<QSlider*>(CLightingManager::Get()->GetUniversalPage()->GetControl(nId)); };
    };
    auto layers = [](int nId) {
        return [nId] { return static_cast<QSlider*>(CLightingManager::Get()->GetLayersPage()->GetControl(nId)); };
    };
    auto light = [](int nId) {
        return [nId] { return static_cast<QSlider*>(CLightingManager::Get()->GetLightPage()->GetControl(nId)); };
    };
    auto spot = [] { return CLightingManager::Get()->GetLightPage()->GetLight(); };
    // The layer is asked for at each read and indexes the profile's arrays, so the four scale and
    // offset rows follow the layer the page shows. LOD Increment is a single value for the whole
    // profile.
    auto layer = [] { return CLightingManager::Get()->GetLayersPage()->GetCurrentLayer(); };
    auto profile = [] { return CTerrain::GetLayerProfile(); };
    return {"Lighting manager", kBrelmora,
            [](CTalvex& app, Scene&) {
                // As the planner's light tool places one, a spot light.
                const D3DXMATRIX world = OnTheGround(32, 32);
                // The light is passed on and no pointer is kept here; the Light rows reach it
                // again through the page. It is a spot light because the Angle row reads a cone
                // angle.
                OpenLightingManager(app.GetHwnd(),
                                    new CLight(&world, CLight::kKindSpot, 0xFFFFFF, 50.0f, kPi / 4, 0xFFFFFFFF, 0));
            },
            [] { CloseLightingManager(); },
            [=] {
                // Line size 0 with the platform's page: on a bar of 0 to 100, Page Up from 50 goes
                // to 30, and the arrows do nothing.
                return std::vector<Bar>{
                    {"Universal: Ambient intensity", universal(1052), 0, kOwn, kPageAndThumb,
                     [] { return double(GetAmbientPercent()); }},
                    {"Universal: Directional intensity", universal(1031), 0, kOwn, kPageAndThumb,
                     [] { return double(GetDirectionalPercent()); }},
                    {"Universal: Daylight", universal(1163), 0, kOwn, kPageAndThumb,
                     [] { return double(GetDaylightPercent()); }},
                    {"Universal: Specular intensity", universal(1136), 0, kOwn, kPageAndThumb,
                     [] { return double(CTerrain::GetSpecularIntensity()); }},
                    {"Universal: Specular power", universal(1138), 0, kOwn, kPageAndThumb,
                     [] { return double(CTerrain::GetSpecularPower()); }},
                    {"Universal: Fog Start", universal(1588), 0, kOwn, kPageAndThumb,
                     [] { return double(CGameObject::GetFogStart()); }},
                    {"Universal: Fog End", universal(1526), 0, kOwn, kPageAndThumb,
                     [] { return double(CGameObject::GetFogEnd()); }},
                    {"Light: Range", light(1031), 0, kOwn, kPageAndThumb,
                     [spot] { return double(spot()->GetRange()); }},
                    {"Light: Angle", light(1032), 0, kOwn, kPageAndThumb,
                     [spot] { return double(spot()->GetConeAngle()); }},
                    {"Layers: Scale X", layers(1721), 0, kOwn, kPageAndThumb,
                     [layer, profile] { return double(profile()->ScaleX[layer()]); }},
                    {"Layers: Scale Y", layers(1031), 0, kOwn, kPageAndThumb,
                     [layer, profile] { return double(profile()->ScaleY[layer()]); }},
                    {"Layers: Offset X", layers(1526), 0, kOwn, kPageAndThumb,
                     [layer, profile] { return double(profile()->OffsetX[layer()]); }},
                    {"Layers: Offset Y", layers(1598), 0, kOwn, kPageAndThumb,
                     [layer, profile] { return double(profile()->OffsetY[layer()]); }},
                    {"Layers: LOD Increment", layers(1588), 0, kOwn, kPageAndThumb,
                     [profile] { return double(profile()->LODIncrement); }},
                };
            }};
}

TrackbarWindow TreeProperties()
{
    return Opened("Tree properties", "TreeProperties", [] {
        auto bar = [](int nId) { return [nId] { return In(CTreeDialog::GetDialog(), nId); }; };
        // Returns the address of the open tree's own parameters, so a getter sees what the handler
        // has just written and not a copy.
        auto parameters = [] { return &CTreeDialog::GetTree()->Parameters(); };
        return std::vector<Bar>{
            {"Generational length factor variance", bar(1031), 0, 1, kPageAndThumb,
             [parameters] { return double(parameters()->fLengthVariance); }},
            {"Child angle variance", bar(1525), 0, 1, kPageAndThumb,
             [parameters] { return double(parameters()->fChildAngleVariance); }},
            {"Children per node variance", bar(1526), 0, 1, kPageAndThumb,
             [parameters] { return double(parameters()->fChildrenVariance); }},
        };
    });
}

// The trackbars as the platform makes them; every code sets the
// field.
TrackbarWindow ParticleEditor()
{
    // With a line size of 1 and a handler that acts on every code, each of the ten steps is
    // expected to reach the field, unlike in the windows whose line size is 0.
    return Opened("Particle system editor", "ParticleEditor", [] {
        std::vector<Bar> bars;
        // The helper may hold the list by reference because it is used only inside this function.
        // The lambdas it stores outlive the function, so they take the id and the member pointer
        // by value.
        auto add = [&bars](const std::string& name, int nId, float CParticleSystemType::*field) {
            bars.push_back({name, [nId] { return In(CParticleSystemDialog::GetDialog(), nId); }, kOwn, kOwn,
                            kEveryCode,
                            [field] { return double(CParticleSystem::GetPreview()->GetParticleType()->*field); }});
        };
        // A member pointer reaches the whole vector but not one component of it, so the axis is
        // passed along and picked when the value is read.
        auto addVector = [&bars](const std::string& name, int nId, D3DXVECTOR3 CParticleSystemType::*field,
                                 int axis) {
            bars.push_back({name, [nId] { return In(CParticleSystemDialog::GetDialog(), nId); }, kOwn, kOwn,
                            kEveryCode, [field, axis] {
                                const D3DXVECTOR3& v = CParticleSystem::GetPreview()->GetParticleType()->*field;
                                return double(axis == 0 ? v.x : axis == 1 ? v.y : v.z);
                            }});
        };
        using T = CParticleSystemType;
        const struct {
            const char* name;
            D3DXVECTOR3 T::*min;
            D3DXVECTOR3 T::*max;
        } kVectors[] = {
            {"Velocity", &T::MinVelocity, &T::MaxVelocity},
            {"Random Velocity", &T::MinRandomVelocity, &T::MaxRandomVelocity},
            {"StartPosition", &T::MinStartPosition, &T::MaxStartPosition},
        };
        // Indexed by vector, axis, then 0 for min and 1 for max. The ids cannot be computed:
        // Random Velocity Y has 1770 for min and 1769 for max, the reverse of its neighbours.
        const int kAxisIds[3][3][2] = {{{1031, 1588}, {1688, 1689}, {1526, 1598}},
                                       {{1767, 1768}, {1770, 1769}, {1771, 1772}},
                                       {{1708, 1709}, {1710, 1712}, {1713, 1711}}};
        for (int v = 0; v < 3; ++v)
            for (int axis = 0; axis < 3; ++axis) {
                // Indexing the literal gives one letter, so vector 0 with axis 2 becomes "Velocity
                // Z", followed by " min" or " max".
                const std::string name = std::string(kVectors[v].name) + " " + "XYZ"[axis];
                addVector(name + " min", kAxisIds[v][axis][0], kVectors[v].min, axis);
                addVector(name + " max", kAxisIds[v][axis][1], kVectors[v].max, axis);
            }
        add("Lifespan min", 1690, &T::MinLifespan);
        add("Lifespan max", 1691, &T::MaxLifespan);
        // Here and for Alpha the minimum has the higher id of the pair. The order is that of the
        // controls and not a sequence to tidy up.
        add("StartSize min", 1693, &T::MinStartSize);
        add("StartSize max", 1692, &T::MaxStartSize);
        add("EndSize min", 1694, &T::MinEndSize);
        add("EndSize max", 1695, &T::MaxEndSize);
        addVector("Acceleration X", 1714, &T::Acceleration, 0);
        // The Y axis has id 1716 and Z has 1715, so the axis number and not the id decides which
        // component is read.
        addVector("Acceleration Y", 1716, &T::Acceleration, 1);
        addVector("Acceleration Z", 1715, &T::Acceleration, 2);
        add("Red min", 1697, &T::MinRed);
        add("Red max", 1698, &T::MaxRed);
        add("Green min", 1699, &T::MinGreen);
        add("Green max", 1700, &T::MaxGreen);
        add("Blue min", 1701, &T::MinBlue);
        add("Blue max", 1702, &T::MaxBlue);
        add("Alpha min", 1704, &T::MinAlpha);
        add("Alpha max", 1703, &T::MaxAlpha);
        // Eighteen rows come from the vectors, six from lifespan and sizes, three from the
        // acceleration and eight from the colours: 35 in all.
        return bars;
    });
}

TrackbarWindow MissionPreview()
{
    return Opened("Mission Preview", "MissionPreview", [] {
        // The mission is looked up at each read, so the rows depend on a current mission for as
        // long as they are worked.
        auto mission = [] { return CMission::GetCurrentMission(); };
        return std::vector<Bar>{
            {"Speed", [] { return static_cast<QSlider*>(CMissionPreviewDialog::GetSpeedTrackbar()); }, 0, kOwn,
             kPageAndThumb, [mission] { return double(mission()->GetPreviewSpeed()); }},
            {"Angle", [] { return static_cast<QSlider*>(CMissionPreviewDialog::GetAngleTrackbar()); }, 0, kOwn,
             kPageAndThumb, [mission] { return double(mission()->GetPreviewAngle()); }},
        };
    });
}

TrackbarWindow PhotoOpProperties()
{
    return Opened("Photo-op properties", "PhotoOpProperties", [] {
        // The getters read the photo-op the dialog is editing, whichever the opening chose, so no
        // pointer to it is needed here.
        auto photoOp = [] { return CPhotoOpDialog::GetPhotoOp(); };
        return std::vector<Bar>{
            {"Frustum X angle", [] { return static_cast<QSlider*>(CPhotoOpDialog::GetXAngle()); }, 0, 1, kPageAndThumb,
             [photoOp] { return double(photoOp()->GetXAngle()); }},
            {"Frustum Y angle", [] { return static_cast<QSlider*>(CPhotoOpDialog::GetYAngle()); }, 0, 1, kPageAndThumb,
             [photoOp] { return double(photoOp()->GetYAngle()); }},
            {"Magnification", [] { return static_cast<QSlider*>(CPhotoOpDialog::GetMagnification()); }, 0, 1,
             kPageAndThumb, [photoOp] { return double(photoOp()->GetMagnificationFactor()); }},
            {"Distance threshold", [] { return static_cast<QSlider*>(CPhotoOpDialog::GetThreshold()); }, 0, 1,
             kPageAndThumb, [photoOp] { return double(photoOp()->GetStoredDistanceThreshold()); }},
        };
    });
}

TrackbarWindow RFSourceProperties()
{
    return Opened("RF source properties", "RFSourceProperties", [] {
        // The bar is called Strength, but what its handler changes is the source's radius, so that
        // is what is read back.
        return std::vector<Bar>{{"Strength", [] { return static_cast<QSlider*>(CRFSourceDialog::GetStrength()); }, 0,
                                 10, kPageAndThumb, [] { return double(CRFSourceDialog::GetSource()->GetRadius()); }}};
    });
}

TrackbarWindow ComJamming()
{
    return Opened("COM jamming", "ComJamming", [] {
        // The level is a static value of the aircraft class and can be read without an aircraft.
        return std::vector<Bar>{{"Jamming level", [] { return static_cast<QSlider*>(CComJammingDialog::GetSlider()); },
                                 0, 1, kPageAndThumb, [] { return double(CDroneAircraft::GetComJammingLevel()); }}};
    });
}

TrackbarWindow MissionProperties()
{
    return Opened("Mission properties, UAV waypoint page", "UavWaypointProperties", [] {
        // The altitude belongs to the waypoint being edited, while the COM orbit radius is one
        // static value of CMission; both bars sit on this page all the same.
        auto page = [] { return CMissionPropertiesDialog::GetUavPage(); };
        return std::vector<Bar>{
            {"Altitude", [page] { return static_cast<QSlider*>(page()->GetAltitudeTrackbar()); }, 0, 10, kPageAndThumb,
             [] { return double(CMissionPropertiesDialog::GetWaypoint()->GetMetersAboveTerrain()); }},
            {"COM orbit", [page] { return static_cast<QSlider*>(page()->GetOrbitTrackbar()); }, 0, 10, kPageAndThumb,
             [] { return double(CMission::GetComOrbitRadius()); }},
        };
    });
}

// The speed is read when the mission is launched.
TrackbarWindow CasLaunch()
{
    return Opened("Launch CAS mission", "CasLaunch", [] {
        auto bar = [] { return In(CCASLaunchDialog::GetDialog(), 1049); };
        // With nothing stored before the launch, the value is worked out from the bar's own
        // position. It therefore shows that different positions give different speeds, not that
        // something was written.
        return std::vector<Bar>{{"Speed", bar, kOwn, kOwn, kEveryCode,
                                 [bar] { return double(CCASLaunchDialog::SpeedFor(bar()->value())); }}};
    });
}

TrackbarWindow MissilePhysicsDialog()
{
    return Opened("Missile physics", "MissilePhysics", [] {
        // Names and ids are parallel arrays, and the same index n is what
        // CMissilePhysicsDialog::Field takes. A field inserted in one place must be inserted at
        // the same index in the other.
        const char* const kNames[CMissilePhysicsDialog::kFields] = {"Acceleration", "Initial fuel", "Voxel lifespan",
                                                                    "Gravity",      "Friction",     "Voxel spacing"};
        const int kIds[CMissilePhysicsDialog::kFields] = {1575, 1577, 1578, 1579, 1580, 1581};
        std::vector<Bar> bars;
        for (int n = 0; n < CMissilePhysicsDialog::kFields; ++n) {
            const int id = kIds[n];
            bars.push_back({kNames[n], [id] { return In(CMissilePhysicsDialog::GetDialog(), id); }, 0, 1, kEveryCode,
                            [n] { return double(CMissilePhysicsDialog::Field(MissilePhysics::GetDefault(), n)); }});
        }
        return bars;
    });
}

// The Turbulence page of "Aircraft information" for a flight's
// aircraft.
TrackbarWindow AircraftTurbulence()
{
    return {"Aircraft information, Turbulence page", kBrelmora,
            [](CTalvex&, Scene& scene) {
                scene.models = std::make_unique<scenetest::ModelsFolder>();
                new CMeshProperties("DroneAircraft.x");
                // The stream is a temporary that closes at the end of the statement, so the file
                // is complete before CMission reads it on the next line. The path is relative and
                // lands in the current directory.
                std::ofstream("route.mis") << "<Mission Type=\"0\" Aircraft=\"1\"><Waypoint Xcoord=\"10\" "
                                              "Ycoord=\"10\"/><Waypoint Xcoord=\"50\" Ycoord=\"10\"/></Mission>";
                // Neither the flight nor the mission is kept here; close removes both through
                // their classes' DeleteAll.
                new CFlight(new CMission("route.mis"));
                // The dialog is opened for the first aircraft in the list, so the flight has to be
                // made before it.
                CDroneAircraft::OpenAircraftDialog(CDroneAircraft::GetFirst());
            },
            [] {
                // The dialog refers to an aircraft of the flight, and the flight was made from the
                // mission, so they are taken down in the reverse order of their making.
                CDroneAircraft::CloseAircraftDialog();
                CFlight::DeleteAll();
                CMission::DeleteAll(-1);
            },
            [] {
                using P = CTurbulencePage;
                using S = CDroneAircraft::TurbulenceSettings;
                // Pairs the page's name for a setting with the field its handler writes. The
                // setting finds the bar, the field reads the result, and a wrong pair would show
                // as a handler that did not act.
                const struct {
                    const char* name;
                    P::Setting setting;
                    float S::*field;
                } kSettings[] = {{"Event rate", P::kEventRate, &S::fEventRate},
                                 {"Attack rate", P::kAttackRate, &S::fAttackRate},
                                 {"Decay rate", P::kDecayRate, &S::fDecayRate},
                                 {"Max displacement", P::kMaxDisplacement, &S::fMaxDisplacement},
                                 {"Max angle", P::kMaxAngle, &S::fMaxAngle}};
                std::vector<Bar> bars;
                for (const auto& s : kSettings) {
                    // Copied from the loop's entry because the lambdas outlive the table.
                    const P::Setting setting = s.setting;
                    float S::*field = s.field;
                    bars.push_back(
                        {s.name,
                         [setting] {
                             CTurbulencePage* page = CAircraftInfoDialog::GetTurbulencePage();
                             return static_cast<QSlider*>(page->GetTrackbar(setting));
                         },
                         0, 1, kPageAndThumb,
                         [field] { return double(CDroneAircraft::GetTurbulenceSettings().*field); }});
                }
                return bars;
            }};
}

void CloseWizard()
{
    // The option dialog goes before the wizard it was opened over. The wizard may not exist, for
    // example after a failed opening, and then there is nothing to close; the last call destroys
    // widgets left for deferred deletion.
    CloseAutonomyOptionsDialog();
    if (QWidget* wizard = Widget(GetAutonomyWizard()))
        wizard->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The level trackbar of each task page.
TrackbarWindow AutonomyWizard()
{
    TrackbarWindow window = Opened("Autonomy profile wizard, task pages", "AutonomyWizard", [] {
        const char* const kTasks[kAutonomyTasks] = {"Coverage", "Flights", "Analysis", "Threats", "Routes"};
        std::vector<Bar> bars;
        // Tasks count from 1. Task 1 takes kTasks[0] and the page named "507", task 5 takes
        // kTasks[4] and "511".
        for (int task = 1; task <= kAutonomyTasks; ++task)
            bars.push_back({std::string(kTasks[task - 1]) + ": level",
                            [task] {
                                QWidget* wizard = Widget(GetAutonomyWizard());
                                // The task's page is found first because each page has its level
                                // bar under the same id, 1031; a search from the wizard would
                                // return the first one for every task.
                                return In(wizard->findChild<QWidget*>(QString::number(506 + task)), 1031);
                            },
                            kOwn, 100, kPageAndThumb, [task] { return double(GetTaskLevel(task)); }});
        return bars;
    });
    // This replaces the close that came from the dialog table, so that the wizard is closed in the
    // same way here and under the option dialogs.
    window.close = CloseWizard;
    return window;
}

// The option dialogs, one task each.
TrackbarWindow AutonomyOptions(int nTask, const char* pszCaption,
                               std::vector<std::pair<int, float AutonomyProfile::*>> options)
{
    // The wizard is created first and stays open below the options. Its own bars need no rows
    // here, as the test checks only the top-level windows in which a row was found.
    auto open = [nTask](CTalvex& app, Scene&) {
        CreateAutonomyWizard(app.GetHwnd());
        OpenAutonomyOptionsDialog(nTask, nullptr);
    };
    auto close = CloseWizard;
    // The options are copied into the function, since the argument is gone when the rows are asked
    // for.
    auto bars = [nTask, options] {
        auto bar = [](int nId) { return [nId] { return In(GetAutonomyOptionsDialog(), nId); }; };
        std::vector<Bar> list;
        // A structured binding cannot be captured by name in C++17, so the getter captures a new
        // variable initialised from the field.
        for (const auto& [id, field] : options)
            list.push_back({"Option " + std::to_string(id), bar(id), kOwn, 100, kPageAndThumb,
                            [field = field] { return double(GetAutonomyProfile().*field); }});
        // This row is added for every task, so a dialog with an empty option list, such as that of
        // task 4, still has one bar to test. Tasks count from 1 and the timeouts from 0: task 4
        // reads fTimeout[3].
        list.push_back({"Timeout", bar(1588), kOwn, 100, kPageAndThumb,
                        [nTask] { return double(GetAutonomyProfile().fTimeout[nTask - 1]); }});
        return list;
    };
    return {std::string(pszCaption) + "", kBrelmora, open, close, bars};
}

// The driving-dynamics editor of a vehicle of six gears, opened
// from its mesh properties.
TrackbarWindow DrivingDynamics()
{
    static CVehicle* s_pVehicle = nullptr;
    using DDD = CDrivingDynamicsDialog;
    return {"Driving dynamics", kPlemwick,
            [](CTalvex& app, Scene& scene) {
                CMeshProperties* record = BoxRecord(scene, OBJTYPE_VEHICLE);
                const D3DXMATRIX world = OnTheGround(32, 32);
                // Made on the terrain from a record of the vehicle class, so that the mesh
                // properties opened next are those of a vehicle.
                s_pVehicle = new CVehicle(&world, record, nullptr);
                CMeshPropertiesDialog::Open(app.GetHwnd(), s_pVehicle);
                // The driving-dynamics dialog is reached as a user does it, with a button on the
                // Position page. It must be open before the next line asks for it.
                CMeshPropertiesDialog::GetOpen()
                    ->GetPage(CMeshPropertiesDialog::kPagePosition)
                    ->findChild<QAbstractButton*>("1235")
                    ->click();
                // Six gears have five changes between neighbours, which is what the five rows of
                // upshift and downshift bars need. The rows expect all of them to be enabled.
                DDD::GetOpen()->GetPage(DDD::kGearboxPage)->findChild<QSpinBox*>("1261")->setValue(6);
            },
            [] {
                // The dialogs are closed and destroyed before the vehicles they edit. The static
                // pointer is cleared afterwards, as DeleteAll has deleted what it pointed to.
                CMeshPropertiesDialog::Close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                CVehicle::DeleteAll();
                s_pVehicle = nullptr;
            },
            [] {
                // The page belongs to the lookup: the ids 1257, 1258 and 1259 stand for one bar
                // each on the Base dynamics page and for others on the Globals page.
                auto bar = [](int nPage, int nId) {
                    return [nPage, nId] { return In(DDD::GetOpen()->GetPage(nPage), nId); };
                };
                auto dynamics = [] { return DDD::GetOpen()->GetDynamics(); };
                using DD = DRIVINGDYNAMICS;
                // Each entry ties a control to the field its handler sets. The ids are in no order
                // and some lie far from the rest, such as 917 to 919 for the rear wheels, so
                // nothing here can be computed from the position in the table.
                const struct {
                    const char* name;
                    int id;
                    float DD::*field;
                } kBase[] = {
                    {"Forward speed", 1252, &DD::ForwardSpeed},
                    {"Reverse speed", 1243, &DD::ReverseSpeed},
                    {"Acceleration", 1258, &DD::Acceleration},
                    {"Braking deceleration", 1259, &DD::BrakingDeceleration},
                    {"Spring strength", 1251, &DD::SpringStrength},
                    {"Shock strength", 1242, &DD::ShockStrength},
                    {"Suspension travel", 1255, &DD::SuspensionTravel},
                    {"Tire traction", 1257, &DD::TireTraction},
                    {"Skid factor", 1253, &DD::SkidFactor},
                    {"Wheelie factor", 1254, &DD::WheelieFactor},
                    {"Nosedive factor", 1244, &DD::NosediveFactor},
                    {"Lean factor", 1245, &DD::LeanFactor},
                    {"Front axle position", 1031, &DD::FrontAxlePos},
                    {"Rear axle position", 1246, &DD::RearAxlePos},
                    {"Front wheelbase", 1247, &DD::FrontWheelbaseWidth},
                    {"Rear wheelbase", 917, &DD::RearWheelbaseWidth},
                    {"Front wheel width", 1248, &DD::FrontWheelWidth},
                    {"Rear wheel width", 918, &DD::RearWheelWidth},
                    {"Front wheel diameter", 1249, &DD::FrontWheelDiameter},
                    {"Rear wheel diameter", 919, &DD::RearWheelDiameter},
                    {"Body height", 1250, &DD::BodyHeight},
                    {"Steering angle", 1241, &DD::SteeringAngle},
                    {"Collision velocity reaction", 925, &DD::CollisionVelocityReaction},
                    {"Collision displacement reaction", 926, &DD::CollisionDisplacementReaction},
                };
                std::vector<Bar> bars;
                for (const auto& b : kBase) {
                    float DD::*field = b.field;
                    bars.push_back({std::string("Base dynamics: ") + b.name, bar(DDD::kBaseDynamicsPage, b.id), 0, 1,
                                    kPageAndThumb, [dynamics, field] { return double(dynamics()->*field); }});
                }
                // These four are static settings, so the table holds plain function pointers and
                // no open object is needed to read them.
                const struct {
                    const char* name;
                    int id;
                    float (*get)();
                } kGlobals[] = {{"Gravity", 1256, &CMeshProperties::GetGravity},
                                {"Dust intensity", 1257, &CMeshProperties::GetDustIntensity},
                                {"Tire tracks", 1258, &CTireTrack::GetLifetime},
                                {"Tire debris", 1259, &CMeshProperties::GetTireDebrisFactor}};
                for (const auto& g : kGlobals) {
                    float (*get)() = g.get;
                    bars.push_back({std::string("Globals: ") + g.name, bar(DDD::kGlobalsPage, g.id), 0, 1,
                                    kPageAndThumb, [get] { return double(get()); }});
                }
                const char* const kGears[] = {"Low", "Second", "Third", "Fourth", "Fifth"};
                // Upshift id first, downshift id second. The third row breaks the run with 1266
                // where 1036 would be expected, so the ids have to be listed.
                const int kShiftIds[5][2] = {{1031, 1032}, {1033, 1034}, {1035, 1266}, {1037, 1038}, {1039, 1040}};
                // The row number indexes the names, the ids and both factor arrays. Row 0 is the
                // Low gear: control 1031 reads UpshiftSpeedFactor[0] and control 1032 reads
                // DownshiftSpeedFactor[0].
                for (int row = 0; row < 5; ++row) {
                    bars.push_back({std::string("Gearbox: ") + kGears[row] + " gear upshift",
                                    bar(DDD::kGearboxPage, kShiftIds[row][0]), 0, 1, kPageAndThumb,
                                    [dynamics, row] { return double(dynamics()->UpshiftSpeedFactor[row]); }});
                    bars.push_back({std::string("Gearbox: ") + kGears[row] + " gear downshift",
                                    bar(DDD::kGearboxPage, kShiftIds[row][1]), 0, 1, kPageAndThumb,
                                    [dynamics, row] { return double(dynamics()->DownshiftSpeedFactor[row]); }});
                }
                return bars;
            }};
}

// Over the player's vehicle.
TrackbarWindow MudShader()
{
    const dialogopening::DialogCase opening = Opening("MudShader");
    // Only the table's open is used. The window needs a vehicle made beforehand and removed
    // afterwards, so it has an open and a close of its own around it.
    auto open = opening.open;
    return {"Mud shader", kPlemwick,
            [open](CTalvex& app, Scene& scene) {
                CMeshProperties* record = BoxRecord(scene, OBJTYPE_VEHICLE);
                const D3DXMATRIX world = OnTheGround(32, 32);
                new CVehicle(&world, record, nullptr);
                // The selection is cleared after the vehicle is made and before the dialog opens,
                // so no selected object stands in the way of the player's vehicle, whose mud
                // amount the row reads.
                CGameObject::SetSelected(nullptr);
                open(app);
            },
            [] {
                // The dialog is closed and its widgets destroyed before DeleteAll removes the
                // vehicle it works on.
                CMudShaderDialog::Close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                CVehicle::DeleteAll();
            },
            [] {
                return std::vector<Bar>{{"Mud amount",
                                         [] { return static_cast<QSlider*>(CMudShaderDialog::GetTrackbar()); },
                                         kOwn, kOwn, kEveryCode,
                                         [] { return double(CVehicle::GetPlayerVehicle(true)->GetMudAmount()); }}};
            }};
}

TrackbarWindow RoadsideBombProperties()
{
    return Opened("Bomb properties", "RoadsideBombProperties", [] {
        // A page is a fifth of the range, and the line codes are ignored: an arrow key must leave
        // size, age and both thumbs alone.
        return std::vector<Bar>{
            {"Size", [] { return static_cast<QSlider*>(CRoadsideBombDialog::GetSize()); }, kOwn, kOwn, kPageAndThumb,
             [] { return double(CRoadsideBombDialog::GetBomb()->GetSizeFactor()); }},
            {"Age", [] { return static_cast<QSlider*>(CRoadsideBombDialog::GetAge()); }, kOwn, kOwn, kPageAndThumb,
             [] { return double(CRoadsideBombDialog::GetBomb()->GetAgeFactor()); }},
        };
    });
}

// Speed and spacing are read when OK is pressed.
TrackbarWindow ManifestEditor()
{
    return Opened("Convoy manifest editor", "ManifestEditor", [] {
        auto editor = [] { return CManifestEditor::Get(); };
        // As nothing is stored before OK, the values are computed from the bars' positions. Line
        // and page are both 1, so Page Down and Down move equally far, and a wheel turn moves
        // farther than either when the system scrolls several lines a notch.
        return std::vector<Bar>{
            {"Speed", [editor] { return static_cast<QSlider*>(editor()->GetSpeedTrackbar()); }, 1, 1, kEveryCode,
             [editor] { return double(CManifestEditor::PositionToSpeed(editor()->GetSpeedTrackbar()->value())); }},
            {"Spacing", [editor] { return static_cast<QSlider*>(editor()->GetSpacingTrackbar()); }, 1, 1, kEveryCode,
             [editor] { return double(CManifestEditor::PositionToSpacing(editor()->GetSpacingTrackbar()->value())); }},
        };
    });
}

TrackbarWindow ProfileCurve()
{
    return Opened("Profile curve", "ProfileCurve", [] {
        // The number of passes is a static value of the dialog class, so it is read without going
        // through the open dialog.
        return std::vector<Bar>{{"Auto-smooth passes",
                                 [] { return static_cast<QSlider*>(CProfileCurveDialog::Get()->GetTrackbar()); }, 0, 1,
                                 kPageAndThumb, [] { return double(CProfileCurveDialog::GetAutoSmoothPasses()); }}};
    });
}

TrackbarWindow WheelchairPhysics()
{
    return Opened("Wheelchair physics", "WheelchairPhysics", [] {
        std::vector<Bar> bars;
        // Names, control ids and values all come from the setting's number, so a setting added to
        // the class gets a row without a change here, provided ControlOf knows its control.
        for (int n = 0; n < CWheelchairPhysics::kSettingCount; ++n) {
            const int id = CWheelchairPhysicsDialog::ControlOf(n);
            bars.push_back({CWheelchairPhysics::GetAttributeName(n),
                            [id] { return In(CWheelchairPhysicsDialog::GetDialog(), id); }, 0, 1, kPageAndThumb,
                            [n] { return double(*CWheelchairPhysics::GetSetting(n)); }});
        }
        return bars;
    });
}

std::vector<TrackbarWindow> EveryTrackbarWindow()
{
    // The place in this list becomes the number at the end of the test's name, so inserting a
    // window in the middle renames the tests after it.
    return {SoundControl(),
            ConfigureControls(),
            MessageArchive(),
            ScriptWindow(),
            PopupSliders(),
            MeshProperties(),
            AnimatedMeshProperties(),
            Quadtree(),
            Flywheel(),
            LightingManager(),
            TreeProperties(),
            ParticleEditor(),
            MissionPreview(),
            PhotoOpProperties(),
            RFSourceProperties(),
            ComJamming(),
            MissionProperties(),
            CasLaunch(),
            MissilePhysicsDialog(),
            AircraftTurbulence(),
            AutonomyWizard(),
            AutonomyOptions(1, "Coverage Autonomy Options", {{1031, &AutonomyProfile::fBranchingDepth}}),
            AutonomyOptions(2, "Flightpath Autonomy Options", {{1623, &AutonomyProfile::fConvoyAdvance}}),
            AutonomyOptions(3, "Photo Analysis Autonomy Options",
                            {{1624, &AutonomyProfile::fFidelity}, {1625, &AutonomyProfile::fBias}}),
            AutonomyOptions(4, "Threat Assessment Level", {}),
            AutonomyOptions(5, "Convoy Rerouting", {{1626, &AutonomyProfile::fUnexaminedTolerance}}),
            DrivingDynamics(),
            MudShader(),
            RoadsideBombProperties(),
            ManifestEditor(),
            ProfileCurve(),
            WheelchairPhysics()};
}

// How the test works a bar.

// What the user does, and the code the bar tells for it before the key's
// release tells TB_ENDTRACK.
struct Step {
    // Used in failure messages only.
    const char* what;
    int key;   // or 0 for the wheel
    int wheel; // a notch away from the user (+120) or towards (-120)
    Qt::KeyboardModifiers modifiers;
    // Do does not read this. It tells Work which flag to test and PlatformPosition which move to
    // compute.
    int code;
};

const Step kSteps[] = {
    {"Page Up", Qt::Key_PageUp, 0, Qt::NoModifier, TB_PAGEUP},
    {"Page Down", Qt::Key_PageDown, 0, Qt::NoModifier, TB_PAGEDOWN},
    {"Up", Qt::Key_Up, 0, Qt::NoModifier, TB_LINEUP},
    {"Down", Qt::Key_Down, 0, Qt::NoModifier, TB_LINEDOWN},
    {"Left", Qt::Key_Left, 0, Qt::NoModifier, TB_LINEUP},
    {"Right", Qt::Key_Right, 0, Qt::NoModifier, TB_LINEDOWN},
    {"Ctrl and the wheel away", 0, 120, Qt::ControlModifier, TB_LINEUP},
    {"Shift and the wheel towards", 0, -120, Qt::ShiftModifier, TB_LINEDOWN},
    {"Home", Qt::Key_Home, 0, Qt::NoModifier, TB_TOP},
    {"End", Qt::Key_End, 0, Qt::NoModifier, TB_BOTTOM},
};

// The events are sent directly to the bar, so it needs no keyboard focus and has handled them when
// this returns.
void Do(const Step& step, QSlider* pBar)
{
    if (step.key) {
        QKeyEvent press(QEvent::KeyPress, step.key, step.modifiers);
        QApplication::sendEvent(pBar, &press);
        // The release belongs to the step: it is what ends the movement with TB_ENDTRACK, and
        // without it the next key would arrive while this one still counts as held.
        QKeyEvent release(QEvent::KeyRelease, step.key, step.modifiers);
        QApplication::sendEvent(pBar, &release);
        return;
    }
    const QPointF at(pBar->width() / 2.0, pBar->height() / 2.0);
    // The pixel delta stays empty, so the turn is told by the angle delta alone, as a mouse wheel
    // with notches does. The vertical part is used for horizontal bars as well.
    QWheelEvent wheel(at, pBar->mapToGlobal(at), QPoint(), QPoint(0, step.wheel), Qt::NoButton, step.modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(pBar, &wheel);
}

// Where the platform's trackbar stands after the step.
int PlatformPosition(const Step& step, int nPosition, int nLine, int nPage, int nMin, int nMax)
{
    // An unknown code leaves the position as it was.
    int to = nPosition;
    switch (step.code) {
    case TB_PAGEUP: to = nPosition - nPage; break;
    case TB_PAGEDOWN: to = nPosition + nPage; break;
    case TB_LINEUP:
        // The product is taken before the division, so a full notch gives exact steps. With three
        // scroll lines and line size 1, a notch of +120 gives 3 * 120 / 120 = 3, and 50 becomes
        // 47. With line size 0 the result is the old position.
        to = nPosition - nLine * (step.wheel ? QApplication::wheelScrollLines() * step.wheel / 120 : 1);
        break;
    case TB_LINEDOWN:
        // A turn towards the user is negative, so the sign is flipped to get a positive count:
        // with -120 and three lines, 50 becomes 53.
        to = nPosition + nLine * (step.wheel ? QApplication::wheelScrollLines() * -step.wheel / 120 : 1);
        break;
    case TB_TOP: to = nMin; break;
    case TB_BOTTOM: to = nMax; break;
    default: break;
    }
    // A step past an end stops at the end: Page Up with page 20 from 10 gives -10, which becomes 0
    // on a bar that starts at 0.
    return std::clamp(to, nMin, nMax);
}

// The middle of the thumb where the style draws it at that position.
struct SliderStyle : QSlider {
    using QSlider::initStyleOption;
};

QPoint ThumbAt(const QSlider* pBar, int nPosition)
{
    // initStyleOption is protected in QSlider. The using-declaration in SliderStyle makes it
    // nameable, and the pointer obtained through it still has the type of a QSlider member, so it
    // can be applied to any slider without a cast.
    QStyleOptionSlider option;
    (pBar->*(&SliderStyle::initStyleOption))(&option);
    // The option is filled from the live bar and then given another position, so the style can be
    // asked about any position without moving the bar or waking its handler.
    option.sliderPosition = nPosition;
    option.sliderValue = nPosition;
    return pBar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, pBar).center();
}

// Down the bar (vertical) or to its right (horizontal).
int Along(const QSlider* pBar, const QPoint& p) { return pBar->orientation() == Qt::Vertical ? p.y() : p.x(); }

// The user takes the thumb, drags it to the position and lets it go: the
// value is then what the handler makes of the position.
void DragTo(QSlider* pBar, int nPosition)
{
    // While the slider is down, position changes count as tracking; letting it go below is the
    // release that bars such as the quadtree's wait for.
    pBar->setSliderDown(true);
    // The detour over one end makes sure that the position really changes. Setting a slider to the
    // position it already has tells its owner nothing, and the value could then differ from what
    // the thumb shows.
    pBar->setSliderPosition(nPosition == pBar->minimum() ? pBar->maximum() : pBar->minimum());
    pBar->setSliderPosition(nPosition);
    pBar->setSliderDown(false);
}

std::set<QSlider*> AllSliders()
{
    std::set<QSlider*> sliders;
    // This goes over the widgets of the whole application, hidden ones and main window included.
    // The test therefore takes the set before and after opening and compares the two.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* slider = qobject_cast<QSlider*>(w))
            sliders.insert(slider);
    return sliders;
}

std::string Describe(const QSlider* pBar)
{
    std::string where = pBar->objectName().toStdString();
    // Walks up to the top-level window and names each parent by its title, or by its object name
    // if it has none, so the message leads to the page and dialog of the bar.
    for (const QWidget* w = pBar->parentWidget(); w; w = w->parentWidget())
        where += " in " + (w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle()).toStdString();
    return where;
}

class TrackbarKeysTest : public TalvexFixture, public testing::WithParamInterface<TrackbarWindow> {
protected:
    // The order is from the outside in: the window, whatever its opening left behind, the
    // application, then the records, and last the model folders that they were made from.
    void TearDown() override
    {
        GetParam().close();
        // Called for every window and not just the lighting manager's, so there it runs a second
        // time after the window's own close.
        CloseLightingManager();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TalvexFixture::TearDown();
        // Records go after the base class has taken down the application, so objects still in the
        // scene do not lose them early.
        CMeshProperties::DeleteAll();
        m_scene.animated.reset();
        m_scene.models.reset();
    }

    // Every step on the bar, from the middle of its range.
    static void Work(const Bar& bar, QSlider* pBar)
    {
        const int min = pBar->minimum(), max = pBar->maximum();
        // A bar whose range is empty or runs the other way fails here, since the comparison is
        // strict. The positions come from the style, so the bar must already be laid out.
        EXPECT_LT(Along(pBar, ThumbAt(pBar, min)), Along(pBar, ThumbAt(pBar, max)))
            << "the lowest position is not at the " << (pBar->orientation() == Qt::Vertical ? "top" : "left");
        EXPECT_EQ(bar.enabled, pBar->isEnabled());
        // The branch follows the bar's real state and not the row's. A bar that is unexpectedly
        // disabled is reported once above and does not add a failure for each step.
        if (!pBar->isEnabled()) {
            const int position = pBar->value();
            for (const Step& step : kSteps)
                Do(step, pBar);
            EXPECT_EQ(position, pBar->value()) << "a disabled bar moved";
            return;
        }
        const int line = bar.line == kOwn ? 1 : bar.line;
        // Integer division: a range of 100 gives a page of 20, a range of 99 gives 19.
        const int page = bar.page == kOwn ? (max - min) / 5 : bar.page;
        // The middle leaves room in both directions, so a step normally shows as a move. The drag
        // also makes the handler write the value for this position, which gives the comparisons
        // below a sound start.
        DragTo(pBar, min + (max - min) / 2);
        for (const Step& step : kSteps) {
            const int before = pBar->value();
            // Position and value are read anew before each step, so a step is judged against where
            // the last one left the bar, and one failure does not shift all later expectations.
            const double value = bar.value();
            Do(step, pBar);
            const int after = pBar->value();
            // A key the handler ignores leaves the thumb with the value it
            // still holds: the user never sees a value that is not held.
            const bool acts = bar.acts & Bit(step.code);
            // For a row with kPageAndThumb, page 20 and range 0 to 100, Page Up from 50 must give
            // 30, while Home must give 50 again, as the handler does not act on TB_TOP.
            EXPECT_EQ(acts ? PlatformPosition(step, before, line, page, min, max) : before, after)
                << step.what << " from " << before << " (line size " << line << ", page size " << page << ")"
                << (acts ? "" : ": the thumb left the value the handler kept");
            // Both differences must have the same sign, so their product is not negative. Zero is
            // allowed: on a long range a single line may be less than one pixel.
            const int thumb = Along(pBar, ThumbAt(pBar, after)) - Along(pBar, ThumbAt(pBar, before));
            EXPECT_GE(thumb * (after - before), 0) << step.what << ": the thumb went the other way";
            // An acting handler is expected to change the value only if the thumb moved. With line
            // size 0, or at the end of the range, the position stays and the value must then be
            // exactly what it was, which the else branch checks.
            if (acts && after != before)
                EXPECT_NE(value, bar.value()) << step.what << ": the handler did not act on code " << step.code;
            else
                EXPECT_EQ(value, bar.value()) << step.what << ": the handler acted on code " << step.code;
        }
    }

    Scene m_scene;
};

TEST_P(TrackbarKeysTest, everyKeyMovesTheThumbThePlatformsWayAndReachesTheHandlerAsTheCodeItsPartReads)
{
    const TrackbarWindow& window = GetParam();
    CTalvex& app = Make(window.mode, true, window.script);
    // Taken after Make and before open, so sliders that belong to the application itself are not
    // asked for a row later.
    const std::set<QSlider*> before = AllSliders();
    window.open(app, m_scene);
    // Work left in the message queue by the opening is done first, then Qt's events, so that the
    // windows are complete and laid out before thumb positions are measured.
    DispatchPosted();
    QApplication::processEvents();
    std::set<QSlider*> named;
    for (const Bar& bar : window.bars()) {
        SCOPED_TRACE(window.name + ": " + bar.name);
        QSlider* slider = bar.find();
        // A missing bar ends the test, as there is nothing to work on; TearDown still closes the
        // window.
        ASSERT_NE(nullptr, slider) << "not found";
        // Recorded before the bar is worked, so a bar that fails its steps is not also reported as
        // having no row.
        named.insert(slider);
        // A plain QSlider can look right and still move by Qt's rules, so the type is checked
        // apart from the behaviour.
        EXPECT_NE(nullptr, qobject_cast<platform::Trackbar*>(slider)) << "not the platform's trackbar";
        Work(bar, slider);
    }
    // Every trackbar of the windows the rows are in has a row. (A window
    // opened on the way, as the wizard under its option dialogs, has rows
    // of its own.)
    std::set<QWidget*> windows;
    // The top-level window counts, not the page, so bars on the other pages of a tabbed dialog
    // need rows too.
    for (QSlider* slider : named)
        windows.insert(slider->window());
    for (QSlider* slider : AllSliders())
        if (!before.count(slider) && !named.count(slider) && windows.count(slider->window()))
            ADD_FAILURE() << window.name << " opened a trackbar no row names: " << Describe(slider);
}

// The animated mesh's Scale shows its value in a box beside the bar while
// the thumb is dragged (code 5) and drops it when the thumb is let go (code
// 4). A turn of the wheel is a line step, with or without Ctrl or Shift: it
// shows no box, which no release would then drop.
class AnimatedScaleWheelTest : public TalvexFixture {
protected:
    // The dialog and the figure go first, then the application, and the folder of the figure's
    // record last.
    void TearDown() override
    {
        m_window.close();
        TalvexFixture::TearDown();
        m_scene.animated.reset();
    }

    // Reuses the open and close of the other suite's window; the bar list is not needed. Creating
    // it touches nothing of the program, so it can be a plain member initialiser.
    TrackbarWindow m_window = AnimatedMeshProperties();
    Scene m_scene;
};

TEST_F(AnimatedScaleWheelTest, aTurnOfTheWheelWithCtrlOrShiftIsALineStepAndLeavesNoValueBox)
{
    // Make runs before the body of open, as its result is an argument of the call.
    m_window.open(Make(kBrelmora), m_scene);
    CAnimatedMeshMeshPage* page = CAnimatedMeshPropertiesDialog::GetMeshPage();
    QSlider* scale = page->Control<QSlider>(CAnimatedMeshMeshPage::kScale);
    ASSERT_NE(nullptr, scale);
    // The position is read once for all turns: with line size 0 none of them may move the bar, so
    // they are all compared with the same number.
    const int position = scale->value();
    const Qt::KeyboardModifiers kModifiers[] = {Qt::ControlModifier, Qt::ShiftModifier, Qt::NoModifier};
    for (const Qt::KeyboardModifiers modifiers : kModifiers) {
        for (const int delta : {120, -120}) {
            // The code is filled in to complete the Step, but Do works from the wheel and the
            // modifiers alone.
            const Step turn = {"the wheel", 0, delta, modifiers, delta > 0 ? TB_LINEUP : TB_LINEDOWN};
            Do(turn, scale);
            EXPECT_EQ(nullptr, page->GetScaleInfoWindow()) << "modifiers " << modifiers << ", delta " << delta;
            EXPECT_EQ(position, scale->value()) << "line size 0";
        }
    }
    // A real drag afterwards shows that the box does appear when it should; without this part, the
    // checks above would also pass if it never appeared at all.
    scale->setSliderDown(true);
    // A position different from the present one is needed, or the slider would not report a move
    // while it is held.
    scale->setSliderPosition(position - 10);
    EXPECT_NE(nullptr, page->GetScaleInfoWindow()) << "shown while the thumb is dragged";
    scale->setSliderDown(false);
    EXPECT_EQ(nullptr, page->GetScaleInfoWindow()) << "dropped when it is let go";
}

// The list is built while the tests are registered. Each window becomes a test of its own with a
// new application, so a failure in one does not keep the others from running.
INSTANTIATE_TEST_SUITE_P(EveryTrackbar, TrackbarKeysTest, testing::ValuesIn(EveryTrackbarWindow()),
                         [](const testing::TestParamInfo<TrackbarWindow>& info) {
                             // googletest accepts only letters, digits and underscores here, so
                             // the rest is dropped: "Terrain editor's pop-up sliders" becomes
                             // "Terraineditorspopupsliders4". An opening bracket ends the name,
                             // leaving out a remark in brackets.
                             std::string name;
                             for (char c : info.param.name) {
                                 if (c == '(')
                                     break;
                                 // isalnum is undefined for negative values, which a plain char
                                 // can have, hence the cast.
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             }
                             // The index keeps the names distinct, as googletest demands, even if
                             // two windows reduce to the same letters.
                             return name + std::to_string(info.index);
                         });

} // namespace trackbarkeys
