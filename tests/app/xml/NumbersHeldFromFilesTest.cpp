// Every number read from a data file that bounds a loop, an allocation or a
// division, given what a damaged file may hold: each is held to what the
// program can use, and said in one line with the file, the field, the text
// and the value used. The value used is checked, never the time taken: a
// size left as read would hold the test for minutes.
#include "buildings/AtlasFolder.h"
#include "buildings/BldgDesc.h"
#include "buildings/Building.h"
#include "environment/ParticleSystem.h"
#include "environment/ParticleSystemType.h"
#include "mission/RFSource.h"
#include "routing/ConvoyManifest.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"
#include "scene/meshes/DrivingDynamics.h"
#include "scene/objects/GameObject.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "terrain/TerrainLayerProfile.h"
#include "terrain/TerrainLayerProfileReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// A namespace of its own: test files are compiled in batches.
namespace heldnumbers {

// Reads one field given as text from a small fixture file; gives the value
// the program uses and the name of the file as its lines show it.
using FieldReader = std::function<double(const std::string& text, std::string* pFile)>;

// Read in binary so that line endings survive a rewrite unchanged. A file that can't be opened
// gives an empty string here; the failure shows later, when a search in that text finds nothing.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The first attribute of that name in the file gets the text.
void SetFirstAttribute(const std::string& path, const std::string& name, const std::string& text)
{
    std::string xml = ReadAll(path);
    // The leading space keeps a short name from matching the tail of a longer one: " Width=" is
    // not found inside TextureWidth= or WorldWidth=.
    const std::string key = " " + name + "=\"";
    const size_t start = xml.find(key);
    // A failed assertion leaves this function alone: the test is marked failed, but the caller
    // goes on and reads the fixture unchanged.
    ASSERT_NE(std::string::npos, start) << name;
    const size_t value = start + key.size();
    // Replaces what stands between the quotes, whatever its length, so "10" can become
    // "2000000000". The text goes in unescaped and must hold no quote or markup.
    xml.replace(value, xml.find('"', value) - value, text);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << xml;
}

// What used() reads of the atlas in the working folder, read by the first
// building and freed with the last.
double WithAtlas(const std::function<double()>& used)
{
    // A made-up, non-null handle that is put back to null below, so one row leaves no window
    // behind for the next.
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    auto* pBuilding = new CBuilding(0, 0, BldgDesc());
    // The value is taken while the building still exists, because deleting it frees the atlas that
    // used() looks into. Being a plain double, it outlives both.
    const double value = used();
    delete pBuilding;
    CGameObject::SetMainWindow(nullptr);
    return value;
}

// The small atlas of the building tests, one attribute replaced.
FieldReader AtlasField(const char* pszName, std::function<double()> used)
{
    // The lambda keeps the name as a bare pointer, so callers must pass a literal or something
    // that lives as long as the reader. The text comes later, once for each row.
    return [pszName, used](const std::string& text, std::string* pFile) {
        // Declared first so that the folder is still there when the building reads the atlas. The
        // fixture is written, then damaged, then read; writing it after the replacement would undo
        // the damage.
        buildingtest::AtlasFolder folder;
        folder.Write();
        SetFirstAttribute(folder.File("BuildingTextures.xml"), pszName, text);
        const double value = WithAtlas(used);
        *pFile = "BuildingTextures.xml";
        return value;
    };
}

// Two overloads, one for whole-number fields and one for float fields; the type of the member
// pointer picks between them. Door 0 is the tile to look at because SetFirstAttribute changes the
// first match in the file, and that is the first door's.
double FirstDoor(int BldgTextureSpec::*field) { return CBuilding::GetTexture(CBuilding::kDoorTextures, 0).*field; }
double FirstDoor(float BldgTextureSpec::*field) { return CBuilding::GetTexture(CBuilding::kDoorTextures, 0).*field; }

// A file of the given text, in a folder of its own.
class FileWith {
public:
    FileWith(const std::string& name, const std::string& text) : m_path(m_folder.File(name))
    {
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // anyone opens the path.
        std::ofstream(m_path, std::ios::binary) << text;
    }
    const std::string& Path() const { return m_path; }

private:
    // Must stay declared before m_path: members are built in this order, and the constructor asks
    // the folder for the path.
    testsupport::TempFolder m_folder;
    std::string m_path;
};

// Writes the text, loads it and hands the document and its root to read, which turns them into one
// number. The file object is declared before the document and so outlasts it.
template <typename Read>
double ReadRoot(const std::string& name, const std::string& xml, std::string* pFile, Read read)
{
    FileWith file(name, xml);
    CXmlDocument doc;
    // An EXPECT, since the ASSERT form can't be used in a function that returns a value. After a
    // failed load the reading still goes ahead.
    EXPECT_EQ(S_OK, doc.Load(file.Path().c_str()));
    XMLNODE root = doc.GetRootElement();
    // The value is copied out before the root is released; read must not keep the node or the
    // document for later.
    const double value = read(&doc, root);
    doc.ReleaseNode(root);
    *pFile = file.Path();
    return value;
}

// T follows from the member pointer, so one template serves whole-number and float members, both
// widened to double. For Stories and "-1" the file is <BldgDesc Stories="-1"/>, with no other
// attribute to raise a line of its own.
template <typename T>
FieldReader DescriptionField(const char* pszName, T BldgDesc::*field)
{
    return [pszName, field](const std::string& text, std::string* pFile) {
        return ReadRoot("building.xml", std::string("<BldgDesc ") + pszName + "=\"" + text + "\"/>", pFile,
                        [field](CXmlDocument* pDoc, XMLNODE root) {
                            // A fresh description for each read, so a value held in one row can't
                            // be left over in the next.
                            BldgDesc d;
                            d.Load(pDoc, root);
                            return double(d.*field);
                        });
    };
}

// A description whose first wall holds as many openings as the text says.
double WallOpenings(const std::string& text, std::string* pFile)
{
    std::string xml = "<BldgDesc Flags=\"65536\"><Wall>";
    // The text must be a plain whole number here, since std::stoi throws on anything else.
    for (int i = 0; i < std::stoi(text); ++i)
        xml += "<Opening Flags=\"1\" Xmin=\"0\" Xmax=\"0.1\" Ymin=\"0\" Ymax=\"0.1\"/>";
    // Three empty walls follow the full one, so the openings asked for all belong to wall 0, which
    // is the one counted.
    xml += "</Wall><Wall/><Wall/><Wall/></BldgDesc>";
    return ReadRoot("walls.xml", xml, pFile, [](CXmlDocument* pDoc, XMLNODE root) {
        BldgDesc d;
        d.Load(pDoc, root);
        return double(d.Walls[0].nOpenings);
    });
}

// An atlas whose door group holds as many tiles as the text says.
double DoorTiles(const std::string& text, std::string* pFile)
{
    buildingtest::AtlasFolder folder;
    // This has to come before Write, which puts the tiles into the file.
    folder.tiles.erase(folder.tiles.begin() + 1); // door 1: the rest are written below
    folder.Write();
    const std::string path = folder.File("BuildingTextures.xml");
    std::string xml = ReadAll(path);
    std::string more;
    // Starts at 1 because door 0 stays from the fixture: for "300" the loop adds 299 tiles, which
    // makes 300 in the group.
    for (int i = 1; i < std::stoi(text); ++i)
        more += "<T TextureX=\"16\" TextureWidth=\"10\" TextureHeight=\"20\"/>";
    // The new tiles go in just before the closing tag, after door 0. If the tag were missing,
    // insert would throw instead of writing a wrong file.
    xml.insert(xml.find("</DoorTextures>"), more);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << xml;
    const double count = WithAtlas([] { return CBuilding::GetTextureCount(CBuilding::kDoorTextures); });
    *pFile = "BuildingTextures.xml";
    return count;
}

// A scene's roadside bomb; the value is its x.
double BombCoords(const std::string& text, std::string* pFile)
{
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    const double x = ReadRoot("bomb.scn", "<RoadsideBomb Coords=\"" + text + "\" SizeFactor=\"1\"/>", pFile,
                              [](CXmlDocument* pDoc, XMLNODE root) {
                                  // The loaded bomb is not returned but found through GetFirst, so
                                  // the list must be empty beforehand. When no bomb was made the
                                  // value is -1, which no bomb row expects.
                                  CRoadsideBomb::LoadFromFile(pDoc, root);
                                  CRoadsideBomb* pBomb = CRoadsideBomb::GetFirst();
                                  return pBomb ? double(pBomb->GetWorldMatrix()->_41) : -1.0;
                              });
    // Runs after x has been copied out and before the window is taken away. A bomb left here could
    // be the one the next row finds.
    CRoadsideBomb::DeleteAll();
    CGameObject::SetMainWindow(nullptr);
    return x;
}

double Particles(const std::string& text, std::string* pFile)
{
    return ReadRoot("smoke.par", "<ParticleSystem NumParticles=\"" + text + "\"/>", pFile,
                    [](CXmlDocument* pDoc, XMLNODE root) {
                        // The type is local to the read, so nothing has to be cleaned up
                        // afterwards.
                        CParticleSystemType type;
                        CParticleSystem::ReadType(pDoc, root, &type);
                        return double(type.NumParticles);
                    });
}

double ForwardGears(const std::string& text, std::string* pFile)
{
    return ReadRoot("car.xml",
                    "<MeshProperties><DrivingDynamics><Transmission ForwardGears=\"" + text +
                        "\"/></DrivingDynamics></MeshProperties>",
                    pFile, [](CXmlDocument* pDoc, XMLNODE root) {
                        // Read is given the outer MeshProperties root, not the Transmission
                        // element, so the fixture has to hold the whole nesting.
                        DRIVINGDYNAMICS dd;
                        dd.Read(pDoc, root);
                        return double(dd.ForwardGears);
                    });
}

// Members held before: a street's width (its strip's vertices), a terrain
// layer profile's LOD step, a convoy's spacing, an RF source's radius (its
// footprint's segments).
double StreetWidth(const std::string& text, std::string* pFile)
{
    const double width = ReadRoot("street.scn", "<Street Start=\"0,0\" End=\"10,0\" Width=\"" + text + "\"/>", pFile,
                                  [](CXmlDocument* pDoc, XMLNODE root) {
                                      CStreet::LoadFromFile(pDoc, root);
                                      // The -1 stands for no street at all. It can't pass for a
                                      // held width: the row that gives "-1" as text expects 2.
                                      return CStreet::GetFirst() ? double(CStreet::GetFirst()->GetWidth()) : -1.0;
                                  });
    // Empties the list so that GetFirst in the next row finds that row's own street.
    CStreet::DeleteAll();
    return width;
}

double LodStep(const std::string& text, std::string* pFile)
{
    return ReadRoot("ground.tlp", "<TerrainLayerProfile LODIncrement=\"" + text + "\"/>", pFile,
                    [](CXmlDocument* pDoc, XMLNODE root) {
                        CTerrainLayerProfile profile;
                        ReadTerrainLayerProfile(*pDoc, root, &profile);
                        return double(profile.LODIncrement);
                    });
}

double ConvoySpacing(const std::string& text, std::string* pFile)
{
    // Doesn't go through ReadRoot, because the manifest takes a path and opens the file itself.
    // The file object must therefore live until the manifest is built.
    FileWith file("Trucks.cvy", "<Convoy Speed=\"1\" Spacing=\"" + text + "\"/>");
    *pFile = file.Path();
    const CConvoyManifest manifest(file.Path().c_str());
    return manifest.GetSpacing();
}

double SourceRadius(const std::string& text, std::string* pFile)
{
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    const double radius = ReadRoot("source.scn", "<RFSource XCoord=\"1\" YCoord=\"1\" Radius=\"" + text + "\"/>",
                                   pFile, [](CXmlDocument* pDoc, XMLNODE root) {
                                       CRFSource::LoadFromXml(pDoc, root);
                                       return CRFSource::GetFirst() ? double(CRFSource::GetFirst()->GetRadius())
                                                                    : -1.0;
                                   });
    // The radius is already copied. Sources go before the window is cleared, in the same order as
    // for bombs.
    CRFSource::DeleteAll();
    CGameObject::SetMainWindow(nullptr);
    return radius;
}

// Ties a name to the way its value is read. Two members may share a name, as the atlas and the
// street do with Width; the reader and the file name tell them apart.
struct Member {
    const char* field; // as the line names it
    FieldReader read;
};

struct Case {
    // Points at a local of the test, so the members must be declared before the table and outlive
    // it.
    const Member* member;
    const char* text;
    double used;
    const char* said; // the end of the one line said, or null when the value is used as it stands
};

std::vector<std::string> ErrorLines()
{
    // Keeps the lines that begin with "ERROR:". Searching backwards from position 0 can match
    // nowhere but at the start, so the word further along a line doesn't count.
    std::vector<std::string> errors;
    for (const std::string& line : testsupport::LogLines())
        if (line.rfind("ERROR:", 0) == 0)
            errors.push_back(line);
    return errors;
}

using NumbersHeldFromFiles = testing::Test;

// Each row runs one reader on one text, then checks the value used and the lines logged. Adding a
// number means adding a member, with a reader if none fits, and its rows.
TEST_F(NumbersHeldFromFiles, everySizeAndCountIsHeldToWhatTheProgramCanUseAndSaidOnce)
{
    // Gives the expected value where a bad number falls back to the default. The messages spell
    // the same defaults out as text, so changing a default in BldgDesc means changing those rows
    // too.
    const BldgDesc defaults;
    // The two ends differ: a size too large is cut to 4096, while zero, negative or unreadable
    // text falls back to the fixture's own 256.
    const Member atlasWidth{"Width", AtlasField("Width", [] { return CBuilding::GetAtlasWidth(); })};
    const Member atlasHeight{"Height", AtlasField("Height", [] { return CBuilding::GetAtlasHeight(); })};
    // The upper limit depends on the tile: 256 pixels of atlas less a width of 10 leaves 246 as
    // the last start that fits. For TextureY it is 256 less 20, so 236.
    const Member tileX{"TextureX", AtlasField("TextureX", [] { return FirstDoor(&BldgTextureSpec::TextureX); })};
    const Member tileY{"TextureY", AtlasField("TextureY", [] { return FirstDoor(&BldgTextureSpec::TextureY); })};
    const Member tileWidth{"TextureWidth",
                           AtlasField("TextureWidth", [] { return FirstDoor(&BldgTextureSpec::TextureWidth); })};
    const Member tileHeight{"TextureHeight",
                            AtlasField("TextureHeight", [] { return FirstDoor(&BldgTextureSpec::TextureHeight); })};
    // A float field, so "1e30" reads as a number and is cut to 10000; the whole-number fields call
    // the same text not a number. Zero and negative sizes become 1, not the lower limit of 0.001.
    const Member worldWidth{"WorldWidth",
                            AtlasField("WorldWidth", [] { return FirstDoor(&BldgTextureSpec::WorldWidth); })};
    const Member worldHeight{"WorldHeight",
                             AtlasField("WorldHeight", [] { return FirstDoor(&BldgTextureSpec::WorldHeight); })};
    const Member doorTiles{"DoorTextures", DoorTiles};
    // Descriptions go back to the default at both ends instead of to the nearest limit: 2000000000
    // stories become 2, not 200. Zero lies within the range and is used without a word.
    const Member stories{"Stories", DescriptionField("Stories", &BldgDesc::Stories)};
    const Member xDoors{"XdoorRepeat", DescriptionField("XdoorRepeat", &BldgDesc::XdoorRepeat)};
    const Member yDoors{"YdoorRepeat", DescriptionField("YdoorRepeat", &BldgDesc::YdoorRepeat)};
    const Member xWindows{"XwindowRepeat", DescriptionField("XwindowRepeat", &BldgDesc::XwindowRepeat)};
    const Member yWindows{"YwindowRepeat", DescriptionField("YwindowRepeat", &BldgDesc::YwindowRepeat)};
    const Member xCornices{"XcorniceRepeat", DescriptionField("XcorniceRepeat", &BldgDesc::XcorniceRepeat)};
    const Member yCornices{"YcorniceRepeat", DescriptionField("YcorniceRepeat", &BldgDesc::YcorniceRepeat)};
    const Member xdim{"Xdim", DescriptionField("Xdim", &BldgDesc::Xdim)};
    const Member upperFloor{"UpperFloorHeight", DescriptionField("UpperFloorHeight", &BldgDesc::UpperFloorHeight)};
    const Member openings{"Wall", WallOpenings};
    // Not cut to the limit like a size: one coordinate out of range sends the bomb to the origin.
    // The reader returns x alone, so y is not checked.
    const Member bomb{"Coords", BombCoords};
    const Member particles{"NumParticles", Particles};
    // Numbers out of range go to the nearest limit, 1 or 6, but text that is no number gives 3.
    const Member gears{"ForwardGears", ForwardGears};
    const Member streetWidth{"Width", StreetWidth};
    // The expected value is written 144.1f because the member's float, widened to double, differs
    // from the double 144.1 by more than the comparison allows.
    const Member lodStep{"LODIncrement", LodStep};
    const Member spacing{"Spacing", ConvoySpacing};
    const Member radius{"Radius", SourceRadius};

    // The atlas fixture is 256 pixels square; its first door tile lies at
    // (0, 0), 10 by 20 pixels, 2 by 3 in the world.
    const Case cases[] = {
        {&atlasWidth, "2000000000", 4096, "lies outside 1..4096; 4096 is used"},
        {&atlasWidth, "0", 256, "lies outside 1..4096; 256 is used"},
        {&atlasWidth, "-5", 256, "lies outside 1..4096; 256 is used"},
        {&atlasWidth, "1e30", 256, "is not a number; 256 is used"},
        {&atlasHeight, "2000000000", 4096, "lies outside 1..4096; 4096 is used"},
        {&atlasHeight, "0", 256, "lies outside 1..4096; 256 is used"},
        {&atlasHeight, "nan", 256, "is not a number; 256 is used"},
        {&tileX, "2000000000", 246, "lies outside 0..246; 246 is used"},
        {&tileX, "-5", 0, "lies outside 0..246; 0 is used"},
        {&tileY, "2000000000", 236, "lies outside 0..236; 236 is used"},
        {&tileY, "1e30", 0, "is not a number; 0 is used"},
        {&tileWidth, "2000000000", 256, "lies outside 1..256; 256 is used"},
        {&tileWidth, "0", 1, "lies outside 1..256; 1 is used"},
        {&tileWidth, "-5", 1, "lies outside 1..256; 1 is used"},
        {&tileHeight, "2000000000", 256, "lies outside 1..256; 256 is used"},
        {&tileHeight, "0", 1, "lies outside 1..256; 1 is used"},
        {&tileHeight, "1e30", 1, "is not a number; 1 is used"},
        {&worldWidth, "0", 1, "lies outside 0.001..10000; 1 is used"},
        {&worldWidth, "-2", 1, "lies outside 0.001..10000; 1 is used"},
        {&worldWidth, "1e30", 10000, "lies outside 0.001..10000; 10000 is used"},
        {&worldWidth, "nan", 1, "is not a number; 1 is used"},
        {&worldHeight, "0", 1, "lies outside 0.001..10000; 1 is used"},
        {&worldHeight, "1e30", 10000, "lies outside 0.001..10000; 10000 is used"},
        {&doorTiles, "300", 256, "holds 300 tiles, more than the program can use; the first 256 are read"},
        {&doorTiles, "256", 256, nullptr},
        {&stories, "2000000000", double(defaults.Stories), "lies outside 0..200; 2 is used"},
        {&stories, "-1", double(defaults.Stories), "lies outside 0..200; 2 is used"},
        {&stories, "nan", double(defaults.Stories), "is not a number; 2 is used"},
        {&stories, "0", 0, nullptr},
        {&xDoors, "2000000000", double(defaults.XdoorRepeat), "lies outside 0..400; 1 is used"},
        {&yDoors, "-4", double(defaults.YdoorRepeat), "lies outside 0..400; 1 is used"},
        {&xWindows, "2000000000", double(defaults.XwindowRepeat), "lies outside 0..400; 1 is used"},
        {&yWindows, "1e30", double(defaults.YwindowRepeat), "is not a number; 1 is used"},
        {&xCornices, "401", double(defaults.XcorniceRepeat), "lies outside 0..400; 1 is used"},
        {&yCornices, "-1", double(defaults.YcorniceRepeat), "lies outside 0..400; 1 is used"},
        {&xdim, "1e30", double(defaults.Xdim), "lies outside -10000..10000; 1 is used"},
        {&upperFloor, "-1e30", double(defaults.UpperFloorHeight), "lies outside -10000..10000; 1 is used"},
        {&openings, "150", 100, "holds 150 openings, more than the program can use; the first 100 are read"},
        {&openings, "100", 100, nullptr},
        {&bomb, "1e30,5", 0, "lies outside -1e+06..1e+06; the origin is used"},
        {&bomb, "-1e30,5", 0, "lies outside -1e+06..1e+06; the origin is used"},
        {&bomb, "12,5", 12, nullptr},
        {&particles, "2000000000", 2500, "lies outside 1..2500; 2500 is used"},
        {&particles, "0", 1, "lies outside 1..2500; 1 is used"},
        {&particles, "-5", 1, "lies outside 1..2500; 1 is used"},
        {&particles, "nan", 1, "is not a number; 1 is used"},
        {&gears, "2000000000", 6, "lies outside 1..6; 6 is used"},
        {&gears, "0", 1, "lies outside 1..6; 1 is used"},
        {&gears, "1e30", 3, "is not a number; 3 is used"},
        {&streetWidth, "2000000000", 1000, "lies outside 0..1000; 1000 is used"},
        {&streetWidth, "-1", 2, "lies outside 0..1000; 2 is used"},
        {&streetWidth, "nan", 2, "is not a number; 2 is used"},
        {&lodStep, "0", 144.1f, "; 144.1 is used"},
        {&lodStep, "1e30", 1e9, "; 1e+09 is used"},
        {&spacing, "2000000000", 50, "lies outside 1..50; 50 is used"},
        {&spacing, "0", 1, "lies outside 1..50; 1 is used"},
        {&radius, "1e30", 1e6, "lies outside 0..1e+06; 1e+06 is used"},
        {&radius, "-5", 0, "lies outside 0..1e+06; 0 is used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member->field) + " \"" + c.text + "\"");
        // Must come before the read, so that the lines counted below belong to this row alone.
        testsupport::StartEmptyLog();
        std::string file;
        EXPECT_DOUBLE_EQ(c.used, c.member->read(c.text, &file));
        const std::vector<std::string> errors = ErrorLines();
        if (!c.said) {
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(errors.empty()) << errors.front();
            continue;
        }
        // Every row is tried, so that one run shows every member that fails.
        if (errors.size() != 1u) {
            ADD_FAILURE() << "said in " << errors.size() << " lines: " << testing::PrintToString(errors);
            continue;
        }
        // The count was checked just above, so there is exactly one line to take.
        const std::string& line = errors.front();
        // The file is looked for as the reader gave it: the bare name for the atlas, the full path
        // for the others. The field must follow it directly, as in "BuildingTextures.xml: Width".
        EXPECT_NE(std::string::npos, line.find(file + ": " + c.member->field)) << line;
        // A count is said as the number of elements the file holds.
        const bool bCount = std::string(c.said).rfind("holds", 0) == 0;
        // Count rows skip the quoted text, since their number stands in the expected words, as in
        // "holds 300 tiles". For the others the quotes and spaces make sure that "0" isn't found
        // inside a longer number.
        if (!bCount) {
            EXPECT_NE(std::string::npos, line.find(std::string(" \"") + c.text + "\" ")) << line;
        }
        EXPECT_NE(std::string::npos, line.find(c.said)) << line;
    }
}

} // namespace heldnumbers
