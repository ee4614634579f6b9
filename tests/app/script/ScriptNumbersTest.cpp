// The scenario's script is read when the program starts, before its log
// exists (the scenario names the log's file): a launch time or a threat
// cloud's number that is refused there is still said in the log, once, with
// the file, the field and the text as written, and the event takes the
// reader's default; the script saved from it reads back without a word.
#include "app/log/Log.h"
#include "app/script/Scenario.h"
#include "platform/win/FileDialog.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testsupport::LogLines;

struct ScriptNumber {
    const char* element;
    const char* field;
    const char* text;
    // The text as the log shows it, in the program's code page (a
    // character it lacks by its code point).
    const char* shown;
    const char* fault;
    float used;
};

const char kForeignMinus[] = "\xE2\x88\x92"
                             "16";

const ScriptNumber kNumbers[] = {
    {"LaunchMission", "Time", "12abc", "12abc", "is not a number", 0},
    {"LaunchMission", "Time", "0x10", "0x10", "is not a number", 0},
    {"LaunchConvoy", "Time", "nan", "nan", "is not a number", 0},
    {"LaunchMission", "Time", kForeignMinus, "<U+2212>16", "is not a number", 0},
    {"LaunchMission", "Time", "-5", "-5", "lies outside 0..1e+06", 0},
    {"ThreatCloud", "Time", "1e999", "1e999", "is out of range", 0},
    {"ThreatCloud", "Speed", "0x10", "0x10", "is not a number", 0.5f},
    {"ThreatCloud", "Speed", "inf", "inf", "is not a number", 0.5f},
    {"ThreatCloud", "Speed", "9", "9", "lies outside 0.3..1.5", 1.5f},
    {"ThreatCloud", "Coords", "1,2", "1,2", "is not three numbers", 0},
};

// Row i's event: a mission or a convoy named "e<i>", or a threat cloud at x
// = 100 + i, or, when its coordinates are the row's, starting at 100 + i.
std::string EventOf(size_t i, const ScriptNumber& row)
{
    const std::string id = std::to_string(100 + i);
    const std::string field = std::string(row.field) + "=\"" + row.text + "\"";
    std::string text = std::string("<") + row.element + " " + field;
    if (std::string(row.element) == "ThreatCloud") {
        if (std::string(row.field) != "Time")
            text += " Time=\"" + id + "\"";
        if (std::string(row.field) != "Coords")
            text += " Coords=\"" + id + ",1,0\"";
        if (std::string(row.field) != "Speed")
            text += " Speed=\"1\"";
    } else {
        text += std::string(row.element) == "LaunchConvoy" ? " ManifestName=\"e" : " Name=\"e";
        text += std::to_string(i) + "\"";
    }
    return text + "/>";
}

const SCRIPTEVENT* FindEvent(size_t i, const ScriptNumber& row)
{
    for (int k = 0; k < CScenario::GetEventCount(); ++k) {
        const SCRIPTEVENT* e = CScenario::GetEvent(k);
        if (std::string(row.element) != "ThreatCloud") {
            if (e->pszName && e->pszName == "e" + std::to_string(i))
                return e;
        } else if (e->nKind == SCRIPTEVENT::kThreatCloud) {
            const float id = float(100 + i);
            if (std::string(row.field) == "Coords" ? e->fStartTime == id : e->afCoords[0] == id)
                return e;
        }
    }
    return nullptr;
}

float Used(const SCRIPTEVENT& e, const ScriptNumber& row)
{
    const std::string field = row.field;
    return field == "Time" ? e.fStartTime : field == "Speed" ? e.fSpeed : e.afCoords[0] + e.afCoords[1];
}

int CountLines(const std::string& a, const std::string& b)
{
    int count = 0;
    for (const std::string& line : LogLines())
        count += line.find(a) != std::string::npos && line.find(b) != std::string::npos;
    return count;
}

// As the program starts: the scenario first, then the log. Each fault is
// written to standard error; the exit code is 0 when there is none.
void StartWithTheScript(const std::string& folder)
{
    std::vector<std::string> faults;
    const auto expect = [&faults](bool bHolds, const std::string& what) {
        if (!bHolds)
            faults.push_back(what);
    };
    const std::string path = folder + "/script.scn";
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Brelmora><Environment/><Script>";
    for (size_t i = 0; i < std::size(kNumbers); ++i)
        xml += EventOf(i, kNumbers[i]);
    std::ofstream(path, std::ios::binary) << xml + "</Script></Brelmora>\n";

    expect(CScenario::Create(path.c_str()) == 0, "the scenario loads");
    InitLog();
    for (size_t i = 0; i < std::size(kNumbers); ++i) {
        const ScriptNumber& row = kNumbers[i];
        const std::string name = std::string(row.element) + " " + row.field + " \"" + row.shown + "\"";
        const SCRIPTEVENT* e = FindEvent(i, row);
        expect(e != nullptr, name + ": its event is read");
        if (e)
            expect(Used(*e, row) == row.used, name + ": takes " + std::to_string(row.used) + ", not " +
                                                  std::to_string(Used(*e, row)));
        const std::string said = path + ": " + row.field + " \"" + row.shown + "\" " + row.fault;
        expect(CountLines(said, " is used") == 1, name + ": said once as " + said);
    }

    // Saved, the script reads back as it was taken, without a word.
    const std::string saved = folder + "/saved.scn";
    platform::FileDialogService::SetScripted(true);
    platform::FileDialogService::QueueAnswer(saved);
    expect(CScenario::SaveAs(), "the script is saved");
    CScenario::Destroy();
    InitLog();
    expect(CScenario::Create(saved.c_str()) == 0, "the saved scenario loads");
    for (size_t i = 0; i < std::size(kNumbers); ++i) {
        const SCRIPTEVENT* e = FindEvent(i, kNumbers[i]);
        expect(e && Used(*e, kNumbers[i]) == kNumbers[i].used, std::to_string(i) + ": saved as taken");
    }
    expect(CountLines(saved, "") == 0, "the saved script is read without a word");
    CScenario::Destroy();

    for (const std::string& fault : faults)
        std::fprintf(stderr, "FAULT: %s\n", fault.c_str());
    for (const std::string& line : LogLines())
        std::fprintf(stderr, "log: %s\n", line.c_str());
    std::fflush(stderr);
    // This process ends here, without its folder's own clean-up.
    std::filesystem::remove_all(folder);
    std::_Exit(faults.empty() ? 0 : 1);
}

TEST(ScriptNumbersTest, aRefusedTimeOrThreatCloudNumberReadBeforeTheLogIsSaidOnceAndTheDefaultTakenAndSaved)
{
    // A process of its own, whose log has not begun, as at the program's start.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    testsupport::TempFolder folder;
    EXPECT_EXIT(StartWithTheScript(folder.Path()), testing::ExitedWithCode(0), "");
}

} // namespace
