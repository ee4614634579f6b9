// The behaviour host inside the application, and its action message
// arriving at a window.
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/shell/gui/TalvexFixture.h"
#include "simbion/AppBehaviorCallbacks.h"
#include "simbion/HostFixture.h"
#include "simbion/SimbionInterface.h"

#include <algorithm>

namespace {

using testsupport::LogLines;

std::vector<std::string> g_texts;

// Reads the text while the message is handled: the engine frees it as soon
// as its action returns.
LRESULT RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP_BEHAVIOR_ACTION)
        g_texts.push_back(reinterpret_cast<const char*>(wParam));
    return DefWindowProc(hWnd, message, wParam, lParam);
}

class BehaviorHostWindowTest : public testsupport::HostFixture {};

TEST_F(BehaviorHostWindowTest, theActionTextReachesTheWindowBeforeTheEngineGoesOn)
{
    WNDCLASS windowClass{0, RecordingProc, nullptr, nullptr, "Behavior Test Window"};
    RegisterClass(&windowClass);
    HWND hWnd = CreateWindow("Behavior Test Window", "Test", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(nullptr, hWnd);
    WriteProject();
    UseLibrary(Library());
    g_texts.clear();
    {
        CSimbionInterface host;
        ASSERT_FALSE(host.IsFailed());
        // Greets in frames 1 and 5 (wait 2, then the predicate ends "Main").
        for (int frame = 0; frame < 5; ++frame)
            host.FrameMove(hWnd);
        EXPECT_EQ(hWnd, host.GetCallbacks()->GetNotifyWindow());
    }
    EXPECT_EQ((std::vector<std::string>{"Hello world", "Hello world"}), g_texts);
    DestroyWindow(hWnd);
}

// The application with a frame that has no simulation time, as while the
// simulation is paused (the frame loop skips drawing such frames).
class PausableTalvex : public CTalvex {
public:
    HRESULT PausedFrameMove()
    {
        m_fElapsedTime = 0.0f;
        return FrameMove();
    }
};

class TalvexBehaviorTest : public testsupport::TalvexFixture, protected testsupport::HostStage {
protected:
    PausableTalvex& MakePausable()
    {
        const std::string path = m_folder.File("test.scn");
        std::ofstream(path) << "<Brelmora><Environment><Terrain Name=\"" << m_folder.File("hills.sem")
                            << "\"/><Map Name=\"" << testsupport::WriteMapImage(m_folder.File("map.bmp"))
                            << "\"/></Environment></Brelmora>";
        EXPECT_EQ(0, CScenario::Create(path.c_str()));
        CGameObject::SetGameMode(1);
        auto* app = new PausableTalvex();
        m_app = app;
        EXPECT_EQ(S_OK, app->Create(nullptr, 349));
        QApplication::processEvents();
        Frame();
        return *app;
    }

    long Count(const char* line)
    {
        const std::vector<std::string> journal = Journal();
        return std::count(journal.begin(), journal.end(), line);
    }
};

TEST_F(TalvexBehaviorTest, theEntityRunsEveryFrameAlsoPausedAndEndsFirstAtCleanUp)
{
    WriteProject();
    const std::string library = CopyOf(Library());
    UseLibrary(library);
    CMessageService::ClearRecorded();
    CMessageService::SetRecording(true);
    PausableTalvex& app = MakePausable();
    for (const char* failure : {"Failed to load Simbion DLL", "Initilization Error", "Entity creation error",
                                "Error setting behavior"}) {
        const std::vector<std::string> lines = LogLines();
        EXPECT_EQ(lines.end(), std::find(lines.begin(), lines.end(), failure)) << failure;
    }
    ClearJournal();
    Frame();
    Frame();
    Frame();
    const int frames = CGameObject::GetFrameCount();
    EXPECT_EQ(S_OK, app.PausedFrameMove());
    EXPECT_EQ(frames + 1, CGameObject::GetFrameCount());
    EXPECT_EQ(4, Count("AI_Update"));
    EXPECT_EQ(1, Count("AI_SetBehavior 0 Main -> 0"));
    int greetings = 0;
    for (const AppMessage& m : CMessageService::GetRecorded())
        if (m.uMsg == WM_APP_BEHAVIOR_ACTION) {
            EXPECT_EQ(app.GetHwnd(), m.hWnd);
            ++greetings;
        }
    // Make's frame greeted, the fourth frame ended "Main", the paused fifth
    // greeted again.
    EXPECT_EQ(2, greetings);
    CMessageService::SetRecording(false);

    ClearJournal();
    app.Cleanup3D();
    EXPECT_EQ(std::vector<std::string>{"AI_Terminate"}, Journal());
    EXPECT_FALSE(IsLoaded(library));
    // Cleaned up: the fixture only deletes the application.
    DestroyWindow(app.GetHwnd());
}

TEST_F(TalvexBehaviorTest, withoutTheEngineTheApplicationRunsOnAndSaysSoOnce)
{
    UseLibrary(m_engineFolder.File("missing/libSimbion.so"));
    Make(1);
    Frame();
    Frame();
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "Failed to load Simbion DLL"));
    EXPECT_TRUE(Journal().empty());
}

} // namespace
