// What the vehicle journeys share: the course demo started with its race
// window holding the keyboard, the race roster written for a field of a
// given size, the "Start race" button of "Configure race", and the truck's
// olive paint the pictures are judged by.
#pragma once

#include "support/Journey.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace racejourney {

constexpr const char* kCourse = "plemwick.scn";
constexpr const char* kRoster = "RaceRoster.xml";

// The race's main window: the course editor opens beside it, sometimes
// first, so it is found by its title.
inline unsigned long RaceWindow(const testsupport::JourneyProgram& program)
{
    return program.WaitForWindow("^Plemwick");
}

// Starts the course demo with its main window holding the keyboard. The
// Course Editor comes with the race and may stand over the view's left part:
// its map shares the truck's colours and it holds still while the view
// moves, so the journeys' pictures leave it out.
inline bool StartCourse(testsupport::JourneyProgram& program)
{
    program.LeaveOutOfPictures("^Course Editor");
    if (!program.Start(kCourse) || !RaceWindow(program))
        return false;
    program.Focus(RaceWindow(program));
    return true;
}

// The 3-D view above and left of the speedometer and the dialogs that open
// in the window's bottom-right corner.
inline testsupport::JourneyRect ViewArea(const testsupport::JourneyProgram& program)
{
    using testsupport::JourneyRect;
    const JourneyRect window = program.WindowRect(RaceWindow(program)).value_or(JourneyRect{});
    return JourneyRect{window.x, window.y, window.width * 3 / 4, window.height * 3 / 4};
}
// The middle of "Start race", from the dialog's bottom-right corner: it
// stands left of "Cancel".
constexpr int kStartRaceFromRight = 139;
constexpr int kStartRaceFromBottom = 21;

// The simulation moves on by this much a frame (by default), so that keys
// held for a number of the program's frames drive the same path however fast
// a busy machine draws them. A long drive takes a longer step, so that it
// needs fewer of the frames a busy machine draws slowly.
constexpr int kStepMs = 20;

inline testsupport::JourneyOptions FixedStepOptions(int stepMs = kStepMs)
{
    testsupport::JourneyOptions options;
    options.environment.push_back("BRELMORA_STEP_MS=" + std::to_string(stepMs));
    return options;
}

// Waits while the program moves its simulation on by the span, however
// slowly a busy machine draws its frames; false only when the program
// stopped drawing (a few frames in the journeys' patience).
inline bool WaitSimulated(testsupport::JourneyProgram& program, double seconds, int stepMs = kStepMs)
{
    using namespace std::chrono_literals;
    constexpr long kFramesAtATime = 5;
    for (long left = std::lround(seconds * 1000 / stepMs); left > 0; left -= kFramesAtATime)
        if (!program.WaitForFrames(std::min(left, kFramesAtATime), 0ms))
            return false;
    return true;
}

// The player and n opponents, each the same vehicle.
inline void WriteRoster(const std::string& path, int nOpponents)
{
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<RaceRoster>\n  <Player Name=\"Truck\"/>\n"
           "  <Opponents>\n";
    for (int i = 0; i < nOpponents; ++i)
        out << "    <Opponent Name=\"RallyTruck\"/>\n";
    out << "  </Opponents>\n</RaceRoster>\n";
}

inline void ClickStartRace(testsupport::JourneyProgram& program, const testsupport::JourneyRect& dialog)
{
    program.Click(dialog.x + dialog.width - kStartRaceFromRight, dialog.y + dialog.height - kStartRaceFromBottom);
}

// The truck's olive paint, lit or in shade; the ground's grass is greener,
// its mud redder and the gates red and white.
inline bool IsOlive(QRgb p)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return g >= b + 20 && r >= b + 15 && std::abs(r - g) <= std::max(12, g / 5);
}

// The share of the picture in olive paint, looking at every step-th pixel
// of every step-th row.
inline double OliveShare(const QImage& picture, int step)
{
    int olive = 0, all = 0;
    for (int y = 0; y < picture.height(); y += step)
        for (int x = 0; x < picture.width(); x += step, ++all)
            olive += IsOlive(picture.pixel(x, y)) ? 1 : 0;
    return all ? double(olive) / all : 0.0;
}

// The demo truck's olive drab: yellower than the grass and the hills, not
// red like the gates, brighter than the shaded ground; or its back in the
// glow of its lights, a pale cream far brighter than the fog on the hills.
inline bool IsPaint(QRgb p)
{
    const QColor c(p);
    const bool olive = c.hsvHue() >= 58 && c.hsvHue() <= 82 && c.hsvSaturation() > 80 && c.value() > 50;
    const bool lit = c.hsvHue() >= 50 && c.hsvHue() <= 75 && c.hsvSaturation() > 40 && c.value() > 180;
    return olive || lit;
}

// The middle of the paint in the view's middle half, where the chase camera
// keeps the vehicle; nothing when too little of it shows.
inline std::optional<QPoint> FindVehicle(const QImage& view)
{
    long sx = 0, sy = 0, n = 0;
    for (int y = view.height() / 4; y < view.height() * 3 / 4; y += 2)
        for (int x = view.width() / 4; x < view.width() * 3 / 4; x += 2)
            if (IsPaint(view.pixel(x, y)))
                sx += x, sy += y, ++n;
    if (n < 20)
        return std::nullopt;
    return QPoint(int(sx / n), int(sy / n));
}

} // namespace racejourney
