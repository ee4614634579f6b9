// The profile-curve dialog: the remembered file loaded once a run, the
// mirrored profile it applies, its ".spc" files, Cancel, and the passes'
// trackbar.
#include "BuildPaths.h"
#include "app/controls/CurveWindow.h"
#include "app/services/RegistrySettings.h"
#include "editors/ProfileCurveDialog.h"
#include "editors/TerrainEditorFixture.h"
#include "platform/win/Trackbar.h"
#include "support/LogLines.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSlider>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace terraintest;
using D = CProfileCurveDialog;

// Exercises the dialog through the editor's menu command, queued file-dialog answers and recorded
// message boxes. A curve is visible in two places: the ten points of the curve window, read by
// CurveY, and the editor's 19 heights, read by Profile, whose second half mirrors the first. The
// profile, the pending-load flag and the passes are static and outlive a dialog, so SetUp puts
// them in a known state and TearDown restores the profile and the passes. Tests that want no
// remembered file clear the pending flag before creating the dialog.
class ProfileCurveDialogTest : public TerrainEditorTest {
protected:
    void SetUp() override
    {
        TerrainEditorTest::SetUp();
        CTerrainEditor::GetProfile(m_original, CTerrainEditor::kProfileLength);
        // Arms the automatic load, which the first opening uses up.
        CTerrainEditor::SetProfileLoadPending(true);
        D::SetAutoSmoothPasses(D::kDefaultPasses);
        m_cwd = std::filesystem::current_path();
        // The remembered name is a bare one such as "hill.spc", so it is found only while the
        // test's folder is the current directory.
        std::filesystem::current_path(m_folder.Path());
        Make();
    }
    void TearDown() override
    {
        // The dialog goes first, so the values restored below are the last ones written.
        D::Destroy();
        CTerrainEditor::SetProfile(m_original, CTerrainEditor::kProfileLength);
        D::SetAutoSmoothPasses(D::kDefaultPasses);
        std::filesystem::current_path(m_cwd);
        TerrainEditorTest::TearDown();
    }
    // Root name, passes and values come from the caller, so the same helper makes good and damaged
    // files. The temporary stream closes at the end of the statement, and the file is complete on
    // return.
    void WriteCurve(const std::string& name, const char* root, const char* values, int passes = 7)
    {
        std::ofstream(m_folder.File(name)) << "<?xml version=\"1.0\"?>\n<" << root << " AutoSmoothPasses=\"" << passes
                                           << "\" PointValues=\"" << values << "\"/>\n";
    }
    // Needs an open dialog. It asks for up to 20 points although ten are expected, so a surplus
    // point would show in the size.
    static std::vector<float> CurveY()
    {
        CURVEPOINT points[20];
        const int count = D::Get()->GetCurve()->GetPoints(points, 20);
        std::vector<float> y;
        for (int i = 0; i < count; ++i)
            y.push_back(points[i].y);
        return y;
    }
    static std::vector<float> Profile()
    {
        std::vector<float> p(CTerrainEditor::kProfileLength);
        CTerrainEditor::GetProfile(p.data(), CTerrainEditor::kProfileLength);
        return p;
    }
    // Has to hold kProfileLength values, as SetUp and TearDown copy that many.
    float m_original[19] = {};
    std::filesystem::path m_cwd;
};

// The values rise by 0.1, so point i has height i / 10 and a misplaced point is easy to tell.
TEST_F(ProfileCurveDialogTest, theRememberedFileIsLoadedAtTheFirstOpeningAndCancelKeepsIt)
{
    WriteCurve("hill.spc", "ProfileCurve", "0,0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9");
    WriteRegistryString("Terrain Editor", "Last Profile Path", "hill.spc");
    m_editor->OnCommand(CTerrainEditor::kCmdProfileCurve);
    ASSERT_TRUE(D::IsOpen());
    // The opening itself clears the flag, which is what keeps the second opening below from
    // loading.
    EXPECT_FALSE(CTerrainEditor::IsProfileLoadPending());
    const std::vector<float> y = CurveY();
    ASSERT_EQ(10u, y.size());
    EXPECT_FLOAT_EQ(0.4f, y[4]);
    EXPECT_EQ(7, D::Get()->GetTrackbar()->value());
    D::Get()->OnCancel();
    EXPECT_FALSE(D::IsOpen());
    // The load has already reached the editor when Cancel is pressed, and Cancel does not take it
    // back.
    EXPECT_EQ(7, D::GetAutoSmoothPasses());
    EXPECT_FLOAT_EQ(0.9f, Profile()[9]);
    // The ten points fill indices 0 to 9, with 9 the centre. Index 10 takes point 18 - 10 = 8,
    // hence 0.8.
    EXPECT_FLOAT_EQ(0.8f, Profile()[10]) << "mirrored round the centre";

    // If this file were read, point 4 would be 1 instead of 0.4.
    WriteCurve("hill.spc", "ProfileCurve", "1,1,1,1,1,1,1,1,1,1", 2);
    m_editor->OnCommand(CTerrainEditor::kCmdProfileCurve);
    EXPECT_FLOAT_EQ(0.4f, CurveY()[4]) << "the automatic load runs once a run";
}

TEST_F(ProfileCurveDialogTest, aMovedPointIsAppliedToBothHalves)
{
    D::Create(m_editor->GetHwnd());
    CURVEPOINT points[10];
    D::Get()->GetCurve()->GetPoints(points, 10);
    points[2].y = 0.5f;
    D::Get()->GetCurve()->SetPoints(10, points, 0, 1);
    D::Get()->OnOk();
    EXPECT_FALSE(D::IsOpen());
    EXPECT_FLOAT_EQ(0.5f, Profile()[2]);
    // The mirror of point 2 is 18 - 2 = 16.
    EXPECT_FLOAT_EQ(0.5f, Profile()[16]);
}

TEST_F(ProfileCurveDialogTest, loadingReadsTenPointsAndRefusesOtherRoots)
{
    CTerrainEditor::SetProfileLoadPending(false);
    D::Create(m_editor->GetHwnd());
    // The lower-case root is accepted, so the root's name is compared without regard to case.
    WriteCurve("five.spc", "profilecurve", "0.1,0.2,0.3,0.4,0.5", 4);
    platform::FileDialogService::QueueAnswer(m_folder.File("five.spc"));
    D::Get()->LoadFile(true);
    // Values the file does not give become 0.
    EXPECT_EQ((std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0, 0, 0, 0, 0}), CurveY());
    EXPECT_EQ(4, D::GetAutoSmoothPasses());
    EXPECT_STREQ("five.spc", D::Get()->GetPath());
    char remembered[MAX_PATH];
    ReadRegistryString("Terrain Editor", "Last Profile Path", "", remembered, sizeof remembered);
    EXPECT_STREQ("five.spc", remembered);

    // Apart from its root this file is well formed. Were it applied, point 2 would become 1 and
    // the passes 9.
    WriteCurve("wrong.spc", "Profile", "1,1,1,1,1,1,1,1,1,1", 9);
    const struct {
        std::string file;
        std::string caption;
    } failures[] = {
        {m_folder.File("wrong.spc"), "Invalid file format in CProfileCurveDialog::LoadFile()."},
        {m_folder.File("missing.spc"), "Failed to open file in CProfileCurveDialog::LoadFile()."},
    };
    // Both failures are measured against the state five.spc left. The history is cleared each
    // round, so the one box counted belongs to this load.
    for (const auto& f : failures) {
        platform::MessageBoxService::ClearHistory();
        platform::FileDialogService::QueueAnswer(f.file);
        D::Get()->LoadFile(true);
        ASSERT_EQ(1u, platform::MessageBoxService::History().size()) << f.file;
        EXPECT_EQ(f.caption, platform::MessageBoxService::History()[0].caption);
        EXPECT_FLOAT_EQ(0.3f, CurveY()[2]) << "nothing changes";
        EXPECT_EQ(4, D::GetAutoSmoothPasses());
        EXPECT_STREQ("five.spc", D::Get()->GetPath());
    }
}

// Each pass sweeps the edited heights, and the curve is drawn in pixels: a
// damaged file's passes and points are held to the slider and to 0..1.
TEST_F(ProfileCurveDialogTest, loadedPassesAndPointsAreHeldToTheirRanges)
{
    CTerrainEditor::SetProfileLoadPending(false);
    D::Create(m_editor->GetHwnd());
    WriteCurve("damaged.spc", "ProfileCurve", "-1,-5,1e9,0.5,2", 2000000000);
    platform::FileDialogService::QueueAnswer(m_folder.File("damaged.spc"));
    testsupport::StartEmptyLog();
    D::Get()->LoadFile(true);
    // -1 and -5 rise to 0, 1e9 and 2 fall to 1, 0.5 stays, and the five values not given are 0.
    EXPECT_EQ((std::vector<float>{0, 0, 1, 0.5f, 1, 0, 0, 0, 0, 0}), CurveY());
    EXPECT_EQ(20, D::GetAutoSmoothPasses());
    EXPECT_EQ(5u, testsupport::LogLines().size()) << "the passes and four points, each once";
}

// The first opening of a run brought up an error box where the demo has no
// default curve; the demo now ships the editor's own curve as its default.
TEST_F(ProfileCurveDialogTest, aMissingRememberedFileIsLoggedWithoutABoxAndTheDemosDefaultIsTheEditorsOwnCurve)
{
    // Takes the shipped file itself, so the test fails if it and the editor's built-in profile
    // drift apart.
    std::filesystem::copy_file(std::filesystem::path(BRELMORA_SOURCE_DIR) / "data" / "demo" / "default.spc",
                               m_folder.File("default.spc"));
    const std::vector<float> before = Profile();
    for (const char* remembered : {"gone.spc", "default.spc"}) {
        SCOPED_TRACE(remembered);
        WriteRegistryString("Terrain Editor", "Last Profile Path", remembered);
        // Armed again each round, because the opening before it cleared the flag.
        CTerrainEditor::SetProfileLoadPending(true);
        testsupport::StartEmptyLog();
        platform::MessageBoxService::ClearHistory();
        D::Create(m_editor->GetHwnd());
        EXPECT_TRUE(platform::MessageBoxService::History().empty());
        EXPECT_EQ(before, Profile());
        EXPECT_EQ(D::kDefaultPasses, D::GetAutoSmoothPasses());
        EXPECT_FALSE(CTerrainEditor::IsProfileLoadPending());
        const std::vector<std::string> log = testsupport::LogLines();
        const bool bNamed = std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(remembered) != std::string::npos;
        });
        // The left side is true for gone.spc and false for default.spc, so one line checks both
        // that the missing file is named and that the good one is not.
        EXPECT_EQ(std::string(remembered) == "gone.spc", bNamed) << "only a missing file is logged";
        D::Destroy();
    }
}

TEST_F(ProfileCurveDialogTest, savingWritesTenValuesAndThePassesButRemembersNoName)
{
    CTerrainEditor::SetProfileLoadPending(false);
    D::SetAutoSmoothPasses(6);
    D::Create(m_editor->GetHwnd());
    const std::string path = m_folder.File("saved.spc");
    platform::FileDialogService::QueueAnswer(path);
    D::Get()->SaveFile();
    std::stringstream text;
    // A file that was not written leaves the text empty, and the searches below fail.
    text << std::ifstream(path).rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("<ProfileCurve"));
    EXPECT_NE(std::string::npos, text.str().find("AutoSmoothPasses=\"6\""));
    // Only the ten points up to the centre are written; the mirrored half is left out.
    EXPECT_NE(std::string::npos,
              text.str().find("PointValues=\"0,0.05,0.1,0.195489,0.285714,0.451128,0.691729,0.842105,0.947368,1\""));
    // Saving as saved.spc leaves the dialog's own path as it was, where a load replaces it.
    EXPECT_STREQ("default.spc", D::Get()->GetPath());
    EXPECT_EQ("default.spc", platform::FileDialogService::History().back().proposed);
    char remembered[MAX_PATH];
    EXPECT_EQ(0, ReadRegistryString("Terrain Editor", "Last Profile Path", "", remembered, sizeof remembered));
}

TEST_F(ProfileCurveDialogTest, homeAndEndLeaveThePassesAndTheThumbWithThem)
{
    CTerrainEditor::SetProfileLoadPending(false);
    D::Create(m_editor->GetHwnd());
    QSlider* trackbar = D::Get()->GetTrackbar();
    // A plain QSlider jumps to its maximum on End and to its minimum on Home; this trackbar must
    // do neither.
    for (const int key : {Qt::Key_End, Qt::Key_Home}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(trackbar, &press);
        EXPECT_EQ(D::kDefaultPasses, D::GetAutoSmoothPasses()) << key;
    }
    EXPECT_EQ(D::kDefaultPasses, trackbar->value());
    QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(trackbar, &pageUp);
    // Asks only that thumb and passes agree, whatever the size of the step.
    EXPECT_EQ(trackbar->value(), D::GetAutoSmoothPasses()) << "a page step sets them";
}

} // namespace
