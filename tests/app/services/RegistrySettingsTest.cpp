#include "platform/registry/Registry.h"
#include "app/services/RegistrySettings.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "view/Camera.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each test gets a registry of its own in a fresh folder.
class RegistrySettingsTest : public testing::Test {
protected:
    void SetUp() override { setenv("BRELMORA_CONFIG_DIR", m_folder.Path().c_str(), 1); }

    std::string StoreText() const
    {
        std::ifstream in(platform::RegistryFilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testsupport::TempFolder m_folder;
};

TEST_F(RegistrySettingsTest, eachTypeSurvivesARoundTrip)
{
    EXPECT_EQ(1, WriteRegistryDword("Main Window", "Left", 0xFFFFFFFFu));
    EXPECT_EQ(1, WriteRegistryFloat("Sound", "Master volume", 0.5f));
    EXPECT_EQ(1, WriteRegistryString("Message archive", "File", "C:\\runs\\trial 1.evt"));

    EXPECT_EQ(0xFFFFFFFFu, ReadRegistryDword("Main Window", "Left", 7));
    EXPECT_FLOAT_EQ(0.5f, ReadRegistryFloat("Sound", "Master volume", 1));
    char buf[64];
    EXPECT_EQ(19, ReadRegistryString("Message archive", "File", "", buf, sizeof buf));
    EXPECT_STREQ("C:\\runs\\trial 1.evt", buf);
}

TEST_F(RegistrySettingsTest, namesCompareWithoutCase)
{
    WriteRegistryDword("Edit options", "Flags", 12);
    EXPECT_EQ(12u, ReadRegistryDword("EDIT OPTIONS", "flags", 0));
}

TEST_F(RegistrySettingsTest, readingAMissingSectionGivesTheDefaultAndCreatesNothing)
{
    char buf[16];
    EXPECT_EQ(5u, ReadRegistryDword("VideoCapture", "Flags", 5));
    EXPECT_FLOAT_EQ(15.0f, ReadRegistryFloat("Globals", "Gravity", 15));
    EXPECT_EQ(3, ReadRegistryString("Warthog", "HUD", "abc", buf, sizeof buf));
    EXPECT_STREQ("abc", buf);
    EXPECT_FALSE(std::filesystem::exists(platform::RegistryFilePath()));
}

TEST_F(RegistrySettingsTest, writingCreatesTheSectionKey)
{
    HKEY key = nullptr;
    ASSERT_NE(ERROR_SUCCESS,
              RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Fenzik\\Brelmora\\SafeMode", &key));
    WriteRegistryDword("SafeMode", "SuccessfulCompletion", 1);
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Fenzik\\Brelmora\\SafeMode", &key));
    RegCloseKey(key);
}

TEST_F(RegistrySettingsTest, aValueOfAnotherTypeReadsAsTheDefault)
{
    WriteRegistryString("Networking", "Max players", "4");
    WriteRegistryDword("Networking", "Host name", 9);
    WriteRegistryString("Turbulence", "EventRate", "fast");
    char buf[16];

    EXPECT_EQ(2u, ReadRegistryDword("Networking", "Max players", 2));
    EXPECT_EQ(0, ReadRegistryString("Networking", "Host name", "", buf, sizeof buf));
    EXPECT_FLOAT_EQ(0.0270671f, ReadRegistryFloat("Turbulence", "EventRate", 0.0270671f));
}

TEST_F(RegistrySettingsTest, aStoredStringLongerThanTheBufferGivesTheDefault)
{
    WriteRegistryString("Terrain Editor", "Last Profile Path", "a-rather-long-profile-name.spc");
    char buf[8];
    EXPECT_EQ(5, ReadRegistryString("Terrain Editor", "Last Profile Path", "x.spc", buf, sizeof buf));
    EXPECT_STREQ("x.spc", buf);
}

TEST_F(RegistrySettingsTest, textsWithLineBreaksAndTabsSurvive)
{
    const char* text = "line one\nline\ttwo\\end\r";
    WriteRegistryString("VideoCapture", "EventQueue", text);
    char buf[64];
    ReadRegistryString("VideoCapture", "EventQueue", "", buf, sizeof buf);
    EXPECT_STREQ(text, buf);
}

struct FloatCase {
    const char* name;
    float value;
    const char* stored;
};

class RegistryFloatTextTest : public RegistrySettingsTest,
                              public testing::WithParamInterface<FloatCase> {};

TEST_P(RegistryFloatTextTest, floatsAreStoredAsSixDigitText)
{
    WriteRegistryFloat("Turbulence", "EventRate", GetParam().value);
    char buf[50];
    ReadRegistryString("Turbulence", "EventRate", "", buf, sizeof buf);
    EXPECT_STREQ(GetParam().stored, buf);
    EXPECT_FLOAT_EQ(std::strtof(GetParam().stored, nullptr),
                    ReadRegistryFloat("Turbulence", "EventRate", -1));
}

INSTANTIATE_TEST_SUITE_P(Values, RegistryFloatTextTest,
                         testing::Values(FloatCase{"TurbulenceRate", 0.0270671f, "0.0270671"},
                                         FloatCase{"OneThird", 1.0f / 3.0f, "0.333333"},
                                         FloatCase{"TyreDebris", 396.3f, "396.3"},
                                         FloatCase{"Negative", -1.0f, "-1"},
                                         FloatCase{"Large", 1234567.0f, "1.23457e+06"}),
                         [](const auto& info) { return info.param.name; });

// A user with a comma-decimal locale must read and write the same files.
TEST_F(RegistrySettingsTest, floatsIgnoreACommaDecimalLocale)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale on this machine";
    WriteRegistryFloat("Globals", "DustIntensity", 0.486f);
    float read = ReadRegistryFloat("Globals", "DustIntensity", 0);
    char buf[50];
    ReadRegistryString("Globals", "DustIntensity", "", buf, sizeof buf);
    std::setlocale(LC_ALL, "C");
    EXPECT_STREQ("0.486", buf);
    EXPECT_FLOAT_EQ(0.486f, read);
}

TEST_F(RegistrySettingsTest, floatsThatAreNoFiniteNumbersReadAsTheDefault)
{
    for (const char* text : {"nan", "-nan", "inf", "-inf", "1e999"}) {
        WriteRegistryString("Globals", "Gravity", text);
        EXPECT_EQ(15.0f, ReadRegistryFloat("Globals", "Gravity", 15.0f)) << text;
    }
}

// The store's whole numbers are spelt as every number is: blanks and a
// plus sign around the digits are the number; a hexadecimal one is none. A
// number beyond its type is said as out of range, not as no number.
TEST_F(RegistrySettingsTest, storedNumbersReadAsEveryNumberIsAndOutOfRangeIsSaidSo)
{
    struct Case {
        const char* type;
        const char* text;
        float value;
        const char* fault;
    };
    const Case cases[] = {
        {"dword", " 5", 5, nullptr},          {"dword", "+5", 5, nullptr},
        {"dword", "5 ", 5, nullptr},          {"dword", "0x10", 3, "is not a number"},
        {"dword", "99999999999", 3, "is out of range"},
        {"sz", " +5 ", 5, nullptr},           {"sz", "0x10", 3, "is not a number"},
        {"sz", "0x1p3", 3, "is not a number"}, {"sz", "1e39", 3, "is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " \"" + c.text + "\"");
        std::ofstream(platform::RegistryFilePath(), std::ios::trunc)
            << "[Software\\\\Fenzik\\\\Brelmora\\\\Sound]\n" << c.type << "\tValue\t" << c.text << "\n";
        testsupport::StartEmptyLog();
        const float read = std::string(c.type) == "dword" ? float(ReadRegistryDword("Sound", "Value", 3))
                                                          : ReadRegistryFloat("Sound", "Value", 3);
        EXPECT_EQ(c.value, read);
        const std::vector<std::string> lines = testsupport::LogLines();
        if (!c.fault) {
            EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
            continue;
        }
        EXPECT_EQ(std::vector<std::string>{"ERROR: " + platform::RegistryFilePath() + ": Sound\\Value \"" + c.text +
                                           "\" " + c.fault + "; 3 is used"},
                  lines);
    }
}

TEST_F(RegistrySettingsTest, aDamagedChaseCameraReadsAsTheDefaultChaseAndDistance)
{
    auto* reference = new CCamera(CCamera::kKindWindow, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 0.0f);
    const D3DXMATRIX defaultChase = *reference->GetChaseMatrix();
    const float defaultDistance = reference->GetChaseDistance();
    WriteRegistryString("Fixed chase cam", "Matrix", "nan,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1");
    WriteRegistryString("Fixed chase cam", "Distance", "-inf");
    auto* camera = new CCamera(CCamera::kKindWindow, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 0.0f);
    EXPECT_EQ(defaultChase, *camera->GetChaseMatrix());
    EXPECT_EQ(defaultDistance, camera->GetChaseDistance());
    CCamera::DeleteAll();
}

TEST_F(RegistrySettingsTest, anOversizedValueIsLeftOutToldOnceAndDroppedAtTheNextWrite)
{
    testsupport::StartEmptyLog();
    platform::MessageBoxService::ClearHistory();
    WriteRegistryDword("Sound", "Mute sound effects", 1);
    std::ofstream(platform::RegistryFilePath(), std::ios::app)
        << "sz\tHuge\t" << std::string(4 << 20, 'x') << "\n";
    // Every read and write of the store parsed and carried the 4 MiB again.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(1u, ReadRegistryDword("Sound", "Mute sound effects", 0));
    char buf[16];
    ReadRegistryString("Sound", "Huge", "none", buf, sizeof buf);
    EXPECT_STREQ("none", buf);
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    const std::string& text = platform::MessageBoxService::History()[0].text;
    EXPECT_NE(std::string::npos, text.find(platform::RegistryFilePath())) << text;
    EXPECT_NE(std::string::npos, text.find("65536")) << text;
    WriteRegistryDword("Sound", "Mute sound effects", 0);
    EXPECT_LT(StoreText().size(), 1000u);
}

// A section typed a second time further down, as a user adding a setting by
// hand does: what stands under it belongs to it, not to the section before.
TEST_F(RegistrySettingsTest, aSectionThatComesAgainKeepsTheSettingsUnderIt)
{
    std::ofstream(platform::RegistryFilePath()) << "[Software\\\\Fenzik\\\\Brelmora\\\\Sound]\n"
                                                << "sz\tMaster volume\t0.5\n"
                                                << "[Software\\\\Fenzik\\\\Brelmora\\\\Globals]\n"
                                                << "sz\tGravity\t9\n"
                                                << "[Software\\\\Fenzik\\\\Brelmora\\\\Sound]\n"
                                                << "dword\tMute sound effects\t1\n";
    EXPECT_EQ(1u, ReadRegistryDword("Sound", "Mute sound effects", 0));
    EXPECT_EQ(0u, ReadRegistryDword("Globals", "Mute sound effects", 0));
    EXPECT_FLOAT_EQ(0.5f, ReadRegistryFloat("Sound", "Master volume", 1));
    EXPECT_FLOAT_EQ(9.0f, ReadRegistryFloat("Globals", "Gravity", 15));
}

TEST_F(RegistrySettingsTest, aDamagedLineLosesOnlyItself)
{
    WriteRegistryDword("Sound", "Mute sound effects", 1);
    WriteRegistryFloat("Sound", "Master volume", 0.25f);
    std::string text = StoreText();
    text.insert(text.find("dword"), "garbage line\ndword\tBroken\tnot-a-number\n");
    std::ofstream(platform::RegistryFilePath()) << text;

    EXPECT_EQ(1u, ReadRegistryDword("Sound", "Mute sound effects", 0));
    EXPECT_FLOAT_EQ(0.25f, ReadRegistryFloat("Sound", "Master volume", 1));
    testsupport::StartEmptyLog();
    EXPECT_EQ(3u, ReadRegistryDword("Sound", "Broken", 3));
    // The line that is no setting is said too: the next save drops it.
    EXPECT_EQ((std::vector<std::string>{"ERROR: " + platform::RegistryFilePath() +
                                            ": the line \"garbage line\" holds no setting; it is left out.",
                                        "ERROR: " + platform::RegistryFilePath() +
                                            ": Sound\\Broken \"not-a-number\" is not a number; 3 is used"}),
              testsupport::LogLines());
    // The damaged value said is replaced by the default it read as, so that
    // it is not said again at every start; the other lines stay.
    WriteRegistryDword("Sound", "Mute sound effects", 0);
    EXPECT_NE(std::string::npos, StoreText().find("dword\tBroken\t3\n"));
    EXPECT_NE(std::string::npos, StoreText().find("sz\tMaster volume\t0.25\n"));
}

} // namespace

namespace {

TEST_F(RegistrySettingsTest, gatheredWritesReachTheFileOnlyWhenFlushedAndReadBackBefore)
{
    testsupport::StartEmptyLog();
    platform::MessageBoxService::ClearHistory();
    BeginGatheringSettings();
    for (DWORD i = 0; i < 50; ++i)
        WriteRegistryDword("Main Window", "Left", i);
    WriteRegistryString("Message archive", "File", "");
    EXPECT_FALSE(std::filesystem::exists(platform::RegistryFilePath())) << "nothing written yet";
    EXPECT_EQ(49u, ReadRegistryDword("Main Window", "Left", 7));
    char buf[16] = "x";
    EXPECT_EQ(0, ReadRegistryString("Message archive", "File", "default", buf, sizeof buf)) << "an empty text";

    FlushGatheredSettings();
    EXPECT_NE(std::string::npos, StoreText().find("dword\tLeft\t49\n"));

    // A store that cannot be written keeps what was gathered, says so once,
    // and writes it when it can again.
    const std::string path = platform::RegistryFilePath();
    std::filesystem::create_directory(path + ".tmp" + std::to_string(getpid()));
    WriteRegistryDword("Main Window", "Left", 5);
    FlushGatheredSettings();
    FlushGatheredSettings();
    // A change gathered in memory is no write that worked: the failure is
    // still the one told.
    WriteRegistryDword("Main Window", "Top", 8);
    FlushGatheredSettings();
    const std::vector<std::string> lines = testsupport::LogLines();
    ASSERT_EQ(1u, lines.size()) << "one line, the box's" << testing::PrintToString(lines);
    EXPECT_NE(std::string::npos, lines[0].find(path + ": Is a directory")) << lines[0];
    ASSERT_EQ(1u, platform::MessageBoxService::History().size()) << "and shows it, once";
    EXPECT_NE(std::string::npos, platform::MessageBoxService::History()[0].text.find(path + ": Is a directory"));
    std::filesystem::remove(path + ".tmp" + std::to_string(getpid()));
    EndGatheringSettings();
    EXPECT_NE(std::string::npos, StoreText().find("dword\tLeft\t5\n"));
    WriteRegistryDword("Main Window", "Left", 6);
    EXPECT_NE(std::string::npos, StoreText().find("dword\tLeft\t6\n")) << "written through again";
}

} // namespace

namespace {

// The settings file is UTF-8, as every editor here writes it. A text in it
// reads as the program's own (code page) text; one a tool wrote in the code
// page still reads as it was meant; one beyond the code page reads with its
// code point and is kept as the user wrote it. What the program writes goes
// in as UTF-8, so the file stays UTF-8.
TEST_F(RegistrySettingsTest, textsInTheFileAreUtf8ReadAsProgramTextAndKeptAsWritten)
{
    struct Case {
        const char* what;
        std::string inFile;      // the value as the file holds it
        std::string read;        // what the program reads
        std::string afterSave;   // the file's line once another setting was saved
    } cases[] = {
        {"UTF-8, as an editor writes it", "vid\xC3\xA9.avi", "vid\xE9.avi", "vid\xC3\xA9.avi"},
        {"a byte of the code page, as an older file holds it", "vid\xE9.avi", "vid\xE9.avi", "vid\xC3\xA9.avi"},
        {"a letter beyond the code page", "vid\xE4\xBA\x94.avi", "vid<U+4E94>.avi", "vid\xE4\xBA\x94.avi"},
        {"ASCII", "video.avi", "video.avi", "video.avi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(platform::RegistryFilePath(), std::ios::binary | std::ios::trunc)
            << "[Software\\\\Fenzik\\\\Brelmora\\\\VideoCapture]\nsz\tFileName\t" << c.inFile << "\n";
        char buf[64] = "";
        ReadRegistryString("VideoCapture", "FileName", "", buf, sizeof buf);
        EXPECT_EQ(c.read, buf);
        WriteRegistryDword("VideoCapture", "Width", 640);
        EXPECT_NE(std::string::npos, StoreText().find("sz\tFileName\t" + c.afterSave + "\n")) << StoreText();
    }

    // The program's own text, written: UTF-8 in the file, the same text read back.
    WriteRegistryString("VideoCapture", "FileName", "J\xFCrgen\\vid\xE9.avi");
    EXPECT_NE(std::string::npos, StoreText().find("sz\tFileName\tJ\xC3\xBCrgen\\\\vid\xC3\xA9.avi\n")) << StoreText();
    char buf[64] = "";
    ReadRegistryString("VideoCapture", "FileName", "", buf, sizeof buf);
    EXPECT_STREQ("J\xFCrgen\\vid\xE9.avi", buf);
}

} // namespace
