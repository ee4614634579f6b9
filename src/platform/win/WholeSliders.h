// Trackbars keep their length: a dialog's trackbar stands at the length the
// dialog was drawn with, and one a user could drag down to a stub no longer
// sets its value to any useful step.
//
// Offers: every slider of the application, from its first showing on, given
// the length it asks for as its smallest along its direction. Does not offer:
// a slider whose smallest length its dialog set itself (that one is kept).
#pragma once

namespace platform {

// Called once the application object exists.
void KeepSlidersWhole();

} // namespace platform
