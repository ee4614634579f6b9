// The wheelchair's physics settings: the file they come from and go to, and
// the physics dialog's trackbar scale.
#include "support/FileBytes.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "wheelchair/WheelchairPhysics.h"
#include "wheelchair/WheelchairPhysicsDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Checks that the wheelchair's settings survive damaged, missing and rewritten files, and that the
// dialog's trackbars map positions to values as expected. The settings are static and shared by
// every test here, so they go back to the defaults before and after each one. Most tests write
// text to one path in a temporary folder, load it and compare the live settings; the saving tests
// restore the defaults before loading again, so what they read back must come from the file.
class PhysicsSettingsTest : public testing::Test {
protected:
    void SetUp() override { CWheelchairPhysics::RestoreDefaults(); }
    void TearDown() override { CWheelchairPhysics::RestoreDefaults(); }
    // The stream is a temporary: it closes at the end of the statement, so the text is complete on
    // disk before a Load follows.
    void Write(const std::string& text) { std::ofstream(m_folder.File("physics.xml")) << text; }
    std::string Path() const { return m_folder.File("physics.xml"); }

    testsupport::TempFolder m_folder;
};

TEST_F(PhysicsSettingsTest, aMissingOrEmptyFileKeepsEverySetting)
{
    CWheelchairPhysics::Get().fTopSpeed = 1.5f;
    // Nothing has been written yet, so this first Load meets a missing file; the second one meets
    // text that does not parse.
    CWheelchairPhysics::Load(Path().c_str());
    EXPECT_FLOAT_EQ(1.5f, CWheelchairPhysics::Get().fTopSpeed);
    Write("not xml at all");
    CWheelchairPhysics::Load(Path().c_str());
    EXPECT_FLOAT_EQ(1.5f, CWheelchairPhysics::Get().fTopSpeed);
    EXPECT_FLOAT_EQ(0.6f, CWheelchairPhysics::Get().fAcceleration);
}

TEST_F(PhysicsSettingsTest, aValueThatIsNotAFiniteNumberKeepsItsSettingAndTheRestAreRead)
{
    // The two bad values stand before the two good ones, so the test also shows that a rejected
    // attribute does not stop the reading of those after it.
    Write(R"(<?xml version="1.0" encoding="Windows-1252"?>)"
          R"(<WheelchairPhysics Acceleration="nan" Braking="inf" Gravity="0.5" TopSpeed="2"/>)");
    CWheelchairPhysics::Load(Path().c_str());
    const CWheelchairPhysics::SETTINGS& s = CWheelchairPhysics::Get();
    EXPECT_FLOAT_EQ(0.6f, s.fAcceleration);
    EXPECT_FLOAT_EQ(1.6f, s.fBraking);
    EXPECT_FLOAT_EQ(0.5f, s.fGravity);
    EXPECT_FLOAT_EQ(2.0f, s.fTopSpeed);
    // Friction is absent from the file and so keeps its default, just as the rejected values do.
    EXPECT_FLOAT_EQ(0.1f, s.fFriction);
}

TEST_F(PhysicsSettingsTest, savedSettingsComeBackAsTheyWere)
{
    // Values none of the defaults has, each within its slider's ends.
    const float values[CWheelchairPhysics::kSettingCount] = {0.5f, 1.25f, 0.75f, 0.25f, 1.25f, 1.5f, 1.75f};
    // GetSetting points into the live settings, so writing through it changes what Save stores.
    for (int n = 0; n < CWheelchairPhysics::kSettingCount; ++n)
        *CWheelchairPhysics::GetSetting(n) = values[n];
    ASSERT_TRUE(CWheelchairPhysics::Save(Path().c_str()));
    CWheelchairPhysics::RestoreDefaults();
    CWheelchairPhysics::Load(Path().c_str());
    for (int n = 0; n < CWheelchairPhysics::kSettingCount; ++n)
        EXPECT_FLOAT_EQ(values[n], *CWheelchairPhysics::GetSetting(n)) << n;
}

// A run that changes nothing leaves the file as it found it; a change, or a
// file not there, is written; a file that could not be read is kept as it
// is, and the log says so.
TEST_F(PhysicsSettingsTest, theEndOfARunWritesTheFileOnlyWhenChangedOrMissing)
{
    // The doubled space and the trailing newline are layout that a rewrite would hardly reproduce,
    // so even a save of equal values should show in the bytes.
    const std::string kept = R"(<?xml version="1.0" encoding="Windows-1252"?>)"
                             "\n<WheelchairPhysics  TopSpeed=\"2\"/>\n";
    struct Case {
        const char* what;
        const char* bytes; // null: no file
        // Runs between Load and SaveIfChanged, standing for what the user changes during the run.
        void (*change)();
        bool written;
    } cases[] = {
        {"unchanged", kept.c_str(), [] {}, false},
        {"changed", kept.c_str(), [] { CWheelchairPhysics::Get().fGravity = 0.75f; }, true},
        {"missing", nullptr, [] {}, true},
        {"damaged", "<WheelchairPhysics", [] { CWheelchairPhysics::Get().fGravity = 0.75f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWheelchairPhysics::RestoreDefaults();
        // Removing a file that is not there is no error, so this also serves the first pass and
        // leaves the "missing" row without a file.
        std::filesystem::remove(Path());
        if (c.bytes)
            Write(c.bytes);
        // Emptied for each row, so that a message from an earlier row cannot count for this one.
        testsupport::StartEmptyLog();
        CWheelchairPhysics::Load(Path().c_str());
        c.change();
        CWheelchairPhysics::SaveIfChanged(Path().c_str());
        const std::string bytes = testsupport::ReadFileBytes(Path());
        EXPECT_EQ(c.written, !c.bytes || bytes != c.bytes) << bytes;
        if (c.written) {
            // A copy is needed because RestoreDefaults overwrites the settings that GetSetting
            // points to. In the "changed" row it holds both the file's TopSpeed of 2 and the new
            // Gravity of 0.75.
            float saved[CWheelchairPhysics::kSettingCount];
            for (int n = 0; n < CWheelchairPhysics::kSettingCount; ++n)
                saved[n] = *CWheelchairPhysics::GetSetting(n);
            CWheelchairPhysics::RestoreDefaults();
            CWheelchairPhysics::Load(Path().c_str());
            // Written with six digits.
            for (int n = 0; n < CWheelchairPhysics::kSettingCount; ++n)
                EXPECT_NEAR(saved[n], *CWheelchairPhysics::GetSetting(n), 1e-5f) << n;
        }
        const std::vector<std::string> log = testsupport::LogLines();
        // One line must hold both the path and the words. Only the damaged file may cause it; a
        // missing one must not be reported as unreadable.
        const bool told = std::any_of(log.begin(), log.end(), [this](const std::string& line) {
            return line.find(Path()) != std::string::npos && line.find("could not be read") != std::string::npos;
        });
        EXPECT_EQ(std::string(c.what) == "damaged", told);
    }
}

TEST_F(PhysicsSettingsTest, theTrackbarsSpanTheirRangesAndShowTheDefaultsWhereTheyBelong)
{
    // In file order: Acceleration, Braking, Gravity, Friction, TopSpeed,
    // TurnRate, CamTurnRate.
    const struct {
        int id, defaultPosition;
        float atEnd;
    } controls[] = {{1258, 230, 1.6f}, {1033, 300, 3.0f}, {1256, 166, 1.4f}, {1035, 230, 0.4f},
                    {1031, 166, 2.5f}, {1037, 250, 2.5f}, {1036, 333, 10.995575f}};
    // SetUp has put the defaults in force, so GetSetting gives the default here. For Acceleration,
    // 0.6 must sit at position 230, while position 1000 stands for 1.6.
    for (int n = 0; n < CWheelchairPhysics::kSettingCount; ++n) {
        EXPECT_EQ(controls[n].id, CWheelchairPhysicsDialog::ControlOf(n));
        EXPECT_EQ(controls[n].defaultPosition, CWheelchairPhysicsDialog::PositionOf(n, *CWheelchairPhysics::GetSetting(n)))
            << CWheelchairPhysics::GetAttributeName(n);
        EXPECT_FLOAT_EQ(controls[n].atEnd, CWheelchairPhysicsDialog::ValueAt(n, 1000));
    }
}

} // namespace
