// Voxel descriptions through their scene-file element: what a saved
// description reads back as, and what missing or short attributes give.
#include "environment/VoxelDesc.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Every field as floats, in the record's order.
std::vector<float> Fields(const VoxelDesc& d)
{
    // The expected lists below rely on this order: 14 single values, then random velocity at 14 to
    // 16 and wind at 17 to 19, 20 in all.
    return {float(d.Flags), d.LifeSpan, d.InitialOpacity, d.FinalOpacity, d.OpacityWeight, d.InitialRadius,
        d.FinalRadius, d.RadiusWeight, d.InitialSpinRate, d.FinalSpinRate, d.SpinRateWeight, d.InitialRiseRate,
        d.FinalRiseRate, d.RiseRateWeight, d.RandomVelocity.x, d.RandomVelocity.y, d.RandomVelocity.z,
        d.WindVelocity.x, d.WindVelocity.y, d.WindVelocity.z};
}

// Loads the first "VoxelDesc" element of the text.
VoxelDesc Load(const std::string& xml)
{
    testsupport::TempFolder folder;
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the document loads it.
    std::ofstream(folder.File("v.xml")) << xml;
    CXmlDocument doc;
    EXPECT_EQ(0, doc.Load(folder.File("v.xml").c_str()));
    // The description starts with its defaults, so a field the loader left alone would show up as
    // a default instead of a zero.
    VoxelDesc d;
    XMLNODE root = doc.GetRootElement();
    XMLNODE element = doc.FindChild(root, "VoxelDesc");
    d.LoadFromXml(&doc, element);
    // Both nodes are given back while the document still exists.
    doc.ReleaseNode(element);
    doc.ReleaseNode(root);
    return d;
}

TEST(VoxelDescTest, aSavedDescriptionReadsBackToSixDigits)
{
    VoxelDesc saved;
    // Flags are written in decimal: 0x15 is 21 in the text below.
    saved.Flags = 0x15;
    saved.LifeSpan = 12.3456789f;
    saved.InitialOpacity = 0.123456789f;
    saved.FinalRadius = 98765.4321f;
    saved.RiseRateWeight = 1e-7f;
    saved.SpinRateWeight = -3.5f;
    saved.RandomVelocity = D3DXVECTOR3(1.5f, -2.25f, 1.0f / 3);
    saved.WindVelocity = D3DXVECTOR3(-0.001f, 0, 7.77777f);
    testsupport::TempFolder folder;
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Plume", nullptr);
    saved.SaveToXml(&doc, root);
    doc.ReleaseNode(root);
    ASSERT_EQ(0, doc.Save(folder.File("p.xml").c_str()));
    std::ifstream in(folder.File("p.xml"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Numbers keep six significant digits, so 12.3456789 becomes 12.3457.
    EXPECT_NE(std::string::npos, text.find("<VoxelDesc Flags=\"21\" LifeSpan=\"12.3457\" InitialOpacity="))
        << text;
    EXPECT_NE(std::string::npos, text.find("RandomVelocity=\"1.5,-2.25,0.333333\" WindVelocity=")) << text;

    const std::vector<float> expected = Fields(saved), loaded = Fields(Load(text));
    ASSERT_EQ(expected.size(), loaded.size());
    // Rounding to six digits changes a value by at most 5 parts in a million, within the relative
    // tolerance of 1e-5. 98765.4321 may be off by nearly 1 and comes back as 98765.4. Fields that
    // are 0 have no tolerance and must return exactly.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], loaded[i], std::fabs(expected[i]) * 1e-5f) << "field " << i;
}

TEST(VoxelDescTest, missingAttributesReadAsZeroNotAsTheDefaults)
{
    struct Case {
        const char* name;
        const char* element;
        std::vector<float> fields;
    } cases[] = {
        {"only the life span", "<VoxelDesc LifeSpan=\"30\"/>",
            {0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a velocity of two numbers", "<VoxelDesc RandomVelocity=\"1,2\" WindVelocity=\"4,5,6\"/>",
            {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 5, 6}},
        {"a velocity of four numbers", "<VoxelDesc RandomVelocity=\"1,2,3,4\"/>",
            {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A velocity needs exactly three numbers. With two or four, all its components read as
        // zero, while the valid wind velocity beside it is still taken.
        EXPECT_EQ(c.fields, Fields(Load(std::string("<Plume>") + c.element + "</Plume>")));
    }
    // The defaults differ from zero in many fields, such as a life span of 60, so the zeros above
    // must come from loading.
    EXPECT_EQ((std::vector<float>{0, 60, 0.8f, 0, 0.3f, 2, 20, 1, 0.2f, 0, 0.5f, 1, 0, 0.3f, 0.2f, 0, 0, 1, 0, 0}),
        Fields(VoxelDesc())) << "a new description takes the defaults";
}

} // namespace
