// Every box that tells a failed save names the file as this system writes
// it, with slashes, though the program keeps names with backslashes (as a
// file dialog's answer or a data file gives them).
// Failed saves at exit are told in one box. The trial results are written
// after the clean-up that gathers the others, inside a gathering of the close
// path around it: nested gatherings must still give one box naming all.
#include "app/services/SaveFailures.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::MessageBoxService;

TEST(SaveFailures, nestedGatheringsShowOneBoxNamingEveryFileWithItsReasonWhenTheOutermostEnds)
{
    MessageBoxService::ClearHistory();
    BeginGatheringFailedSaves();
    BeginGatheringFailedSaves();
    ReportFailedSave("UserControls.xml", "Permission denied");
    EndGatheringFailedSaves();
    EXPECT_TRUE(MessageBoxService::History().empty()) << "the close path still gathers";
    ReportFailedSave("Results.xml", "No space left on device");
    EndGatheringFailedSaves();
    ASSERT_EQ(1u, MessageBoxService::History().size());
    const std::string& text = MessageBoxService::History()[0].text;
    EXPECT_NE(std::string::npos, text.find("UserControls.xml: Permission denied")) << text;
    EXPECT_NE(std::string::npos, text.find("Results.xml: No space left on device")) << text;

    // An end without a beginning neither shows nor breaks the next save.
    EndGatheringFailedSaves();
    ReportFailedSave("registry.txt", "Permission denied");
    ASSERT_EQ(2u, MessageBoxService::History().size());
    EXPECT_NE(std::string::npos, MessageBoxService::History()[1].text.find("registry.txt")) << "shown at once";
}

TEST(SaveFailures, everyBoxNamesTheFileWithSlashesWhateverFormItCameIn)
{
    const std::string kept = "/nowhere\\Particle\\Smoke.par";
    const std::string told = "/nowhere/Particle/Smoke.par: Permission denied";
    auto firstBox = [] {
        return MessageBoxService::History().empty() ? std::string() : MessageBoxService::History()[0].text;
    };
    const struct {
        const char* way;
        std::function<std::string()> text;
        std::string shown;
    } ways[] = {
        {"a box of its own",
         [&] {
             MessageBoxService::ClearHistory();
             ReportFailedSave(kept, "Permission denied");
             return firstBox();
         },
         told},
        {"the exit's one box",
         [&] {
             MessageBoxService::ClearHistory();
             BeginGatheringFailedSaves();
             ReportFailedSave(kept, "Permission denied");
             EndGatheringFailedSaves();
             return firstBox();
         },
         told},
        {"a command's own box", [&] { return FailedSaveText(kept, "Permission denied"); }, told},
        {"what a stopped stream left", [&] { return LeftInPlaceText(kept, true); },
         "/nowhere/Particle/Smoke.par is as it was before."},
    };
    for (const auto& w : ways) {
        const std::string text = w.text();
        EXPECT_NE(std::string::npos, text.find(w.shown)) << w.way << ": " << text;
        EXPECT_EQ(std::string::npos, text.find('\\')) << w.way << ": " << text;
    }
}

} // namespace
