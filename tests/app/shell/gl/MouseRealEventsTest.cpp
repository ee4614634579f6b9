// Mouse editing with real pointer events: the X server's pointer, moved and
// pressed by xdotool, reaches the main window through the window system,
// Qt and our window procedure.
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/script/Scenario.h"
#include "app/shell/Talvex.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/time/Clock.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"
#include "scene/math/MathUtil.h"
#include "app/services/RegistrySettings.h"
#include "semgen/SemWriter.h"
#include "support/MapImage.h"
#include "support/TempFolder.h"
#include "view/CaptureModule.h"
#include "view/Camera.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kModeFree = 0;
constexpr int kModeFlywheel = 868;
constexpr int kModeOrbit = 205;

D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

// A ball a ray hits within 2 units of its position; it notes its moves.
class CBall : public CGameObject {
public:
    CBall(OBJECTTYPE type, const D3DXVECTOR3& at, int nEditFlags)
        : CGameObject(0xFFFFFFFF), m_type(type), m_nEditFlags(nEditFlags)
    {
        D3DXMatrixTranslation(GetWorldMatrix(), at.x, at.y, at.z);
    }

    int nMoves = 0;

    void SetEditFlags(int nFlags) { m_nEditFlags = nFlags; }

    OBJECTTYPE GetType() override { return m_type; }
    int GetEditFlags() override { return m_nEditFlags; }
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override
    {
        D3DXVECTOR3 centre;
        GetPosition(&centre);
        const D3DXVECTOR3 toCentre = centre - Row(*pRayFrame, 3);
        const float along = D3DXVec3Dot(&toCentre, pRayDir);
        const float across2 = D3DXVec3Dot(&toCentre, &toCentre) - along * along;
        return along > 0 && across2 < 4.0f ? along : FLT_MAX;
    }
    void MoveTo(float x, float y) override
    {
        ++nMoves;
        GetWorldMatrix()->_41 = x;
        GetWorldMatrix()->_42 = y;
    }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    OBJECTTYPE m_type;
    int m_nEditFlags;
};

class MouseRealEventsTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::gfx::DeviceTestHooks::Reset();
        platform::SteppedClock::Enable();
        WriteRegistryDword("SafeMode", "SuccessfulCompletion", 0);
        // The programs that other tests run open their windows over the top
        // left nine tenths of the screen; this one keeps to the corner
        // beyond, where the pointer finds it alone.
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        WriteRegistryDword("Main Window", "Left", DWORD(width * 9 / 10 + 8));
        WriteRegistryDword("Main Window", "Top", DWORD(height * 9 / 10 + 8));
        WriteRegistryDword("Main Window", "Right", DWORD(width - 8));
        WriteRegistryDword("Main Window", "Bottom", DWORD(height - 8));
        semgen::WriteSemFile(m_folder.File("flat.sem"), semgen::MakeGrid(65, 65, 10.0f, [](int, int) { return 0.0f; }));
        const std::string path = m_folder.File("test.scn");
        std::ofstream(path) << "<Brelmora><Environment Edit=\"1\"><Terrain Name=\"" << m_folder.File("flat.sem")
                            << "\"/><Map Name=\"" << testsupport::WriteMapImage(m_folder.File("map.bmp"))
                            << "\"/></Environment></Brelmora>";
        ASSERT_EQ(0, CScenario::Create(path.c_str()));
        CGameObject::SetGameMode(1);
        m_app = new CTalvex();
        ASSERT_EQ(S_OK, m_app->Create(nullptr, 349));
        Pump(500);
        // The device was made before the window took its small size.
        m_app->HandleSizeChange(true);
        platform::SteppedClock::Advance(0.05);
        ASSERT_EQ(S_OK, m_app->RenderFrame());
        LookAlongY();
        CMessageService::SetRecording(true);
        CMessageService::ClearRecorded();
    }

    void TearDown() override
    {
        CMessageService::SetRecording(false);
        CMessageService::ClearRecorded();
        if (m_app && IsWindow(m_app->GetHwnd())) {
            m_app->Cleanup3D();
            DestroyWindow(m_app->GetHwnd());
        }
        delete m_app;
        CScenario::Destroy();
        CGameObject::DeleteAll();
        CGameObject::SetSelected(nullptr);
        CCaptureModule::Shutdown();
        QApplication::processEvents();
        platform::ClearMessageQueue();
        CGameObject::SetMainWindow(nullptr);
        platform::SteppedClock::Disable();
        platform::gfx::DeviceTestHooks::Reset();
    }

    // From (32, 2, 20) along +y, free-flying.
    static void LookAlongY()
    {
        D3DXMATRIX look;
        const D3DXVECTOR3 eye(32, 2, 20), target(32, 40, 20);
        CCamera::GetMainCamera()->SetMatrix(BuildLookMatrix(&look, &eye, &target));
        CCamera::GetMainCamera()->SetMode(kModeFlywheel, nullptr);
    }

    static void Pump(int milliseconds)
    {
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < milliseconds)
            QApplication::processEvents();
    }

    // Runs xdotool with the arguments, the pointer starting at the view's
    // centre, and lets the events arrive.
    void Pointer(const std::string& arguments)
    {
        SetWindowPos(m_app->GetHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Pump(50);
        POINT centre{int(m_app->GetBackBufferDesc()->Width / 2), int(m_app->GetBackBufferDesc()->Height / 2)};
        ClientToScreen(m_app->GetHwnd(), &centre);
        const std::string command = "xdotool mousemove " + std::to_string(centre.x) + " " +
                                    std::to_string(centre.y) + " " + arguments;
        ASSERT_EQ(0, std::system(command.c_str())) << command << ": is xdotool installed?";
        Pump(300);
    }

    // Runs xdotool on the main window, given the keyboard focus first.
    void Keys(const std::string& arguments)
    {
        const auto window = platform::WidgetFromHandle(m_app->GetHwnd())->winId();
        const std::string command =
            "xdotool windowfocus --sync " + std::to_string(window) + " " + arguments;
        ASSERT_EQ(0, std::system(command.c_str())) << command;
        Pump(100);
    }

    // Frames of 50 ms on the stepped clock, the window's events between them.
    void RunFor(float seconds)
    {
        for (int i = 0; i < int(std::lround(seconds / 0.05f)); ++i) {
            platform::SteppedClock::Advance(0.05);
            ASSERT_EQ(S_OK, m_app->RenderFrame());
            QApplication::processEvents();
        }
    }

    static int SelectionMessages()
    {
        const auto& recorded = CMessageService::GetRecorded();
        return int(std::count_if(recorded.begin(), recorded.end(),
                                 [](const AppMessage& m) { return m.uMsg == WM_APP_SELECTION_CHANGED; }));
    }

    testsupport::TempFolder m_folder;
    CTalvex* m_app = nullptr;
};

// One test: they would fight over the one pointer side by side.
TEST_F(MouseRealEventsTest, aClickSelectsADragMovesADoubleClickJumpsAndTheCameraOrbitsAndFlies)
{
    auto* ball = new CBall(OBJTYPE_MESHOBJECT, D3DXVECTOR3(32, 20, 20), 1);
    Pointer("click 1");
    EXPECT_EQ(ball, CGameObject::GetSelected());
    EXPECT_EQ(0, ball->nMoves);

    Pointer("mousedown 1 mousemove_relative --sync 20 0 mouseup 1");
    EXPECT_GT(ball->nMoves, 0);
    // Screen right is -x for a camera looking along +y.
    D3DXVECTOR3 at;
    ball->GetPosition(&at);
    EXPECT_LT(at.x, 32.0f);
    EXPECT_EQ(nullptr, m_app->GetDraggedObject());

    // Qt hands the window the second press of a double-click as a press
    // too; only the first press may pick, the second is the jump.
    CGameObject::SetSelected(nullptr);
    ball->SetEditFlags(0);
    D3DXMatrixTranslation(ball->GetWorldMatrix(), 32, 20, 20);
    CMessageService::ClearRecorded();
    Pointer("click --repeat 2 --delay 40 1");
    EXPECT_EQ(1, SelectionMessages());
    EXPECT_EQ(ball, CGameObject::GetSelected());
    EXPECT_EQ(kModeFree, CCamera::GetMainCamera()->GetMode());
    EXPECT_EQ(ball, CCamera::GetMainCamera()->GetTarget());

    // A middle double-click orbits once; its second press reaches nobody.
    LookAlongY();
    CGameObject::SetSelected(nullptr);
    CMessageService::ClearRecorded();
    Pointer("click --repeat 2 --delay 40 2");
    EXPECT_EQ(1, SelectionMessages());
    EXPECT_EQ(ball, CGameObject::GetSelected());
    EXPECT_EQ(ball, CCamera::GetMainCamera()->GetTarget());

    // The view glides onto the clicked ball, then orbits it from where the
    // eye was.
    CCamera* camera = CCamera::GetMainCamera();
    const D3DXVECTOR3 eye = Row(*camera->GetWorldMatrix(), 3);
    RunFor(0.5f);
    EXPECT_EQ(0, camera->GetMoveState());
    EXPECT_EQ(kModeOrbit, camera->GetMode());
    D3DXVECTOR3 toBall = D3DXVECTOR3(32, 20, 20) - eye;
    D3DXVec3Normalize(&toBall, &toBall);
    const D3DXVECTOR3 ahead = Row(*camera->GetWorldMatrix(), 2), now = Row(*camera->GetWorldMatrix(), 3);
    EXPECT_NEAR(1, D3DXVec3Dot(&ahead, &toBall), 1e-3f) << "looking at the ball";
    EXPECT_NEAR(eye.y, now.y, 0.05f) << "from the same eye";

    // Up held flies the free camera forward.
    LookAlongY();
    Keys("keydown Up");
    RunFor(0.25f);
    Keys("keyup Up");
    RunFor(0.05f);
    EXPECT_GT(Row(*camera->GetWorldMatrix(), 3).y, 2 + 5) << "forward along +y";
    EXPECT_EQ(kModeFlywheel, camera->GetMode());
}

} // namespace
