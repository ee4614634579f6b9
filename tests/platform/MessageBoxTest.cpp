#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

namespace {

using platform::MessageBoxService;

TEST(MessageBoxTest, scriptedBoxesAnswerFromTheQueueThenWithTheFirstButton)
{
    MessageBoxService::ClearHistory();
    std::vector<std::string> logged;
    MessageBoxService::SetLogSink([&](const std::string& line) { logged.push_back(line); });
    MessageBoxService::QueueAnswer(IDNO);

    EXPECT_EQ(IDNO, MessageBox(nullptr, "Start in Safe Mode?", "Safe Mode", MB_YESNO));
    EXPECT_EQ(IDYES, MessageBox(nullptr, "Again?", "Safe Mode", MB_YESNO));
    EXPECT_EQ(IDOK, MessageBox(nullptr, "Done.", "Note", MB_OK | MB_ICONINFORMATION));

    ASSERT_EQ(3u, MessageBoxService::History().size());
    EXPECT_EQ("Safe Mode", MessageBoxService::History()[0].caption);
    EXPECT_EQ(IDNO, MessageBoxService::History()[0].answer);
    ASSERT_EQ(3u, logged.size()) << "every box is logged";
    EXPECT_NE(std::string::npos, logged[0].find("Start in Safe Mode?"));
    MessageBoxService::SetLogSink(nullptr);
}

// Before the log begins (a start refused for its scenario) a box goes to
// standard error, in this system's encoding: the program's letters as UTF-8,
// not as bytes of its code page.
TEST(MessageBoxTest, aBoxWithoutTheLogIsWrittenToStandardErrorAsUtf8)
{
    MessageBoxService::SetLogSink(nullptr);
    testing::internal::CaptureStderr();
    MessageBox(nullptr, "/home/j\xFCrgen/demo.scn: no", "Quenlow", MB_OK);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, written.find("/home/j\xC3\xBCrgen/demo.scn: no")) << written;
    MessageBoxService::ClearHistory();
}

} // namespace
