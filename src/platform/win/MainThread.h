// Work handed to the main thread.
//
// Offers: telling whether the caller runs on the main thread (the thread of
// the Qt application, or before there is one the thread that started the
// program); posting a function from any thread to run later on the main
// thread, in posting order. With a Qt application the functions run from its
// event loop; RunPostedWork runs them at once (tests, or a loop of our own).
// Does not offer: waiting for the work to be done, cancelling it.
#pragma once

#include <functional>

namespace platform {

bool IsMainThread();
void PostToMainThread(std::function<void()> work);
// Runs what was posted so far; on another thread it does nothing. Returns
// how many functions ran.
int RunPostedWork();

} // namespace platform
