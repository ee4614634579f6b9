// The console's commands: "explosion", "kick", "midi", "volume", "netview",
// "sapi", "cls" and "help", named in any case. Every outcome is a log line
// or the command's effect. Main thread only.
#pragma once

// The text as typed, without the "> " echo the console logs first.
void ExecuteConsoleCommand(const char* pszText);
