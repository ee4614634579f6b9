// The log and the save reports, in the fuzz build: the readers report into
// them, and nothing of it is of interest here.
#include "app/log/Log.h"
#include "app/services/SaveFailures.h"

void LogPrint(const char*, bool) {}
bool LogPrintOnce(const std::string&, const char*) { return false; }
void LogPrintInt(int) {}
void LogPrintFloat(float) {}
void CreateLogWindow(HWND) {}
void ReportFailedSave(const std::string&, const std::string&) {}
void ReportFailedSave(const std::string&) {}
