/*
 * Checks how CSimbionProject turns behavior text into steps, first with the demo project on disk
 * and then with short texts parsed from memory. A table pairs each text with the error it must
 * give, where a null error means that it must be read. Generated projects then test the limit on
 * the number of behaviors. A refused text must also leave the project without behaviors, so that
 * callers do not meet a half-read one.
 */
#include "SimbionProject.h"

#include <gtest/gtest.h>
#include "BuildPaths.h"

namespace {

using namespace std::string_literals;

TEST(SimbionProject, theDemoProjectGreetsWaitsAndAsks)
{
    CSimbionProject project;
    std::string error;
    ASSERT_TRUE(project.LoadFile(BRELMORA_SOURCE_DIR "/data/demo/HelloWorld.sim", &error)) << error;
    const SimbionBehavior* main = project.Find("Main");
    ASSERT_NE(nullptr, main);
    ASSERT_EQ(3u, main->steps.size());
    EXPECT_EQ(SimbionStep::kAction, main->steps[0].kind);
    EXPECT_EQ(128, main->steps[0].nValue);
    EXPECT_EQ("Hello world", main->steps[0].strText);
    EXPECT_EQ(SimbionStep::kWait, main->steps[1].kind);
    EXPECT_GT(main->steps[1].nValue, 0);
    EXPECT_EQ(SimbionStep::kPredicate, main->steps[2].kind);
    EXPECT_EQ(128, main->steps[2].nValue);
}

TEST(SimbionProject, readsWellFormedTextAndNamesTheLineOfAFault)
{
    struct Case {
        std::string text;
        const char* error; // null: reads
    } cases[] = {
        {"", nullptr},
        {"# only a comment\n\n", nullptr},
        {"behavior A\r\n  action 1 \"with  two blanks\"\r\nend\r\nbehavior B\nend\n", nullptr},
        {"behavior A\nwait 0\nend\n", "line 2"},
        {"behavior A\nwait 100001\nend\n", "line 2"},
        {"behavior A\nwait -1\nend\n", "line 2"},
        {"behavior A\nwait 99999999999999999999\nend\n", "line 2"},
        {"behavior A\naction 1 unquoted\nend\n", "line 2"},
        {"behavior A\naction 1 \"open\nend\n", "line 2"},
        {"behavior A\naction x \"t\"\nend\n", "line 2"},
        {"behavior A\npredicate\nend\n", "line 2"},
        {"behavior A\njump 3\nend\n", "line 2"},
        {"action 1 \"outside\"\n", "line 1"},
        {"end\n", "line 1"},
        {"behavior A\nbehavior B\nend\n", "line 2"},
        {"behavior A\nend\nbehavior A\nend\n", "line 3"},
        {"behavior\n", "line 1"},
        {"behavior A\npredicate 1\n", "no end"},
        {"behavior A\nend\nbehavior B\0\nend\n"s, "line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CSimbionProject project;
        std::string error;
        EXPECT_EQ(c.error == nullptr, project.Parse(c.text, &error));
        if (c.error) {
            EXPECT_NE(std::string::npos, error.find(c.error)) << error;
            EXPECT_TRUE(project.GetBehaviors().empty());
        }
    }
    CSimbionProject project;
    // The error pointer may be null for a text that reads, and both blanks inside the quotes
    // survive.
    ASSERT_TRUE(project.Parse("behavior A\n  action 1 \"with  two blanks\"\nend\n", nullptr));
    EXPECT_EQ("with  two blanks", project.Find("A")->steps[0].strText);
    EXPECT_EQ(nullptr, project.Find("B"));
}

} // namespace

namespace {

// Numbers the names B0, B1 and so on, because a repeated name is refused on its own account and
// would hide the limit.
std::string Behaviors(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "behavior B" + std::to_string(i) + "\nwait 1\nend\n";
    return text;
}

TEST(SimbionProject, aProjectOfMoreBehaviorsThanTheEngineCanUseIsRefusedQuicklyNamingTheLimit)
{
    CSimbionProject project;
    std::string error;
    // A project of exactly kMaxBehaviors must still be read.
    EXPECT_TRUE(project.Parse(Behaviors(CSimbionProject::kMaxBehaviors), &error)) << error;
    // Two hundred thousand took hours: each name was looked up among all before it.
    EXPECT_FALSE(project.Parse(Behaviors(200000), &error));
    EXPECT_NE(std::string::npos, error.find("more than " + std::to_string(CSimbionProject::kMaxBehaviors)))
        << error;
    // The same object held kMaxBehaviors behaviors after the first call, so this also shows that a
    // failed Parse drops the earlier contents.
    EXPECT_TRUE(project.GetBehaviors().empty());
}

} // namespace
