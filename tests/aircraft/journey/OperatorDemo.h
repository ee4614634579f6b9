// The operator's demo (demo.scn) as a user drives it: its view, and a
// reconnaissance flight launched as a user does it (F, "TownRecon.mis" on
// the Launch page, "Launch Flight").
#pragma once

#include "support/Journey.h"

#include <QImage>

#include <string>

namespace aircraftjourney {

using namespace std::chrono_literals;

class OperatorDemo {
public:
    testsupport::JourneyProgram& Program() { return m_program; }
    const testsupport::JourneyProgram& Program() const { return m_program; }

    // Starts demo.scn. False with the reason in Failure().
    bool Start();
    // Launches TownRecon.mis at the speed factor of 10 from the flight
    // manager, which is closed again: it would stand over the view.
    bool LaunchTownRecon();
    // The same launch with the flight manager left open: its window, or 0
    // with the reason in Failure().
    unsigned long LaunchTownReconKeepingManager();
    const std::string& Failure() const { return m_failure; }

    // The main window's view in screen coordinates.
    testsupport::JourneyRect View() const;
    void FocusView();
    void ClickViewCentre();

    // The area once two pictures of it in a row agree (a photo fades in and
    // is revealed from the top as it arrives).
    QImage SettledPicture(const testsupport::JourneyRect& area) const;

private:
    testsupport::JourneyProgram m_program;
    std::string m_failure;
};

// How far two pictures of one size differ: the mean of the colour
// channels' absolute differences, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b);

} // namespace aircraftjourney
