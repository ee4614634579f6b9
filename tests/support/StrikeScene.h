// tessivar.scn as a journey meets it: a hut on open ground in front of the
// camera, the mission planner beside the view, and Insert firing a test
// missile from the camera at the selected object. Whether the hut still
// stands is read from its pixels: its walls are a light brown that neither
// the dark ground nor fire, smoke or flying bricks show.
#pragma once

#include "support/Journey.h"

#include <chrono>

namespace testsupport {

// The strike scene's places for a journey that drives the program itself.
// Before the start: an RF source beside the hut, away from a missile's path.
void PlaceRFSourceBesideTheHut(JourneyProgram& program);
// Clicks on the main view: the RF source's mast, which opens its "RF Source
// Properties"; the hut, which selects it and opens its "Mesh properties".
void ClickTheRFSourceMast(JourneyProgram& program);
void ClickTheHut(JourneyProgram& program);

class StrikeScene {
public:
    explicit StrikeScene(JourneyOptions options = {});

    JourneyProgram& Program() { return m_program; }
    // Starts the scenario and waits until the hut shows in the main view.
    bool Start();
    const JourneyRect& View() const { return m_view; }

    // Before Start: an RF source beside the hut, away from a missile's path.
    void PlaceRFSource();
    // Clicks the RF source's mast, which opens its "RF Source Properties".
    void OpenRFSourceProperties();
    // Clicks the hut, which selects it and opens its "Mesh properties".
    bool SelectTheHut();
    void FireTestMissile();

    // Pixels of the hut's walls where it stands, now.
    int HutPixels() const;
    // Most of them still show: the hut has not been struck.
    bool HutStands() const;
    // Waits until the hut has been gone for a couple of seconds.
    bool WaitUntilTheHutFalls(std::chrono::milliseconds timeout = kJourneyPatience);

private:
    JourneyRect HutArea() const;

    JourneyProgram m_program;
    JourneyRect m_view;
    int m_standingPixels = 0;
};

} // namespace testsupport
