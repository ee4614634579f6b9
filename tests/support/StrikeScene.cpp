#include "support/StrikeScene.h"

#include "support/FileBytes.h"

#include <QColor>

#include <fstream>

#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace testsupport {

namespace {

// Where the hut stands in the main view, and the point a click on it takes,
// as shares of the view's width and height.
constexpr double kHutX = 0.585, kHutY = 0.475, kHutWidth = 0.075, kHutHeight = 0.08;
constexpr double kHutClickX = 0.621, kHutClickY = 0.515;

// An RF source to the left of the hut, away from the missile's path, and its
// mast in the main view as shares of the view's size.
constexpr const char* kRFSource = "  <RFSource XCoord=\"500\" YCoord=\"390\" Radius=\"10\" ModeFlags=\"1\"/>\n";
constexpr double kMastX = 0.194, kMastY = 0.671;

// The walls' light and shaded browns; the ground is greener, fire yellower,
// smoke greyer and the bricks redder.
bool IsHutBrown(const QColor& c)
{
    if (c.red() < 50)
        return false;
    const double green = double(c.green()) / c.red(), blue = double(c.blue()) / c.red();
    return green >= 0.70 && green <= 0.88 && blue >= 0.45 && blue <= 0.70;
}

int CountHutBrown(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += IsHutBrown(picture.pixelColor(x, y));
    return count;
}

// A struck hut fades out within a second and burns where it stood.
bool Fallen(int pixels, int standing) { return pixels * 5 < standing; }
// Longer than the fireball of a burst lasts, and over a few frames however
// slowly they come.
constexpr auto kGoneFor = 2s;
constexpr long kGoneForFrames = 4;

} // namespace

void PlaceRFSourceBesideTheHut(JourneyProgram& program)
{
    const std::string path = program.DemoFile("Scenes/strike.mob");
    std::string scene = ReadFileBytes(path);
    scene.insert(scene.find("  <Camera"), kRFSource);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << scene;
}

void ClickTheRFSourceMast(JourneyProgram& program) { ClickInMainView(program, kMastX, kMastY); }

void ClickTheHut(JourneyProgram& program) { ClickInMainView(program, kHutClickX, kHutClickY); }

StrikeScene::StrikeScene(JourneyOptions options) : m_program(std::move(options)) {}

bool StrikeScene::Start()
{
    if (!m_program.Start("tessivar.scn"))
        return false;
    m_view = m_program.WindowRect(m_program.MainWindow()).value_or(JourneyRect{});
    if (m_view.width <= 0)
        return false;
    // The first frames take a while on a software renderer.
    const QImage hut = m_program.WaitForPicture(
        HutArea(), [](const QImage& picture) { return CountHutBrown(picture) > 200; });
    m_standingPixels = CountHutBrown(hut);
    return m_standingPixels > 200;
}

void StrikeScene::PlaceRFSource() { PlaceRFSourceBesideTheHut(m_program); }

void StrikeScene::OpenRFSourceProperties() { ClickTheRFSourceMast(m_program); }

bool StrikeScene::SelectTheHut()
{
    // The view has the keyboard first: a click that also activates the main
    // window races the window manager's activation against the program's
    // own of Mesh properties, which a loaded machine now and then loses.
    m_program.Focus(m_program.MainWindow());
    ClickTheHut(m_program);
    // Focusing asks the window manager again when it is slow to answer, and
    // on a loaded machine it may carry out a late request after the program
    // activated Mesh properties, giving the main window the keys back: the
    // window that opened shows the selection, and the keys are then given to
    // it as a user's click on it would.
    const unsigned long properties = m_program.WaitForWindow("^Mesh properties$");
    return properties != 0 && m_program.Focus(properties);
}

void StrikeScene::FireTestMissile()
{
    m_program.Focus(m_program.MainWindow());
    m_program.Key("Insert");
}

JourneyRect StrikeScene::HutArea() const
{
    return JourneyRect{m_view.x + int(kHutX * m_view.width), m_view.y + int(kHutY * m_view.height),
                       int(kHutWidth * m_view.width), int(kHutHeight * m_view.height)};
}

int StrikeScene::HutPixels() const { return CountHutBrown(m_program.Screenshot(HutArea())); }

bool StrikeScene::HutStands() const { return HutPixels() * 2 > m_standingPixels; }

bool StrikeScene::WaitUntilTheHutFalls(std::chrono::milliseconds timeout)
{
    // A burst beside the hut hides it for a moment; a struck hut stays gone.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<std::chrono::steady_clock::time_point> goneSince;
    long goneSinceFrame = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto now = std::chrono::steady_clock::now();
        if (!Fallen(HutPixels(), m_standingPixels)) {
            goneSince.reset();
        } else if (!goneSince) {
            goneSince = now;
            goneSinceFrame = m_program.FramesShown();
        } else if (now - *goneSince >= kGoneFor && m_program.FramesShown() >= goneSinceFrame + kGoneForFrames) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

} // namespace testsupport
