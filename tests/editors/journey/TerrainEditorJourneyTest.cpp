// A new user opens the terrain editor (Ctrl+T in the planner) on the terrain
// demo and looks at its toolbar: every tool shows its picture on the bar's
// own ground, in a window the main window does not cover.
#include "support/FileBytes.h"
#include "support/Journey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

// The earth of the Point, Rectangle, Ellipse and Ramp tools' pictures.
bool IsEarth(QRgb c)
{
    return std::abs(qRed(c) - 150) < 24 && std::abs(qGreen(c) - 110) < 24 && std::abs(qBlue(c) - 60) < 24;
}

bool IsDark(QRgb c) { return qGray(c) < 48; }

// What the toolbar shows: which of its cells hold earth, and how many of its
// pixels are dark.
struct BarCount {
    std::set<int> cellsWithEarth;
    int dark = 0;
};

BarCount CountBar(const QImage& bar, int cell)
{
    BarCount count;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x) {
            const QRgb c = bar.pixel(x, y);
            if (IsEarth(c))
                count.cellsWithEarth.insert(x / cell);
            count.dark += IsDark(c) ? 1 : 0;
        }
    return count;
}

// Ctrl+T in the planner, as a user opens the editor: where its window
// stands once the window manager has placed it.
std::optional<JourneyRect> OpenEditor(JourneyProgram& program)
{
    const unsigned long planner = program.WaitForWindow("^Mission Planner");
    if (!planner)
        return std::nullopt;
    program.Focus(planner);
    program.Key("ctrl+t");
    const unsigned long editor = program.WaitForWindow("^Terrain Editor");
    return editor ? program.SettledWindowRect(editor) : std::nullopt;
}

TEST(TerrainEditorJourney, ctrlTOpensTheEditorWithAPictureOnEveryToolAndTheBarsOwnGround)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("terrainedit.scn")) << program.Failure();
    const std::optional<JourneyRect> window = OpenEditor(program);
    ASSERT_TRUE(window) << program.Log();

    // The toolbar: the top row of the editor's window, one picture a cell.
    constexpr int kBarHeight = 24, kCell = 24;
    const JourneyRect barArea{window->x, window->y, window->width, kBarHeight};
    const int darkAllowed = barArea.width * kBarHeight / 10;
    // The window shows before it paints: wait for the bar to look right.
    const QImage bar = program.WaitForPicture(barArea, [&](const QImage& picture) {
        const BarCount count = CountBar(picture, kCell);
        return count.cellsWithEarth.size() >= 4 && count.dark < darkAllowed;
    });
    ASSERT_FALSE(bar.isNull());
    const BarCount count = CountBar(bar, kCell);
    EXPECT_GE(count.cellsWithEarth.size(), 4u) << "the terrain tools' pictures on the bar";
    // The planner's window lies under the editor; its black bar must not show.
    EXPECT_LT(count.dark, darkAllowed) << "dark pixels on the toolbar";

    program.Close(program.MainWindow());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

// A user's hand edits: a Shape and a Mode the panel's lists do not hold, and
// a script whose threat clouds start at "12abc" and move at "0x10". Each is
// said in the log, the editor opens on the Box shape and the Arithmetic mode,
// and the exit writes back what the lists showed.
TEST(TerrainEditorJourney, handEditedPicksAndScriptNumbersAreSaidAndNeverWrittenBackBroken)
{
    JourneyProgram program;
    const std::string store = program.ConfigFile("registry.txt");
    std::ofstream(store, std::ios::trunc) << "[Software\\\\Fenzik\\\\Brelmora\\\\Terrain Editor]\n"
                                          << "dword\tShape\t7\ndword\tMode\t5\n";
    std::string scenario = testsupport::ReadFileBytes(program.DemoFile("terrainedit.scn"));
    scenario.insert(scenario.rfind("</Brelmora>"), "  <Script>\n"
                                                   "    <ThreatCloud Time=\"12abc\" Coords=\"10,10,0\" Speed=\"1\"/>\n"
                                                   "    <ThreatCloud Time=\"5\" Coords=\"20,20,0\" Speed=\"0x10\"/>\n"
                                                   "  </Script>\n");
    std::ofstream(program.DemoFile("terrainedit.scn"), std::ios::binary | std::ios::trunc) << scenario;

    ASSERT_TRUE(program.Start("terrainedit.scn")) << program.Failure();
    // Read before the log began, said as it begins.
    EXPECT_TRUE(program.WaitForLog("Time \"12abc\" is not a number; 0 is used")) << program.Log();
    EXPECT_TRUE(program.WaitForLog("Speed \"0x10\" is not a number; 0.5 is used")) << program.Log();

    const unsigned long planner = program.WaitForWindow("^Mission Planner");
    ASSERT_NE(0u, planner) << program.Log();
    program.Focus(planner);
    program.Key("ctrl+t");
    ASSERT_NE(0u, program.WaitForWindow("^Terrain Editor")) << program.Log();
    EXPECT_TRUE(program.WaitForLog("registry.txt: Terrain Editor\\Shape \"7\" lies outside 0..4; 0 is used"))
        << program.Log();
    EXPECT_TRUE(program.WaitForLog("registry.txt: Terrain Editor\\Mode \"5\" lies outside 0..3; 0 is used"))
        << program.Log();

    program.Close(program.MainWindow());
    ASSERT_TRUE(program.WaitForExit()) << program.Log();
    const std::string stored = testsupport::ReadFileBytes(store);
    EXPECT_NE(std::string::npos, stored.find("dword\tShape\t0\n")) << stored;
    EXPECT_NE(std::string::npos, stored.find("dword\tMode\t0\n")) << stored;
}

// The panel's edits: the runs of the field colour wider than any check box,
// in reading order (Height, then Range).
std::vector<JourneyRect> WhiteFields(const QImage& panel, int left, int top)
{
    constexpr int kWidest = 40;
    std::vector<JourneyRect> fields;
    for (int y = 0; y < panel.height(); ++y) {
        for (int x = 0; x < panel.width();) {
            int end = x;
            while (end < panel.width() && panel.pixel(end, y) == qRgb(255, 255, 255))
                ++end;
            const bool known = std::any_of(fields.begin(), fields.end(), [&](const JourneyRect& f) {
                return std::abs(f.x - (left + x)) < 4 && top + y - (f.y + f.height) <= 1;
            });
            if (end - x >= kWidest) {
                if (known) {
                    for (JourneyRect& f : fields)
                        if (std::abs(f.x - (left + x)) < 4)
                            f.height = top + y - f.y + 1;
                } else {
                    fields.push_back(JourneyRect{left + x, top + y, end - x, 1});
                }
            }
            x = std::max(end, x + 1);
        }
    }
    return fields;
}

// A new user types "nan" as the Range, takes the Line tool and drags once
// over the map: the box says the Range is no number, and the elevation file
// is as it was.
TEST(TerrainEditorJourney, aRangeTypedAsNanIsRefusedAndTheLineLeavesTheTerrainAlone)
{
    JourneyProgram program;
    const std::string elevation = program.DemoFile("Terrain/terrainedit.sem");
    const std::string before = testsupport::ReadFileBytes(elevation);
    ASSERT_TRUE(program.Start("terrainedit.scn")) << program.Failure();
    const std::optional<JourneyRect> window = OpenEditor(program);
    ASSERT_TRUE(window) << program.Log();
    program.Key("ctrl+l");

    // Under the toolbar lies the panel; its two edits show the field colour.
    constexpr int kBarHeight = 24, kPanelReach = 80;
    const JourneyRect panelArea{window->x, window->y + kBarHeight, window->width, kPanelReach};
    std::vector<JourneyRect> fields;
    program.WaitForPicture(panelArea, [&](const QImage& picture) {
        fields = WhiteFields(picture, panelArea.x, panelArea.y);
        return fields.size() >= 2;
    });
    ASSERT_GE(fields.size(), 2u) << "the Height and Range edits";
    // As a user replaces an edit's text: a click, the whole text marked, typed over.
    const auto typeInto = [&program](const JourneyRect& field, const std::string& text) {
        program.Click(field.CentreX(), field.CentreY());
        program.Key("End");
        program.Key("shift+Home");
        program.Type(text);
    };
    typeInto(fields[1], "nan");

    const int y = window->y + window->height / 2 + 40;
    program.MoveTo(window->CentreX() - 80, y);
    program.ButtonDown();
    program.MoveTo(window->CentreX(), y + 10);
    program.MoveTo(window->CentreX() + 80, y + 20);
    program.ButtonUp();
    EXPECT_TRUE(program.WaitForLog("\"CTerrainEditor::ModifyHeightField()\": Non-numeric value for range"))
        << program.Log();

    // A Height the tools take is remembered; the refused Range is not.
    typeInto(fields[0], "7");

    program.Close(program.MainWindow());
    ASSERT_TRUE(program.WaitForExit()) << program.Log();
    EXPECT_EQ(std::string::npos, program.Log().find("Undo area is empty")) << program.Log();
    EXPECT_TRUE(before == testsupport::ReadFileBytes(elevation)) << "the elevation file was changed";
    const std::string stored = testsupport::ReadFileBytes(program.ConfigFile("registry.txt"));
    EXPECT_EQ(std::string::npos, stored.find("nan")) << stored;
    EXPECT_NE(std::string::npos, stored.find("\tHeight\t7\n")) << stored;
}

} // namespace
