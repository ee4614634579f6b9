#include "support/OperatorDemo.h"

#include "support/FileBytes.h"
#include "support/ScenePictures.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace testsupport {

namespace {

// The Launch page of the flight manager, from its window's top left: the
// fourth of the sorted missions and the button under the list.
constexpr int kTownReconX = 69;
constexpr int kTownReconY = 436;
constexpr int kLaunchFromBottom = 34, kLaunchFromRight = 60;

} // namespace

std::pair<int, int> LaunchFlightButton(const JourneyRect& manager)
{
    return {manager.x + manager.width - kLaunchFromRight, manager.y + manager.height - kLaunchFromBottom};
}

bool OperatorDemo::Start()
{
    if (!m_program.Start("demo.scn")) {
        m_failure = m_program.Failure();
        return false;
    }
    // The window manager places the window as it shows, and the program may
    // place it again: what is measured from the view holds once it is still.
    if (!m_program.SettledWindowRect(m_program.MainWindow())) {
        m_failure = "the main window has no place on the screen\n" + m_program.Log();
        return false;
    }
    return true;
}

bool OperatorDemo::LaunchTownRecon()
{
    const unsigned long manager = LaunchTownReconUntilItFlies();
    if (manager)
        m_program.Close(manager);
    return manager != 0;
}

unsigned long OperatorDemo::LaunchTownReconUntilItFlies()
{
    const unsigned long manager = LaunchTownReconKeepingManager();
    // The flight is in the air once the program has read the clicks, which
    // a loaded machine does a while after they were made.
    if (manager && !WaitForTheLaunch()) {
        m_failure = "no flight was launched";
        return 0;
    }
    return manager;
}

unsigned long OperatorDemo::LaunchTownReconKeepingManager()
{
    FocusView();
    m_program.Key("f");
    const unsigned long manager = m_program.WaitForWindow("^Flight manager$");
    // Placed by the window manager as it shows, and by the program after.
    const std::optional<JourneyRect> rect = manager ? m_program.SettledWindowRect(manager) : std::nullopt;
    if (!rect) {
        m_failure = "F opened no flight manager\n" + m_program.Log();
        return 0;
    }
    m_program.Click(rect->x + kTownReconX, rect->y + kTownReconY);
    const auto [launchX, launchY] = LaunchFlightButton(*rect);
    m_program.Click(launchX, launchY);
    return manager;
}

bool OperatorDemo::LaunchTownReconAndCloseTheManagerByItsCloseBox()
{
    const unsigned long manager = LaunchTownReconUntilItFlies();
    if (!manager)
        return false;
    m_program.CloseByWindowManager(manager);
    if (!m_program.WaitUntilNoWindow("^Flight manager$")) {
        m_failure = "the close box did not close the flight manager";
        return false;
    }
    return true;
}

bool OperatorDemo::WaitForTheLaunch() const
{
    const auto deadline = std::chrono::steady_clock::now() + kJourneyPatience;
    while (ReadFileBytes(m_program.ConfigFile("registry.txt")).find("Launch Dialog") == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

JourneyRect OperatorDemo::View() const
{
    return m_program.WindowRect(m_program.MainWindow()).value_or(JourneyRect{});
}

bool OperatorDemo::FocusView() { return m_program.Focus(m_program.MainWindow()); }

void OperatorDemo::ClickViewCentre()
{
    const JourneyRect view = View();
    m_program.Click(view.CentreX(), view.CentreY());
}

QImage OperatorDemo::SettledPicture(const JourneyRect& area)
{
    // Two pictures agree only when the program drew between them: a
    // loaded machine may draw no frame in the time between two pictures.
    constexpr long kFramesApart = 2;
    const auto same = [](const QImage& a, const QImage& b) { return MeanDifference(a, b) < 1.0; };
    return m_program.WaitUntilStill(area, same, kFramesApart, 300ms).first;
}

} // namespace testsupport
