// Whether a message box is shown: it runs its own loop until it is answered,
// and the program's frame loop waits meanwhile. Kept apart from the box
// itself so that the few who ask need not see the rest.
#pragma once

namespace platform {

bool IsMessageBoxShowing();

} // namespace platform
