// The mission planner's window as a journey meets it: where its tools sit on
// the toolbar and where a point of the terrain shows on its map. The demo's
// terrains are 1001 grid units across and their maps 501 pixels, so at the
// planner's first zoom a map pixel stands for two grid units.
#pragma once

#include "support/FileBytes.h"
#include "support/Journey.h"
#include "support/WidgetPictures.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace testsupport {

// A scenario of the demo's ground with nothing on it, editable, under the
// map picture given (a name of the demo copy's Terrain folder).
inline std::string DemoGroundScenario(const std::string& map)
{
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Brelmora>\n  <Environment Edit=\"1\">\n"
           "    <Terrain Name=\"Terrain\\demo.sem\" Cache=\"0\"/>\n    <Map Name=\"Terrain\\" +
           map + "\"/>\n  </Environment>\n</Brelmora>\n";
}

// The planner's title begins so, followed by the current mission's name.
constexpr const char* kPlannerTitle = "^Mission Planner";

enum class PlannerTool { kSelect, kAnimatedMesh, kTree };

// A click on the tool's button, measured on the planner's toolbar.
inline void ClickPlannerTool(JourneyProgram& program, const JourneyRect& planner, PlannerTool tool)
{
    constexpr int kButtonRow = 14;
    // Buttons stand about 25 pixels apart: the animated mesh tool is the
    // fourth before the tree tool.
    const int x = tool == PlannerTool::kSelect ? 98 : tool == PlannerTool::kAnimatedMesh ? 361 : 461;
    program.Click(planner.x + x, planner.y + kButtonRow);
}

// The map begins under the toolbar, whose buttons take two rows across the
// map's width.
constexpr int kPlannerToolbarHeight = 55;
constexpr float kPlannerPixelsPerUnit = 501.0f / 1001.0f;

// Where a terrain point (grid units) shows on the map, in screen coordinates.
inline std::pair<int, int> PlannerMapPoint(const JourneyRect& planner, float x, float y)
{
    return {planner.x + int(x * kPlannerPixelsPerUnit + 0.5f),
            planner.y + kPlannerToolbarHeight + int(y * kPlannerPixelsPerUnit + 0.5f)};
}

// A click on the map where a terrain point (grid units) shows.
inline void ClickPlannerMap(JourneyProgram& program, const JourneyRect& planner, float x, float y, int button = 1)
{
    const auto [px, py] = PlannerMapPoint(planner, x, y);
    program.Click(px, py, button);
}

// The properties of Station Road in the demo town, opened as a user does:
// the planner's select tool, then the street's menu on the map ("Delete",
// then "Properties...") at a point halfway between two crossings and clear
// of every other object of the town. 0 when they did not open.
inline unsigned long OpenStationRoadProperties(JourneyProgram& program)
{
    constexpr float kStationRoadX = 520, kStationRoadY = 505;
    const unsigned long plannerWindow = program.WaitForWindow(kPlannerTitle);
    const std::optional<JourneyRect> planner =
        plannerWindow ? program.SettledWindowRect(plannerWindow) : std::optional<JourneyRect>();
    if (!planner)
        return 0;
    ClickPlannerTool(program, *planner, PlannerTool::kSelect);
    ClickPlannerMap(program, *planner, kStationRoadX, kStationRoadY, 3);
    program.Key("Down");
    program.Key("Down");
    program.Key("Return");
    return program.WaitForWindow("^Street properties$");
}

// Station Road's properties opened as above, the text typed at the end of
// its name (the dialog's last row, right of its label, which a click gives
// the keyboard) and the dialog closed; false when it did not open or close.
inline bool AppendToStationRoadName(JourneyProgram& program, const std::string& text)
{
    const unsigned long dialog = OpenStationRoadProperties(program);
    const std::optional<JourneyRect> rect = dialog ? program.SettledWindowRect(dialog) : std::nullopt;
    if (!rect)
        return false;
    program.Click(rect->x + rect->width * 2 / 3, rect->y + rect->height - 22);
    program.Key("End");
    program.Type(text);
    program.CloseByWindowManager(dialog);
    return program.WaitUntilNoWindow("^Street properties$");
}

// Asks for a file of the current terrain's folder as a user does: "Open..."
// (Ctrl+O) in the main window, its name typed into the file dialog, Enter;
// false when the dialog did not show.
inline bool AskToOpenFromMainWindow(JourneyProgram& program, const std::string& file)
{
    program.Focus(program.MainWindow());
    program.Key("ctrl+o");
    const unsigned long dialog = program.WaitForWindow("^Open file");
    if (!dialog)
        return false;
    program.Focus(dialog);
    // The file name field opens on the current terrain's name, selected.
    program.Type(file);
    program.Key("Return");
    return true;
}

// Opens a file of the current terrain's folder as a user does: "Open..."
// (Ctrl+O) in the main window, its name typed into the file dialog. The main
// window once its title ends with the file's name; 0 when it did not open.
inline unsigned long OpenFromMainWindow(JourneyProgram& program, const std::string& file)
{
    if (!AskToOpenFromMainWindow(program, file))
        return 0;
    std::string title;
    for (char c : file)
        title += c == '.' ? std::string("\\.") : std::string(1, c);
    return program.WaitForWindow(title + "$");
}

// Saves the scene as a user does: "Save objects..." (Ctrl+J) in the main
// window, the name typed into its dialog (whose field opens on the scene's
// name, selected). The saved file's text once it is whole; empty when no
// whole file came.
inline std::string SaveSceneFromMainWindow(JourneyProgram& program, const std::string& name)
{
    program.Focus(program.MainWindow());
    program.Key("ctrl+j");
    const unsigned long save = program.WaitForWindow("^Save scene$");
    if (!save)
        return {};
    program.Focus(save);
    program.Type(name);
    program.Key("Return");
    std::string saved;
    const bool whole = WaitUntil([&] {
        for (const std::string& path : {program.DemoFile("Scenes/" + name), program.DemoFile(name)})
            if (std::filesystem::exists(path))
                saved = ReadFileBytes(path);
        return saved.find("</Scene>") != std::string::npos;
    });
    return whole ? saved : std::string();
}

// The planner's window settled on the screen and its place, once it draws
// the flights where they are, which it does only when asked (Ctrl+L);
// window 0 when it did not show.
inline std::pair<unsigned long, std::optional<JourneyRect>> PlannerShowingFlights(JourneyProgram& program)
{
    const unsigned long window = program.WaitForWindow(kPlannerTitle);
    const std::optional<JourneyRect> rect = window ? program.SettledWindowRect(window) : std::nullopt;
    if (!rect)
        return {0, std::nullopt};
    program.Focus(window);
    program.Key("ctrl+l");
    return {window, rect};
}

// The selected flight's symbol on the planner's map: the only thing drawn
// in pure green.
inline int SelectedFlightPixels(const QImage& picture)
{
    return CountPixels(picture, [](QRgb c) { return qGreen(c) >= 250 && qRed(c) <= 10 && qBlue(c) <= 10; });
}

} // namespace testsupport
