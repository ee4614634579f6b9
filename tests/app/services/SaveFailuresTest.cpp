// Failed saves at exit are told in one box. The trial results are written
// after the clean-up that gathers the others, inside a gathering of the close
// path around it: nested gatherings must still give one box naming all.
#include "app/services/SaveFailures.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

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

} // namespace
