// Where the keyboard goes when a modal window closes: a message box, a file
// dialog, any dialog that runs a loop of its own until it is answered.
//
// Offers: the window that had the keyboard when the modal window opened
// (where the user left it: a dialog that shows a box about its own fields,
// the console whose "Save..." asked for a file name) takes it back once the
// modal window has gone; when that window has gone or hidden meanwhile, the
// modal window's owner takes it. A box right after another gives them back
// where the first found them; a window the answer opened keeps them. Left to itself, a window manager gives the
// keyboard to whichever window it picks: openbox picked the main window,
// where the next Escape, meant for the dialog still open, ended the program.
// Does not offer: anything for modeless windows; they close to whatever the
// window manager picks, as on any desktop.
#pragma once

namespace platform {

// Once, after the application exists.
void ReturnKeysAfterModalWindows();

} // namespace platform
