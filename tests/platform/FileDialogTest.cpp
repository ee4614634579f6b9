// The file dialogs' filters and their names in the program's form.
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(FileDialogTest, aFilterShowsEachDescriptionWithItsPatternsOnce)
{
    struct Case {
        const char* filter;
        std::size_t size; // with the NULs inside
        const char* shown;
    };
    const Case cases[] = {
        {"Mission (*.mis)\0*.mis\0", 23, "Mission (*.mis)"},
        {"Mission file\0*.mis\0", 20, "Mission file (*.mis)"},
        {"Scene (*.mob)\0*.mob\0Any file (*.*)\0*.*\0", 40, "Scene (*.mob);;Any file (*.*)"},
        {"Pictures\0*.bmp;*.png\0", 22, "Pictures (*.bmp *.png)"},
        {"Pictures (*.bmp)\0*.bmp;*.png\0", 30, "Pictures (*.bmp) (*.bmp *.png)"},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        // A copy ended by the second NUL the record requires.
        std::string filter(c.filter, c.size);
        filter.push_back('\0');
        EXPECT_EQ(c.shown, platform::FileDialogFilter(filter.c_str())) << c.shown;
    }
    EXPECT_EQ("", platform::FileDialogFilter(nullptr));
}

TEST(FileDialogTest, anOpenDialogProposesAndAnswersTheFileTheProgramNames)
{
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder.File("missions"));
    const std::string file = folder.File("missions/townrecon.mis");
    std::ofstream(file) << "x";
    platform::FileDialogService::ClearHistory();

    char name[512];
    std::snprintf(name, sizeof name, "%s\\Missions\\TownRecon.MIS", folder.Path().string().c_str());
    platform::FileDialogService::QueueAnswer(folder.Path().string() + "\\MISSIONS\\townrecon");
    char title[64] = "";
    OPENFILENAME ofn{};
    ofn.lpstrFilter = "Mission (*.mis)\0*.mis\0";
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrTitle = "Open Mission file";
    ofn.lpstrDefExt = "mis";
    ASSERT_TRUE(GetOpenFileName(&ofn));
    ASSERT_EQ(1u, platform::FileDialogService::History().size());
    EXPECT_EQ(file, platform::FileDialogService::History()[0].proposed);
    EXPECT_EQ(file, std::string(name)) << "the answer with its extension, as this system names it";
    EXPECT_STREQ("townrecon.mis", title);
}

// The program takes a name into a buffer of its own: a longer one would be
// cut to another file's name, so it is refused with a box naming it and
// another asked for.
TEST(FileDialogTest, aNameLongerThanTheProgramTakesIsRefusedNamedAndAnotherAskedFor)
{
    testsupport::TempFolder folder;
    const std::string longName = folder.Path().string() + "/" + std::string(300 - folder.Path().string().size() - 5, 'x') + ".log";
    const std::string shortName = folder.File("run.log");
    platform::FileDialogService::QueueAnswer(longName);
    platform::FileDialogService::QueueAnswer(shortName);
    platform::MessageBoxService::ClearHistory();

    char name[MAX_PATH] = "";
    OPENFILENAME ofn{};
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrTitle = "Save Log File";
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(shortName, std::string(name));
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ(0u, platform::MessageBoxService::History()[0].text.find(longName + "\n\nThis path is longer"))
        << platform::MessageBoxService::History()[0].text;

    // Without another name the dialog is cancelled: nothing is saved.
    platform::FileDialogService::QueueAnswer(longName);
    EXPECT_FALSE(GetSaveFileName(&ofn));
}

} // namespace
