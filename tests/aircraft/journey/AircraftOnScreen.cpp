#include "AircraftOnScreen.h"

#include "support/ProgramClock.h"

#include <chrono>
#include <cstdlib>
#include <vector>

namespace aircraftjourney {

namespace {

using testsupport::JourneyRect;
using testsupport::OperatorDemo;

// Pixels are compared on a grid this coarse; an aircraft covers at least
// this many cells of it.
constexpr int kCell = 2;
constexpr size_t kAircraftCells = 8;

int Distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Grid cells that differ between the two sizes and agree between the two
// pictures at the shown size.
std::vector<char> AircraftCells(const QImage& shown, const QImage& actual, const QImage& shownAgain)
{
    const int w = shown.width() / kCell, h = shown.height() / kCell;
    std::vector<char> cells(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = shown.pixel(x * kCell, y * kCell);
            cells[size_t(y * w + x)] = Distance(p, actual.pixel(x * kCell, y * kCell)) > 60
                                    && Distance(p, shownAgain.pixel(x * kCell, y * kCell)) < 20;
        }
    return cells;
}

// The largest 4-connected group of cells: its cell nearest its centre.
std::optional<QPoint> MiddleOfLargestGroup(std::vector<char> cells, int w, int h)
{
    std::vector<int> best;
    for (int start = 0; start < w * h; ++start) {
        if (!cells[size_t(start)])
            continue;
        std::vector<int> group{start};
        cells[size_t(start)] = 0;
        for (size_t i = 0; i < group.size(); ++i) {
            const int x = group[i] % w, y = group[i] / w;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next)
                if (n[0] >= 0 && n[0] < w && n[1] >= 0 && n[1] < h && cells[size_t(n[1] * w + n[0])]) {
                    cells[size_t(n[1] * w + n[0])] = 0;
                    group.push_back(n[1] * w + n[0]);
                }
        }
        if (group.size() > best.size())
            best.swap(group);
    }
    if (best.size() < kAircraftCells)
        return std::nullopt;
    double cx = 0, cy = 0;
    for (int c : best) {
        cx += c % w;
        cy += c / w;
    }
    cx /= double(best.size());
    cy /= double(best.size());
    int nearest = best.front();
    double nearestDistance = 1e18;
    for (int c : best) {
        const double d = (c % w - cx) * (c % w - cx) + (c / w - cy) * (c / w - cy);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = c;
        }
    }
    return QPoint(nearest % w * kCell, nearest / w * kCell);
}

} // namespace

void HoldTheAircraftAndTheCamera(OperatorDemo& demo)
{
    demo.FocusView();
    demo.Program().Key("p");
    demo.Program().Key("space");
    // Frames to take both in, at a few frames a second.
    demo.Program().WaitForFrames(3, std::chrono::seconds(1));
}

void LetTheAircraftFlyOn(OperatorDemo& demo, std::chrono::milliseconds span)
{
    demo.FocusView();
    demo.Program().Key("p");
    demo.Program().Key("alt+1");
    // From the frame that read the keys.
    demo.Program().WaitForFrames(1);
    testsupport::WaitForProgramTime(demo.Program(), std::chrono::steady_clock::now(), span);
}

std::optional<QPoint> FindAnAircraft(OperatorDemo& demo)
{
    testsupport::JourneyProgram& program = demo.Program();
    const JourneyRect view = demo.View();
    demo.FocusView();
    // Smoke and fire move on, so no picture of the view settles for sure:
    // each switch is given time for a few frames, and at least that many of
    // the program's frames, more on each try.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const long frames = 2 * attempt + 1;
        const auto time = std::chrono::milliseconds(700 * attempt);
        const QImage shown = program.Screenshot(view);
        program.Key("z");
        program.WaitForFrames(frames, time);
        const QImage actual = program.Screenshot(view);
        program.Key("z");
        program.WaitForFrames(frames, time);
        const QImage shownAgain = program.Screenshot(view);
        const std::optional<QPoint> at = MiddleOfLargestGroup(AircraftCells(shown, actual, shownAgain),
                                                              shown.width() / kCell, shown.height() / kCell);
        if (at)
            return QPoint(view.x + at->x(), view.y + at->y());
    }
    return std::nullopt;
}

} // namespace aircraftjourney
