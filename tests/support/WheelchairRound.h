// What the wheelchair journeys share: the start screen is a plain dark
// green, the game shows a pale sky at the top of the view, and a click low
// in the middle of the start screen ("CLICK TO START") starts the round.
#pragma once

#include "support/Journey.h"

#include <QColor>
#include <QImage>

namespace testsupport {

inline bool ShowsTheSky(const QImage& view)
{
    return view.pixelColor(view.width() / 10, view.height() / 10).lightness() > 140;
}

inline void ClickToStart(JourneyProgram& program, const JourneyRect& view)
{
    program.Click(view.CentreX(), view.y + view.height * 2 / 3);
}

// Clicks "CLICK TO START" once the start screen has drawn its first frames;
// whether the round then shows the sky.
inline bool StartRound(JourneyProgram& program, const JourneyRect& view)
{
    program.WaitForFrames(4, 2s);
    ClickToStart(program, view);
    return ShowsTheSky(program.WaitForPicture(view, ShowsTheSky));
}

} // namespace testsupport
