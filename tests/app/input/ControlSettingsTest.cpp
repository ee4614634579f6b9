/*
 * Checks how CControlSettings carries key codes, joystick codes and envelope values into an XML
 * file and back. Files are written or saved in a temporary folder, loaded into a settings object,
 * and compared with default-constructed settings or fixed numbers. Load starts from the defaults,
 * so actions and root values that a file does not mention end at their defaults, while a control
 * without a JoyCode unbinds its joystick input. Messages are part of the result, so the log starts
 * empty and some tests compare it line by line.
 */
#include "app/input/ControlSettings.h"
#include "app/xml/XmlDocument.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

class ControlSettingsTest : public testing::Test {
protected:
    void SetUp() override { testsupport::StartEmptyLog(); }

    // The stream is a temporary that is destroyed at the end of its statement. The text is
    // therefore flushed and the file closed before the returned path is loaded. A second call
    // overwrites the first one's file.
    std::string Write(const std::string& text)
    {
        const std::string path = m_folder.File("UserControls.xml");
        std::ofstream(path) << text;
        return path;
    }

    // Compares the two code arrays as raw bytes, which for integers is the same as comparing
    // values. Flags, envelope times and gain are left out, so tests that care about them check
    // them separately.
    static bool SameBindings(const CControlSettings& a, const CControlSettings& b)
    {
        return std::memcmp(a.m_nJoyCode, b.m_nJoyCode, sizeof a.m_nJoyCode) == 0 &&
               std::memcmp(a.m_wKeyCode, b.m_wKeyCode, sizeof a.m_wKeyCode) == 0;
    }

    testsupport::TempFolder m_folder;
    // Never loaded or changed, so it stands for the built-in table wherever a test asks whether a
    // binding kept its default.
    const CControlSettings m_defaults;
};

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n";

TEST_F(ControlSettingsTest, defaultsAreTheActionTableAndTheEnvelopeTimes)
{
    EXPECT_EQ(1u, m_defaults.m_dwFlags);
    EXPECT_FLOAT_EQ(1.0f, m_defaults.m_fEnvelopeAttackTime);
    EXPECT_FLOAT_EQ(0.5f, m_defaults.m_fEnvelopeDecayTime);
    EXPECT_FLOAT_EQ(1.0f, m_defaults.m_fForceFeedbackGain);
    // Spot checks of the table's three kinds of entries.
    EXPECT_EQ(0x68, m_defaults.m_wKeyCode[0]);
    // The top byte gives the kind of input and the low part its number from 0. 0x1000005 is thus
    // the button with index 5, which is shown to the user as "Button 6".
    EXPECT_EQ(0x1000005, m_defaults.m_nJoyCode[0]);
    // The low byte 0x26 is the up arrow, and the 0x300 above it are two modifier bits.
    EXPECT_EQ(0x326, m_defaults.m_wKeyCode[17]);
    EXPECT_EQ(0x2000000, m_defaults.m_nJoyCode[3]);
    // A code of 0 means unbound: action 4 has no key and action 21 no joystick input.
    EXPECT_EQ(0, m_defaults.m_wKeyCode[4]);
    EXPECT_EQ(0, m_defaults.m_nJoyCode[21]);
}

TEST_F(ControlSettingsTest, everyFieldSurvivesSaveAndLoad)
{
    CControlSettings saved;
    saved.m_dwFlags = 0;
    saved.m_fEnvelopeAttackTime = 0.25f;
    saved.m_fEnvelopeDecayTime = 0;
    saved.m_fForceFeedbackGain = 0.75f;
    // Axis X inverted, a hat direction, a button, unbound, and a key with
    // all three modifiers.
    const LONG codes[] = {33619968, 0x3021194, 0x100001F, 0};
    // 33619968 is 0x2010000: axis 0 with the invert bit 0x10000. 0x3021194 is hat 2 at 0x1194 =
    // 4500, in hundredths of a degree, so 45 degrees. 0x100001F is the button with index 31.
    for (int i = 0; i < 4; ++i)
        saved.m_nJoyCode[i] = codes[i];
    // 0x26 is the key and 0x700 the three modifier bits together. Any key code fits in 0x7FF,
    // which is the 2047 that Load names as its upper limit.
    saved.m_wKeyCode[5] = 0x726;
    const std::string path = m_folder.File("UserControls.xml");
    ASSERT_EQ(S_OK, saved.Save(path.c_str()));

    CControlSettings loaded;
    ASSERT_EQ(S_OK, loaded.Load(path.c_str()));
    EXPECT_EQ(0u, loaded.m_dwFlags);
    EXPECT_FLOAT_EQ(0.25f, loaded.m_fEnvelopeAttackTime);
    EXPECT_FLOAT_EQ(0.0f, loaded.m_fEnvelopeDecayTime) << "a stored 0 is a choice, not a missing value";
    EXPECT_FLOAT_EQ(0.75f, loaded.m_fForceFeedbackGain);
    EXPECT_TRUE(SameBindings(saved, loaded));
    EXPECT_TRUE(testsupport::LogLines().empty());
}

TEST_F(ControlSettingsTest, theFileHasOneControlPerActionInIndexOrder)
{
    const std::string path = m_folder.File("UserControls.xml");
    ASSERT_EQ(S_OK, m_defaults.Save(path.c_str()));
    CXmlDocument doc;
    ASSERT_EQ(S_OK, doc.Load(path.c_str()));
    XMLNODE root = doc.GetRootElement();
    char name[32] = {};
    doc.CopyNodeName(root, name, sizeof name);
    EXPECT_STREQ("UserControls", name);
    EXPECT_EQ(1, doc.GetIntAttribute(root, "Flags", -1));
    EXPECT_FLOAT_EQ(0.5f, doc.GetFloatAttribute(root, "EnvelopeDecayTime", -1));
    int index = 0;
    // The fallback of -1 can equal neither the running index nor an unsigned key code, so a
    // missing Index or KeyCode attribute fails here.
    for (XMLNODE child = doc.FindChild(root, "Control"); child != INVALID_XMLNODE; child = doc.GetNextSibling(child)) {
        EXPECT_EQ(index, doc.GetIntAttribute(child, "Index", -1));
        EXPECT_EQ(m_defaults.m_wKeyCode[index], doc.GetIntAttribute(child, "KeyCode", -1));
        EXPECT_EQ(m_defaults.m_nJoyCode[index], doc.GetIntAttribute(child, "JoyCode", -1));
        ++index;
    }
    // Catches a file that stops early, which the loop alone would accept.
    EXPECT_EQ(kInputActionCount, index);
}

TEST_F(ControlSettingsTest, controlsOutsideTheTableOrMissingChangeNothing)
{
    struct Case {
        const char* what;
        const char* body;
    };
    const Case cases[] = {
        {"index 30", "<UserControls Flags=\"1\"><Control Index=\"30\" KeyCode=\"65\" JoyCode=\"16777216\"/></UserControls>"},
        {"index -1", "<UserControls Flags=\"1\"><Control Index=\"-1\" KeyCode=\"65\" JoyCode=\"16777216\"/></UserControls>"},
        {"only root attributes",
         "<UserControls Flags=\"1\" EnvelopeAttackTime=\"1\" EnvelopeDecayTime=\"0.5\" ForceFeedbackGain=\"1\"/>"},
        {"comments and text only", "<UserControls><!-- none -->text</UserControls>"},
    };
    for (const Case& c : cases) {
        CControlSettings settings;
        // Spoils a binding that none of the cases mention. It must come back as 0x68, which shows
        // that Load resets the whole table before it applies a file.
        settings.m_wKeyCode[0] = 0;
        ASSERT_EQ(S_OK, settings.Load(Write(std::string(kDeclaration) + c.body).c_str())) << c.what;
        EXPECT_TRUE(SameBindings(m_defaults, settings)) << c.what;
    }
}

TEST_F(ControlSettingsTest, controlsAreReadByIndexWhateverTheirNameAndTheLastOneWins)
{
    const std::string body = std::string(kDeclaration) +
        "<Bindings>"
        "<Control Index=\"7\" KeyCode=\"87\" JoyCode=\"0\"/>"
        "<Other Index=\"8\" KeyCode=\"83\"/>"
        "<Control Index=\"7\" KeyCode=\"69\" JoyCode=\"50397184\"/>"
        "<Control KeyCode=\"65608\"/>"
        "</Bindings>";
    CControlSettings settings;
    ASSERT_EQ(S_OK, settings.Load(Write(body).c_str()));
    // The first control for action 7 gave 87, which is 'W'. The later one with 69, which is 'E',
    // replaces it along with its joystick code.
    EXPECT_EQ('E', settings.m_wKeyCode[7]);
    EXPECT_EQ(50397184, settings.m_nJoyCode[7]);
    EXPECT_EQ('S', settings.m_wKeyCode[8]);
    EXPECT_EQ(0, settings.m_nJoyCode[8]) << "a missing JoyCode unbinds";
    // 65608 is 0x10048. Cut to 16 bits it would become 0x48, the key 'H', so the range has to be
    // checked before the value is narrowed.
    EXPECT_EQ(m_defaults.m_wKeyCode[0], settings.m_wKeyCode[0])
        << "no Index is action 0; a key code too large for one is not wrapped into another key";
    EXPECT_EQ(m_defaults.m_wKeyCode[9], settings.m_wKeyCode[9]);
    // Read under another root all the same, but said: it is not written over.
    EXPECT_EQ((std::vector<std::string>{"ERROR: " + m_folder.File("UserControls.xml") +
                                            " has the root element \"Bindings\", not \"UserControls\": it is read, "
                                            "and kept as it is",
                                        "ERROR: " + m_folder.File("UserControls.xml") +
                                            ": KeyCode of control 0 \"65608\" lies outside 0..2047; " +
                                            std::to_string(m_defaults.m_wKeyCode[0]) + " is used"}),
              testsupport::LogLines());
}

TEST_F(ControlSettingsTest, missingOrUnusableRootValuesKeepTheirDefaults)
{
    struct Case {
        const char* attributes;
        DWORD flags;
        float attack;
        float decay;
        float gain;
    };
    // An explicit 0 is accepted as an attack time, while a negative time and "nan" are refused and
    // leave 1 and 0.5 in place.
    const Case cases[] = {
        {"", 1, 1.0f, 0.5f, 1.0f},
        {"EnvelopeDecayTime=\"0.2\"", 1, 1.0f, 0.2f, 1.0f},
        {"EnvelopeAttackTime=\"0\"", 1, 0.0f, 0.5f, 1.0f},
        {"EnvelopeAttackTime=\"-2\" EnvelopeDecayTime=\"nan\"", 1, 1.0f, 0.5f, 1.0f},
        {"Flags=\"0\" ForceFeedbackGain=\"0.3\"", 0, 1.0f, 0.5f, 0.3f},
    };
    for (const Case& c : cases) {
        CControlSettings settings;
        // No case expects 7, so the flags checked below must have been set by Load, even where the
        // file has none.
        settings.m_dwFlags = 7;
        const std::string body = std::string(kDeclaration) + "<UserControls " + c.attributes + "/>";
        ASSERT_EQ(S_OK, settings.Load(Write(body).c_str())) << c.attributes;
        EXPECT_EQ(c.flags, settings.m_dwFlags) << c.attributes;
        EXPECT_FLOAT_EQ(c.attack, settings.m_fEnvelopeAttackTime) << c.attributes;
        EXPECT_FLOAT_EQ(c.decay, settings.m_fEnvelopeDecayTime) << c.attributes;
        EXPECT_FLOAT_EQ(c.gain, settings.m_fForceFeedbackGain) << c.attributes;
    }
}

TEST_F(ControlSettingsTest, anUnreadableFileGivesTheDefaultsAndSaysSo)
{
    struct Case {
        const char* what;
        const char* text; // null: no file at all
        // The one line that says it: the caller's, or the reader's for a
        // file it refuses unread.
        const char* logged = "ERROR opening user controls file";
    };
    // The default search text is also the beginning of the malformed case's message. That case
    // therefore names the longer text, so that the reason is checked too.
    const Case cases[] = {
        {"missing", nullptr},
        {"malformed", "<UserControls Flags=\"0\"><Control Index=\"0\" KeyCode=\"65\">",
         "ERROR opening user controls file: it is not well-formed XML"},
        {"empty", "", "is not read: the file is empty."},
    };
    for (const Case& c : cases) {
        testsupport::StartEmptyLog();
        // The missing case uses a name that Write never produces, so a file left by another case
        // cannot stand in for it.
        const std::string path = c.text ? Write(c.text) : m_folder.File("absent.xml");
        CControlSettings settings;
        // Each of these differs from its default. Load must put the defaults in place even though
        // it returns E_FAIL, and not merely leave the object untouched.
        settings.m_dwFlags = 0;
        settings.m_wKeyCode[0] = 0;
        settings.m_fEnvelope[0] = 0.5f;
        EXPECT_EQ(E_FAIL, settings.Load(path.c_str())) << c.what;
        EXPECT_TRUE(SameBindings(m_defaults, settings)) << c.what;
        EXPECT_EQ(1u, settings.m_dwFlags) << c.what;
        EXPECT_EQ(0.0f, settings.m_fEnvelope[0]) << c.what;
        const std::vector<std::string> lines = testsupport::LogLines();
        ASSERT_EQ(1u, lines.size()) << c.what;
        EXPECT_NE(std::string::npos, lines[0].find(c.logged)) << c.what << ": " << lines[0];
    }
}

} // namespace
