// A refused value is shown as the user wrote it, in one line of the log:
// the text decoded as its file declares it, a character the program's code
// page lacks named by its code point rather than hidden behind a "?", and
// control characters escaped so that a line break in a quoted value does not
// break the refusal in pieces. The same for an XML attribute and a setting.
#include "app/services/RegistrySettings.h"
#include "app/xml/XmlDocument.h"
#include "platform/registry/Registry.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class RefusalTextTest : public testing::Test {
protected:
    void SetUp() override { setenv("BRELMORA_CONFIG_DIR", m_folder.Path().c_str(), 1); }

    testsupport::TempFolder m_folder;
};

struct Case {
    const char* what;
    // The attribute's value as the UTF-8 file holds it, and the setting's
    // text as the store holds it (escaped as the store escapes).
    const char* xml;
    const char* stored;
    // Between the quotes of the refusal, for each.
    const char* xmlShown;
    const char* storedShown;
};

const Case kCases[] = {
    {"a foreign minus", "\xE2\x88\x92" "5", "\xE2\x88\x92" "5", "<U+2212>5", "<U+2212>5"},
    {"a line break", "5&#10;6", "5\\n6", "5\\n6", "5\\n6"},
    {"a tab", "5&#9;6", "5\\t6", "5\\t6", "5\\t6"},
    {"a letter beyond ASCII", "5\xC3\xA9", "5\xE9", "5\xE9", "5\xE9"},
    {"a carriage return", "5&#13;6", "5\\r6", "5\\r6", "5\\r6"},
};

TEST_F(RefusalTextTest, aRefusedValueIsShownAsWrittenInOneLine)
{
    const std::string xmlFile = m_folder.File("values.xml");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::ofstream(xmlFile, std::ios::binary | std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><R Value=\"" << c.xml << "\"/>";
        CXmlDocument doc;
        ASSERT_EQ(S_OK, doc.Load(xmlFile.c_str()));
        XMLNODE root = doc.GetRootElement();
        testsupport::StartEmptyLog();
        EXPECT_EQ(3.0f, doc.GetFloatAttribute(root, "Value", 3));
        doc.ReleaseNode(root);
        EXPECT_EQ(std::vector<std::string>{"ERROR: " + xmlFile + ": Value \"" + c.xmlShown +
                                           "\" is not a number; 3 is used"},
                  testsupport::LogLines());

        std::ofstream(platform::RegistryFilePath(), std::ios::binary | std::ios::trunc)
            << "[Software\\\\Fenzik\\\\Brelmora\\\\Sound]\nsz\tValue\t" << c.stored << "\n";
        testsupport::StartEmptyLog();
        EXPECT_EQ(3.0f, ReadRegistryFloat("Sound", "Value", 3));
        EXPECT_EQ(std::vector<std::string>{"ERROR: " + platform::RegistryFilePath() + ": Sound\\Value \"" +
                                           c.storedShown + "\" is not a number; 3 is used"},
                  testsupport::LogLines());
    }
}

// Tabs typed to line a value up are one separator; a line that still holds
// no setting is said, as the next save drops it.
TEST_F(RefusalTextTest, aSettingAfterExtraTabsIsReadAndALineOfNoSettingIsSaid)
{
    std::ofstream(platform::RegistryFilePath(), std::ios::binary | std::ios::trunc)
        << "[Software\\\\Fenzik\\\\Brelmora\\\\Globals]\nsz\tGravity\t\t5\ndword\tFlags\t\t\t7\t\nsz Loose 4\n";
    testsupport::StartEmptyLog();
    EXPECT_EQ(5.0f, ReadRegistryFloat("Globals", "Gravity", 15));
    EXPECT_EQ(7u, ReadRegistryDword("Globals", "Flags", 1));
    EXPECT_EQ(4.0f, ReadRegistryFloat("Globals", "Loose", 4));
    EXPECT_EQ(std::vector<std::string>{"ERROR: " + platform::RegistryFilePath() +
                                       ": the line \"sz Loose 4\" holds no setting; it is left out."},
              testsupport::LogLines());
}

} // namespace
