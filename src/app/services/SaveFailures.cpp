/*
 * Turns failed saves into message boxes, shown at once or held back and joined into one.
 * ReportFailedSave builds its line with FailedSaveText and, while the nesting count is above 0,
 * adds it to a list shared by the whole program; the outermost EndGatheringFailedSaves shows that
 * list. Every begin needs its end, or the lines stay in memory unseen.
 */
#include "app/services/SaveFailures.h"

#include "platform/fs/AtomicFile.h"
#include "platform/fs/Path.h"
#include "platform/win/MessageBox.h"

#include <vector>

namespace {

// Gatherings nest: the box waits for the outermost one to end.
int g_nGathering = 0;
std::vector<std::string> g_gathered;

} // namespace

std::string FailedSaveText(const std::string& file, const std::string& reason)
{
    // A name chosen in a file dialog or taken from a data file comes in the
    // program's own form, with backslashes.
    const std::string shown = platform::fs::ToNativePath(file);
    return reason.empty() ? shown : shown + ": " + reason;
}

std::string FailedSaveText(const std::string& file) { return FailedSaveText(file, platform::LastWriteError()); }

std::string LeftInPlaceText(const std::string& file, bool bReplacesAFile)
{
    return bReplacesAFile ? platform::fs::ToNativePath(file) + " is as it was before." : "no file was made.";
}

void ReportFailedSave(const std::string& file, const std::string& reason)
{
    const std::string line = FailedSaveText(file, reason);
    if (IsGatheringFailedSaves()) {
        g_gathered.push_back(line);
        return;
    }
    const std::string text = "Could not save " + line + "\n\nThe changes to it are lost.";
    MessageBox(nullptr, text.c_str(), kSaveFailedCaption, MB_OK | MB_ICONERROR);
}

void ReportFailedSave(const std::string& file) { ReportFailedSave(file, platform::LastWriteError()); }

bool IsGatheringFailedSaves() { return g_nGathering > 0; }

void BeginGatheringFailedSaves()
{
    if (g_nGathering++ == 0)
        g_gathered.clear();
}

void EndGatheringFailedSaves()
{
    // The order of the tests matters: an end without a begin leaves the count at 0, and an inner
    // end only lowers it, say from 2 to 1, and shows nothing.
    if (g_nGathering == 0 || --g_nGathering > 0 || g_gathered.empty())
        return;
    std::string text = "These files could not be saved; the changes to them are lost:\n";
    for (const std::string& line : g_gathered)
        text += "\n" + line;
    // The lines are already copied into text.
    g_gathered.clear();
    MessageBox(nullptr, text.c_str(), kSaveFailedCaption, MB_OK | MB_ICONERROR);
}
