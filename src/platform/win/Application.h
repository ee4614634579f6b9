// The process-wide Qt application.
//
// Offers: creating it once, on a chosen platform plug-in ("offscreen" for
// tests), with numbers kept in the C locale whatever the user's locale: Qt
// sets the process locale from the environment when it starts, and every
// number the program writes to or reads from a file must not follow it.
// Does not offer: the main window and its messages (they come with the window
// service).
#pragma once

namespace platform {

// platformName may be null for Qt's default. Safe to call more than once.
void StartApplication(int& argc, char** argv, const char* platformName = nullptr);
bool IsApplicationStarted();

// Sets LC_NUMERIC back to "C"; StartApplication does it, and so may anything
// that changed the process locale.
void KeepNumbersInCLocale();

} // namespace platform
