// Where the keyboard goes when a modal window closes: a message box, a file
// dialog, any dialog that runs a loop of its own until it is answered; and
// when a modeless window with the keyboard closes.
//
// Offers: the window that had the keyboard when the modal window opened
// (where the user left it: a dialog that shows a box about its own fields,
// the console whose "Save..." asked for a file name) takes it back once the
// modal window has gone; when that window has gone or hidden meanwhile, the
// modal window's owner takes it. A box right after another gives them back
// where the first found them; a window the answer opened keeps them. Left to itself, a window manager gives the
// keyboard to whichever window it picks: openbox picked the main window,
// where the next Escape, meant for the dialog still open, ended the program.
// A modeless window (a tool window opened over the planner) that has the
// keyboard when it closes gives it back the same way: to the window that had
// it when the tool window opened, so the planner's keys stay the planner's
// rather than reaching the main window, whose Escape ends the program.
// Does not offer: anything for a modeless window closed while another window
// had the keyboard; that keeps it.
#pragma once

namespace platform {

// Once, after the application exists.
void ReturnKeysAfterModalWindows();

} // namespace platform
