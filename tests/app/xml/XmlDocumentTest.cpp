/*
 * Builds small trees in memory or writes raw bytes into a temporary folder, runs them through
 * CXmlDocument's load, read, change and save calls, and checks the results, the bytes on disk and
 * the log. Where a saved value is checked by loading, a second document reads it back, so the
 * answer comes from the file and not from the tree still in memory. Strings and arrays that the
 * document returns belong to the caller and are freed with delete[], while the Copy calls fill the
 * caller's own buffer. Log checks need StartEmptyLog before the reads and LogLines after them.
 */
#include "app/xml/XmlDocument.h"
#include "support/FileBytes.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::ReadFileBytes;

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The unnamed stream closes at the end of this statement, so a Load on the next line finds all
    // the bytes. Binary mode keeps "\r\n" as given, and an existing file is emptied first, which
    // lets a loop reuse one name.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The names of a node's children, in order, as the program sees them.
std::string ChildNames(CXmlDocument& doc, XMLNODE parent)
{
    std::string names;
    // A null name matches a child of whatever name or type, so comments and text are listed too. A
    // parent without children gives an empty string.
    for (XMLNODE child = doc.FindChild(parent, nullptr); child != INVALID_XMLNODE;) {
        char name[100];
        doc.CopyNodeName(child, name, sizeof name);
        names += names.empty() ? name : std::string(" ") + name;
        // The next sibling is asked for while the handle to this child is still held; after
        // ReleaseNode the handle must not be used.
        XMLNODE next = doc.GetNextSibling(child);
        doc.ReleaseNode(child);
        child = next;
    }
    return names;
}

// The framework makes a new fixture object for each test, so the tests share no files and may use
// the same names.
class XmlDocumentTest : public testing::Test {
protected:
    testsupport::TempFolder m_folder;
    std::string File(const char* name) { return m_folder.File(name); }
};

// Covers the full way of a new document: build, save, look at the bytes, load again. The name
// holds <, & and quotes, which would end the value or break the file if they were written
// unescaped.
TEST_F(XmlDocumentTest, aSavedDocumentStartsWithTheDeclarationAndHoldsItsElements)
{
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
    XMLNODE mesh = doc.AddElement(root, "MeshObject", nullptr);
    EXPECT_EQ(S_OK, doc.SetFloatAttribute(mesh, "Scale", 0.1f));
    EXPECT_EQ(S_OK, doc.SetIntAttribute(mesh, "Flags", -5));
    EXPECT_EQ(S_OK, doc.SetAttribute(mesh, "Name", "a<b & \"c\""));
    doc.ReleaseNode(mesh);
    doc.ReleaseNode(root);
    ASSERT_EQ(S_OK, doc.Save(File("scene.mob").c_str()));

    std::string bytes = ReadFileBytes(File("scene.mob"));
    EXPECT_EQ(0u, bytes.find("<?xml version=\"1.0\" encoding=\"Windows-1252\"?>")) << bytes;
    // The float is written in its short form, 0.1, not with the digits of its nearest binary
    // value.
    EXPECT_NE(std::string::npos, bytes.find("Scale=\"0.1\"")) << bytes;
    EXPECT_NE(std::string::npos, bytes.find("Flags=\"-5\"")) << bytes;

    CXmlDocument again;
    ASSERT_EQ(S_OK, again.Load(File("scene.mob").c_str()));
    XMLNODE loadedRoot = again.GetRootElement();
    XMLNODE loadedMesh = again.FindChild(loadedRoot, "meshobject");
    char name[64];
    // The result is the length of the decoded text: a<b & "c" has nine characters, however many
    // its escapes take up in the file.
    EXPECT_EQ(9, again.CopyStringAttribute(loadedMesh, "Name", name, sizeof name));
    EXPECT_STREQ("a<b & \"c\"", name);
    EXPECT_EQ(-5, again.GetIntAttribute(loadedMesh, "Flags", 0));
    EXPECT_EQ(2, again.GetChildCount(again.GetDocumentNode())) << "the declaration and the root";
    EXPECT_EQ(std::filesystem::path(File("scene.mob")).parent_path(), m_folder.Path());
    // Counts the entries of the folder: the saved document must be the only one.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(m_folder.Path()), {})) << "no temporary left";
}

TEST_F(XmlDocumentTest, windows1252TextKeepsItsBytesOnDiskAndInTheProgram)
{
    // 0x81 is one of the bytes the code page leaves undefined.
    const char* text = "caf\xE9 \x80 \x81";
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Root", text);
    doc.SetAttribute(root, "Name", text);
    ASSERT_EQ(S_OK, doc.Save(File("text.xml").c_str()));
    std::string bytes = ReadFileBytes(File("text.xml"));
    // The declaration names a one-byte code page, so each byte of the text must stand in the file
    // exactly as it was passed in, not as a UTF-8 sequence.
    EXPECT_NE(std::string::npos, bytes.find(std::string("Name=\"") + text + "\"")) << bytes;
    EXPECT_NE(std::string::npos, bytes.find(std::string(">") + text + "<")) << bytes;

    CXmlDocument again;
    ASSERT_EQ(S_OK, again.Load(File("text.xml").c_str()));
    XMLNODE loaded = again.GetRootElement();
    char* name = again.GetStringAttribute(loaded, "Name", nullptr);
    EXPECT_STREQ(text, name);
    delete[] name;
    char value[32];
    // An element's text is held by a text node below it, so the value is read from the first child
    // and not from the element.
    again.CopyNodeValue(again.FindChild(loaded, nullptr), value, sizeof value);
    EXPECT_STREQ(text, value);
}

TEST_F(XmlDocumentTest, charactersWithoutAnEightBitFormReadAsBlanks)
{
    // The three bytes E4 B8 AD are one character that the code page lacks, and C3 A9 is one that
    // it has at E9. The value therefore reads as x, one blank, y and E9: four characters, not
    // seven.
    WriteBytes(File("utf8.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><R A=\"x\xE4\xB8\xADy\xC3\xA9\"/>");
    CXmlDocument doc;
    ASSERT_EQ(S_OK, doc.Load(File("utf8.xml").c_str()));
    char buffer[16];
    EXPECT_EQ(4, doc.CopyStringAttribute(doc.GetRootElement(), "A", buffer, sizeof buffer));
    EXPECT_STREQ("x y\xE9", buffer);

    // The file is saved over itself. A new document declares Windows-1252, but this one came in as
    // UTF-8 and has to go out as UTF-8.
    ASSERT_EQ(S_OK, doc.Save(File("utf8.xml").c_str()));
    EXPECT_EQ(0u, ReadFileBytes(File("utf8.xml")).find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        << "a loaded file keeps its declaration";
}

TEST_F(XmlDocumentTest, anIndentedFileReadsLikeACompactOne)
{
    // Both files hold the same elements. The line breaks and indents of the second must not turn
    // up as #text children, while the real text "on" must.
    WriteBytes(File("compact.xml"), "<Scene><!--made by hand--><Street Name=\"A\"/><Light>on</Light></Scene>");
    WriteBytes(File("indented.xml"), "<?xml version=\"1.0\"?>\r\n<Scene>\r\n  <!--made by hand-->\r\n"
                                     "  <Street Name=\"A\" />\n\t<Light>on</Light>\n  </Scene>\n");
    for (const char* name : {"compact.xml", "indented.xml"}) {
        CXmlDocument doc;
        ASSERT_EQ(S_OK, doc.Load(File(name).c_str())) << name;
        XMLNODE root = doc.GetRootElement();
        EXPECT_EQ("#comment Street Light", ChildNames(doc, root)) << name;
        XMLNODE light = doc.FindChild(root, "LIGHT");
        EXPECT_EQ("#text", ChildNames(doc, light)) << name;
    }
}

TEST_F(XmlDocumentTest, childrenAreFoundByNameWithoutRegardToCase)
{
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Scenario", nullptr);
    doc.AddElement(root, "Environment", nullptr);
    XMLNODE scene = doc.AddElement(root, "SCENE", nullptr);
    // The name is longer than the 99 characters that fit a 100-byte buffer. Its first 99
    // characters must not find it, which a comparison of shortened copies would get wrong.
    std::string longName(120, 'n');
    XMLNODE longOne = doc.AddElement(root, longName.c_str(), nullptr);

    EXPECT_EQ(scene, doc.FindChild(root, "Scene"));
    EXPECT_EQ(scene, doc.FindChild(root, "scene"));
    EXPECT_EQ(longOne, doc.FindChild(root, longName.c_str())) << "a long name still finds itself";
    EXPECT_EQ(INVALID_XMLNODE, doc.FindChild(root, longName.substr(0, 99).c_str()));
    EXPECT_EQ(INVALID_XMLNODE, doc.FindChild(root, "Missions"));
    EXPECT_EQ(INVALID_XMLNODE, doc.FindChild(INVALID_XMLNODE, nullptr));
    // A null parent finds nothing here, although AddElement takes null to mean the top of the
    // document. To search the top level, pass GetDocumentNode.
    EXPECT_EQ(INVALID_XMLNODE, doc.FindChild(nullptr, "Scene"));
}

TEST_F(XmlDocumentTest, aCommentBeforeEverythingIsTheFirstChild)
{
    WriteBytes(File("comment.xml"), "<!-- top --><Root><!-- first --><Item/></Root>");
    CXmlDocument doc;
    ASSERT_EQ(S_OK, doc.Load(File("comment.xml").c_str()));
    EXPECT_EQ("#comment Root", ChildNames(doc, doc.GetDocumentNode())) << "no declaration in the file, none here";
    XMLNODE root = doc.GetRootElement();
    XMLNODE first = doc.FindChild(root, nullptr);
    // Node types are the numbers of the XML DOM: 8 is a comment and 1, used below, an element.
    EXPECT_EQ(8, doc.GetNodeType(first));
    char* value = doc.GetNodeValue(first, "default");
    EXPECT_STREQ(" first ", value);
    delete[] value;
    XMLNODE item = doc.FindChildOfType(root, 1);
    // The default comes back as a new copy, so it is freed like a real value. The earlier string
    // has to be freed before the pointer is used again.
    value = doc.GetNodeValue(item, "default");
    EXPECT_STREQ("default", value) << "an element has no value";
    delete[] value;
}

TEST_F(XmlDocumentTest, malformedFilesFailToLoadAndLeaveNoRoot)
{
    // This text is well formed and is refused for its depth alone, so a load must fail on it in
    // the ordinary way and not run out of stack.
    std::string deep;
    for (int i = 0; i < 10000; ++i)
        deep += "<a>";
    for (int i = 0; i < 10000; ++i)
        deep += "</a>";
    // The garbage case passes its length of 8 because it starts with a zero byte; without the
    // length the string would end there and repeat the empty case.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", "<Scene><Street Name=\"A"},
        {"wrong nesting", "<Scene><Street></Scene></Street>"},
        {"binary garbage", std::string("\x00\xFF\x13\x89<\x01>\xFE", 8)},
        {"10,000 deep", deep},
        {"empty", ""},
        {"two roots", "<A/><B/>"},
        {"undeclared entity", "<A>&nope;</A>"},
    };
    for (const Case& c : cases) {
        WriteBytes(File("bad.xml"), c.bytes);
        CXmlDocument doc;
        // Only one capture of stderr can run at a time, so each one started here is ended by
        // GetCapturedStderr before the next case.
        testing::internal::CaptureStderr();
        EXPECT_NE(S_OK, doc.Load(File("bad.xml").c_str())) << c.what;
        EXPECT_EQ("", testing::internal::GetCapturedStderr()) << c.what << ": nothing shown";
        EXPECT_EQ(INVALID_XMLNODE, doc.GetRootElement()) << c.what;
    }
    CXmlDocument doc;
    EXPECT_NE(S_OK, doc.Load(File("missing.xml").c_str()));
}

TEST_F(XmlDocumentTest, attributeReadsFallBackToTheirDefaults)
{
    WriteBytes(File("values.xml"), "<R I=\"12abc\" J=\"abc\" E=\"\" V=\"1,2,3\" W=\"1, 2\" L=\"1,2,\" "
                                   "M=\"1,0,0,0,0,1,0,0,0,0,1,0,5,6,7\"/>");
    CXmlDocument doc;
    ASSERT_EQ(S_OK, doc.Load(File("values.xml").c_str()));
    XMLNODE r = doc.GetRootElement();
    EXPECT_EQ(-1, doc.GetIntAttribute(r, "I", -1)) << "only a whole number is one";
    EXPECT_EQ(-1, doc.GetIntAttribute(r, "J", -1));
    EXPECT_EQ(-1, doc.GetIntAttribute(r, "Missing", -1));
    EXPECT_EQ(-1, doc.GetIntAttribute(r, "i", -1)) << "attribute names are exact";
    EXPECT_EQ(D3DXVECTOR3(1, 2, 3), doc.GetVector3Attribute(r, "V"));
    // Three values are not cut down to two: a wrong count gives the zero vector.
    EXPECT_EQ(D3DXVECTOR2(0, 0), doc.GetVector2Attribute(r, "V"));
    EXPECT_EQ(D3DXVECTOR2(1, 2), doc.GetVector2Attribute(r, "W"));
    // Starting at 7 shows that a refused list sets the count to 0 and does not leave it alone.
    int count = 7;
    EXPECT_EQ(nullptr, doc.GetFloatArrayAttribute(r, "L", &count));
    EXPECT_EQ(0, count);
    D3DXMATRIX identity;
    // The whole matrix is dropped for the identity; the 5, 6, 7 that were readable are not kept as
    // a translation.
    EXPECT_EQ(*D3DXMatrixIdentity(&identity), doc.GetMatrixAttribute(r, "M")) << "fifteen values";

    // A missing attribute and an empty one both return 0. The buffer tells them apart: the first
    // leaves "keep" in it, the second writes an empty string.
    char buffer[8] = "keep";
    EXPECT_EQ(0, doc.CopyStringAttribute(r, "Missing", buffer, sizeof buffer));
    EXPECT_STREQ("keep", buffer);
    EXPECT_EQ(0, doc.CopyStringAttribute(r, "E", buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
    // Four bytes hold three characters and the terminator, so "1,2,3" is cut to "1,2". A result
    // not below the buffer size, here 5 against 4, tells the caller that the text was cut.
    EXPECT_EQ(5, doc.CopyStringAttribute(r, "V", buffer, 4)) << "the full length";
    EXPECT_STREQ("1,2", buffer);

    // The default is for a missing attribute on a valid node. With an invalid node the result is
    // null even when a default is given.
    EXPECT_EQ(nullptr, doc.GetStringAttribute(INVALID_XMLNODE, "V", "default"));
    char* fallback = doc.GetStringAttribute(r, "Missing", "default");
    EXPECT_STREQ("default", fallback);
    delete[] fallback;
    EXPECT_EQ(nullptr, doc.GetStringAttribute(r, "Missing", nullptr));
}

// A refusal says what is wrong: a number beyond its type is out of range,
// one number where two are read is not two numbers, a range's breach is
// said with the text as written, and a minus sign the code page lacks
// shows as its code point, not as a blank that reads as no sign at all.
TEST_F(XmlDocumentTest, aRefusedNumberIsSaidForWhatIsWrongWithIt)
{
    // -1e39 is beyond a float, whose limit is about 3.4e38, and 3000000000 is beyond an int, whose
    // limit is 2147483647. Character 8722 is hexadecimal 2212, hence the U+2212 in the log.
    WriteBytes(File("bad.mob"), "<R Start=\"7\" Distance=\"-1e39\" Count=\"3000000000\" Hex=\"0x10\" "
                                "Minus=\"&#8722;5\" Far=\"2e6\"/>");
    CXmlDocument doc;
    ASSERT_EQ(S_OK, doc.Load(File("bad.mob").c_str()));
    XMLNODE r = doc.GetRootElement();
    testsupport::StartEmptyLog();
    EXPECT_EQ(D3DXVECTOR2(0, 0), doc.GetVector2Attribute(r, "Start"));
    EXPECT_EQ(0, doc.GetFloatAttribute(r, "Distance", 0));
    EXPECT_EQ(4, doc.GetIntAttribute(r, "Count", 4));
    EXPECT_EQ(1, doc.GetCheckedFloatAttribute(r, "Hex", 1, kAnyLength));
    EXPECT_EQ(2, doc.GetCheckedFloatAttribute(r, "Minus", 2, kAnyCoordinate));
    // A readable number outside its range is moved to the nearer end, so 2e6 gives the upper limit
    // and not the default 0. The unreadable values above give their defaults.
    EXPECT_EQ(kFileNumberReach, doc.GetCheckedFloatAttribute(r, "Far", 0, kAnyLength));
    const std::string file = File("bad.mob") + ": ";
    // The lines are expected in the order of the reads. The extra parentheses keep the commas of
    // the list from splitting the macro's arguments.
    EXPECT_EQ((std::vector<std::string>{
                  "ERROR: " + file + "Start \"7\" is not two numbers; the origin is used",
                  "ERROR: " + file + "Distance \"-1e39\" is out of range; 0 is used",
                  "ERROR: " + file + "Count \"3000000000\" is out of range; 4 is used",
                  "ERROR: " + file + "Hex \"0x10\" is not a number; 1 is used",
                  "ERROR: " + file + "Minus \"<U+2212>5\" is not a number; 2 is used",
                  "ERROR: " + file + "Far \"2e6\" lies outside 0..1e+06; 1e+06 is used",
              }),
              testsupport::LogLines());
    doc.ReleaseNode(r);
}

TEST_F(XmlDocumentTest, typedValuesRoundTripThroughAFile)
{
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Root", nullptr);
    D3DXMATRIX m;
    // The numbers of this test are short enough to survive the six digits a float is written with,
    // so they can be compared exactly after the trip.
    D3DXMatrixTranslation(&m, 1.5f, -2, 1e6f);
    int ints[] = {3, -1, 0};
    D3DXVECTOR3 v(0.25f, 7, -1);
    GUID id{0xdeadbeef, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    doc.SetMatrixAttribute(root, "Matrix", &m);
    doc.SetIntArrayAttribute(root, "Ints", 3, ints);
    doc.SetGuidAttribute(root, "Id", &id);
    doc.AddVector3Element(root, "Position", &v);
    doc.AddFloatElement(root, "Speed", 3.25f);
    ASSERT_EQ(S_OK, doc.Save(File("typed.xml").c_str()));

    CXmlDocument again;
    ASSERT_EQ(S_OK, again.Load(File("typed.xml").c_str()));
    XMLNODE r = again.GetRootElement();
    EXPECT_EQ(m, again.GetMatrixAttribute(r, "Matrix"));
    int count = 0;
    int* read = again.GetIntArrayAttribute(r, "Ints", &count);
    // An assertion, not an expectation: with fewer values, or a null array, the next line would
    // read outside the data.
    ASSERT_EQ(3, count);
    EXPECT_EQ(-1, read[1]);
    delete[] read;
    EXPECT_EQ(id, again.GetGuidAttribute(r, "Id"));
    // The element found by name holds its numbers in a text child, so a second FindChild is needed
    // to reach the value.
    EXPECT_EQ(v, again.GetVector3Value(again.FindChild(again.FindChild(r, "position"), nullptr)));
    EXPECT_EQ(3.25f, again.GetFloatValue(again.FindChild(again.FindChild(r, "Speed"), nullptr), 0));
}

TEST_F(XmlDocumentTest, aSavedFileKeepsItsPermissionsAndAFileTheUserMayNotWriteIsKept)
{
    CXmlDocument doc;
    doc.AddElement(nullptr, "New", nullptr);
    // The one document is saved over an old file of each mode. Where the save succeeds, the new
    // content must carry the old file's mode; where it is refused, the old content and mode must
    // both remain.
    for (const mode_t mode : {0600, 0640, 0444}) {
        SCOPED_TRACE(mode);
        const std::string path = File("kept.xml");
        WriteBytes(path, "<Old/>");
        ::chmod(path.c_str(), mode);
        // Root may write any file; an ordinary user may not write a 444 one.
        const bool bMayWrite = (mode & S_IWUSR) || ::geteuid() == 0;
        EXPECT_EQ(bMayWrite, doc.Save(path.c_str()) == S_OK);
        struct stat info {};
        ::stat(path.c_str(), &info);
        // The mask removes the file type, which st_mode holds beside the permission bits.
        EXPECT_EQ(mode, info.st_mode & 07777);
        EXPECT_EQ(bMayWrite, ReadFileBytes(path).find("<New/>") != std::string::npos);
        // Each pass starts from a new file, as an ordinary user could not reopen one left at 0444
        // for writing.
        std::filesystem::remove(path);
    }

    // A save does not create missing folders; it fails.
    EXPECT_NE(S_OK, doc.Save(File("no/such/folder/x.xml").c_str()));
}

TEST_F(XmlDocumentTest, whatAFileCannotHoldIsRefusedOrMadeSafe)
{
    CXmlDocument doc;
    // XML 1.0 allows a tab but has no way to write the bell, not even as a reference, so the bell
    // becomes a blank and the tab stays.
    XMLNODE root = doc.AddElement(nullptr, "Root", "tab\there, bell\x07");
    EXPECT_EQ(INVALID_XMLNODE, doc.AddElement(nullptr, "Second", nullptr)) << "one element at the top";
    EXPECT_EQ(INVALID_XMLNODE, doc.AddElement(root, "bad name", nullptr));
    EXPECT_EQ(INVALID_XMLNODE, doc.AddElement(INVALID_XMLNODE, "Child", nullptr));
    EXPECT_EQ(E_INVALIDARG, doc.SetAttribute(root, nullptr, "x")) << "\"No Name\" is not an XML name";
    EXPECT_EQ(E_INVALIDARG, doc.SetAttribute(INVALID_XMLNODE, "A", "x"));
    // A null value is accepted and stored as the words "No Text", as the reading below shows. A
    // null name is refused.
    EXPECT_EQ(S_OK, doc.SetAttribute(root, "Text", nullptr));
    // A parser turns plain line breaks in an attribute into blanks, so they only survive the
    // reload if they are written as character references. The byte 01 cannot be written at all and
    // becomes a blank.
    EXPECT_EQ(S_OK, doc.SetAttribute(root, "Line", "a\r\nb\x01"));
    ASSERT_EQ(S_OK, doc.Save(File("safe.xml").c_str()));

    CXmlDocument again;
    ASSERT_EQ(S_OK, again.Load(File("safe.xml").c_str())) << ReadFileBytes(File("safe.xml"));
    XMLNODE r = again.GetRootElement();
    char buffer[32];
    again.CopyStringAttribute(r, "Text", buffer, sizeof buffer);
    EXPECT_STREQ("No Text", buffer);
    again.CopyStringAttribute(r, "Line", buffer, sizeof buffer);
    EXPECT_STREQ("a\r\nb ", buffer);
    again.CopyNodeValue(again.FindChild(r, nullptr), buffer, sizeof buffer);
    EXPECT_STREQ("tab\there, bell ", buffer);
}

TEST_F(XmlDocumentTest, handlesOutliveRemovalAndReloading)
{
    WriteBytes(File("tree.xml"), "<Root><Script><Event Time=\"4\"/></Script><Other/></Root>");
    CXmlDocument doc;
    ASSERT_EQ(S_OK, doc.Load(File("tree.xml").c_str()));
    XMLNODE root = doc.GetRootElement();
    XMLNODE script = doc.FindChild(root, "Script");
    XMLNODE event = doc.FindChild(script, "Event");
    doc.RemoveNode(script);
    // Removing a node that is already out of the tree must do nothing; in particular its former
    // sibling "Other" stays.
    doc.RemoveNode(script);
    EXPECT_EQ("Other", ChildNames(doc, root));
    EXPECT_EQ(4, doc.GetIntAttribute(event, "Time", 0)) << "a removed node's children are still there";

    // A failed load still empties the document, so no children are left at the top, yet the handle
    // taken from the old tree can be read.
    ASSERT_NE(S_OK, doc.Load(File("missing.xml").c_str()));
    EXPECT_EQ(4, doc.GetIntAttribute(event, "Time", 0));
    EXPECT_EQ(0, doc.GetChildCount(doc.GetDocumentNode()));
}

} // namespace

namespace {

// Names may hold any character the code page has, in both directions.
TEST_F(XmlDocumentTest, aLoadedDocumentSavesAndLoadsAgainWithEightBitNames)
{
    // In the second case the literal is split after \xDF because the "e" that follows is itself a
    // hexadecimal digit and would be taken into the escape.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"AttributeName", "<Scene><Street Name\x99\x99=\"Main\"/></Scene>"},
        {"ElementName", "<Scene><Stra\xDF" "e/></Scene>"},
        {"LongAttributeName", "<Scene><Street Name" + std::string(200, '\x99') + "=\"x\"/></Scene>"},
        // A long name that runs across the parser's first block of text.
        {"NameAcrossTheFirstBlock", "<Scene>\n <MeshObject Matrix=\"1,0,0,0,0,1,0,0,0,0,1,0,10,20,0.5,1\"/>\n"
                                    "<Street Name" + std::string(115, '\x99') + "=\"Man\"/></Scene>"},
    };
    // Both code pages have a letter or symbol at 0x99 and 0xDF.
    for (const char* encoding : {"Windows-1252", "windows-1251"})
    for (const Case& c : cases) {
        SCOPED_TRACE(encoding);
        // The same bytes are loaded under each declaration, so a name such as "Name" with two 0x99
        // bytes stands for different characters in each code page.
        WriteBytes(File("in.xml"), std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>" + c.bytes);
        CXmlDocument doc;
        ASSERT_EQ(S_OK, doc.Load(File("in.xml").c_str())) << c.name;
        ASSERT_EQ(S_OK, doc.Save(File("out.xml").c_str())) << c.name;
        CXmlDocument again;
        // Success of the second load is the whole check: a name written in a form the parser
        // refuses would fail here, and the message then shows the file.
        EXPECT_EQ(S_OK, again.Load(File("out.xml").c_str())) << c.name << ": " << ReadFileBytes(File("out.xml"));
    }
}

} // namespace
