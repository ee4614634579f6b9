// The operator's demo (demo.scn) as a user drives it: its view, and a
// reconnaissance flight launched as a user does it (F, "TownRecon.mis" on
// the Launch page, "Launch Flight").
#pragma once

#include "support/Journey.h"

#include <QImage>

#include <string>
#include <utility>

namespace testsupport {

// Where "Launch Flight" stands on the flight manager's Launch page (its
// bottom right, at its text's width), in screen coordinates.
std::pair<int, int> LaunchFlightButton(const JourneyRect& manager);

class OperatorDemo {
public:
    explicit OperatorDemo(JourneyOptions options = {}) : m_program(std::move(options)) {}

    JourneyProgram& Program() { return m_program; }
    const JourneyProgram& Program() const { return m_program; }

    // Starts demo.scn and waits until the main window stands still. False
    // with the reason in Failure().
    bool Start();
    // Launches TownRecon.mis at the speed factor of 10 from the flight
    // manager, which is closed again: it would stand over the view.
    bool LaunchTownRecon();
    // The same launch with the flight manager left open: its window, 0 when
    // F opened none.
    unsigned long LaunchTownReconKeepingManager();
    // The same launch, then the flight manager closed by the window
    // manager's close box, as a user closes it with a flight in the air.
    bool LaunchTownReconAndCloseTheManagerByItsCloseBox();
    const std::string& Failure() const { return m_failure; }

    // The main window's view in screen coordinates.
    JourneyRect View() const;
    bool FocusView();
    void ClickViewCentre();

    // The area once two pictures of it in a row agree (a photo fades in and
    // is revealed from the top as it arrives).
    QImage SettledPicture(const JourneyRect& area);

private:
    // The launch, waited for until the flight is in the air: the flight
    // manager's window, 0 with the reason in Failure() when it is not.
    unsigned long LaunchTownReconUntilItFlies();
    // A launch writes the launch page's settings at once: true once they are
    // in the settings file.
    bool WaitForTheLaunch() const;

    JourneyProgram m_program;
    std::string m_failure;
};

} // namespace testsupport
