// Animated-mesh records and their ".amp" files: what is written is read back,
// what is missing or malformed takes its default, lookups ignore case, the
// default box comes from the radius, and the entries follow the sets of a
// loaded mesh.
#include "AnimatedMeshFolder.h"
#include "platform/NullDevice.h"
#include "platform/TestAllocator.h"
#include "scene/math/MathUtil.h"
#include "support/LogLines.h"

#include <gtest/gtest.h>

#include <vector>

using scenetest::AnimatedMeshFolder;

namespace {

// Lists the entries in their linked order, so tests can check names and order in one comparison. A
// null name becomes "(none)", since a std::string cannot be built from null.
std::vector<std::string> EntryNames(const CAnimatedMeshProperties* record)
{
    std::vector<std::string> names;
    for (const CAnimationProperties* a = record->GetFirstAnimation(); a; a = a->GetNext())
        names.push_back(a->GetName() ? a->GetName() : "(none)");
    return names;
}

} // namespace

TEST(AnimatedMeshProperties, ARecordSurvivesWritingAndReading)
{
    AnimatedMeshFolder folder;
    auto* record = new CAnimatedMeshProperties;
    // A record made in code starts with class 1, whereas one read from a file without a Class
    // attribute gets 0, as a later test shows.
    EXPECT_EQ(1, record->GetClass());
    EXPECT_FLOAT_EQ(1.0f, record->m_fScalingFactor);
    record->m_pszName = StrDup("Guard");
    record->m_pszMeshName = StrDup("Guard.x");
    record->m_pszEffectName = StrDup("Skinning.fx");
    record->m_nClass = 15;
    D3DXMatrixRotationZ(&record->m_matTransform, 0.5f);
    record->m_fScalingFactor = 2.5f;
    record->m_fBrightness = -0.25f;
    record->m_fOriginFactor = 0.125f;
    record->m_vBoundingBoxMin = D3DXVECTOR3(-1, -2, 0);
    record->m_vBoundingBoxMax = D3DXVECTOR3(1, 2, 3);
    // Passing the record to the constructor is enough to add the entry to its list; entries keep
    // the order in which they are made.
    auto* walk = new CAnimationProperties(record, "Walk", 2);
    walk->m_fSpeedFactor = 1.75f;
    walk->m_nFlags = 0x31;
    new CAnimationProperties(record, "Idle", 0);
    // Copied now because the record is gone by the time the matrix is compared.
    const D3DXMATRIX transform = record->m_matTransform;
    // Deleting the record is what writes "Guard.amp"; the next constructor call reads that file
    // back.
    delete record;

    auto* read = new CAnimatedMeshProperties("Guard");
    EXPECT_STREQ("Guard.x", read->m_pszMeshName);
    EXPECT_STREQ("Skinning.fx", read->m_pszEffectName);
    EXPECT_EQ(15, read->GetClass());
    // Walks the matrix as 16 consecutive floats from _11. The tolerance allows for the sine and
    // cosine of 0.5 having passed through text.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR((&transform._11)[i], (&read->m_matTransform._11)[i], 1e-5f);
    EXPECT_FLOAT_EQ(2.5f, read->m_fScalingFactor);
    EXPECT_FLOAT_EQ(-0.25f, read->GetBrightness());
    EXPECT_FLOAT_EQ(0.125f, read->m_fOriginFactor);
    EXPECT_EQ(D3DXVECTOR3(-1, -2, 0), read->m_vBoundingBoxMin);
    EXPECT_EQ(D3DXVECTOR3(1, 2, 3), read->m_vBoundingBoxMax);
    EXPECT_EQ((std::vector<std::string>{"Walk", "Idle"}), EntryNames(read));
    EXPECT_EQ(2, read->GetAnimationCount());
    EXPECT_FLOAT_EQ(1.75f, read->FindAnimation("walk")->m_fSpeedFactor);
    EXPECT_EQ(0x31, read->FindAnimation("WALK")->m_nFlags);
}

TEST(AnimatedMeshProperties, ARecordWithoutEntriesIsWrittenWithoutAnimations)
{
    AnimatedMeshFolder folder;
    folder.WriteBarRecord("Plain");
    // Read and written back at once, so the text checked below is the record's own output and not
    // the fixture's input.
    delete new CAnimatedMeshProperties("Plain");
    const std::string text = folder.Read("Plain.amp");
    EXPECT_NE(std::string::npos, text.find("<AnimatedMesh"));
    EXPECT_EQ(std::string::npos, text.find("Animations"));
}

TEST(AnimatedMeshProperties, MissingAndMalformedValuesTakeTheirDefaults)
{
    AnimatedMeshFolder folder;
    // Scale and speed read 1, not 0: the editor takes their logarithm.
    folder.Write("Thin.amp", "<Whatever ScalingFactor=\"abc\" Transform=\"1,2,3\" BoundingBoxMin=\"1,2\" "
                             "BoundingBoxMax=\"4,5,6\"><ANIMATIONS><Animation Name=\"A\"/>"
                             "<Other SpeedFactor=\"0\" Flags=\"5\"/><!-- note --></ANIMATIONS></Whatever>");
    // The root's name does not matter, "ANIMATIONS" matches in any case, and both child elements
    // become entries whatever their tag, while the XML comment is skipped: hence a count of 2.
    auto* record = new CAnimatedMeshProperties("Thin");
    EXPECT_EQ(nullptr, record->m_pszMeshName);
    EXPECT_EQ(nullptr, record->m_pszEffectName);
    EXPECT_EQ(0, record->GetClass());
    EXPECT_FLOAT_EQ(1.0f, record->m_fScalingFactor);
    EXPECT_TRUE(D3DXMatrixIsIdentity(&record->m_matTransform));
    // Two numbers are too few for a corner, so it falls back to zero, while the other corner is
    // still read on its own.
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), record->m_vBoundingBoxMin);
    EXPECT_EQ(D3DXVECTOR3(4, 5, 6), record->m_vBoundingBoxMax);
    ASSERT_EQ(2, record->GetAnimationCount());
    const CAnimationProperties* a = record->GetFirstAnimation();
    EXPECT_STREQ("A", a->GetName());
    EXPECT_EQ(0, a->m_nFlags);
    EXPECT_FLOAT_EQ(1.0f, a->m_fSpeedFactor);
    // The second entry has no name, which stays null. Its speed of 0 is replaced by 1, but its
    // flags are kept as read.
    EXPECT_EQ(nullptr, a->GetNext()->GetName());
    EXPECT_FLOAT_EQ(1.0f, a->GetNext()->m_fSpeedFactor);
    EXPECT_EQ(5, a->GetNext()->m_nFlags);
}

TEST(AnimatedMeshProperties, LookupsIgnoreCaseAndAMissingFileMakesADefaultRecord)
{
    AnimatedMeshFolder folder;
    folder.WriteBarRecord("Bar");
    CAnimatedMeshProperties::LoadAll();
    ASSERT_EQ(1, CAnimatedMeshProperties::GetCount());
    EXPECT_EQ(CAnimatedMeshProperties::GetFirst(), CAnimatedMeshProperties::GetByName("bAR", 0));
    // With 0 as second argument the lookup just searches the loaded records; with 1, as below, it
    // makes a record when none matches.
    EXPECT_EQ(nullptr, CAnimatedMeshProperties::GetByName("Ghost", 0));

    // Emptied here so that the two lines counted below come from this one lookup.
    testsupport::StartEmptyLog();
    CAnimatedMeshProperties* ghost = CAnimatedMeshProperties::GetByName("Ghost", 1);
    ASSERT_NE(nullptr, ghost);
    EXPECT_STREQ("Ghost", ghost->GetName());
    EXPECT_EQ(1, ghost->GetClass());
    const auto lines = testsupport::LogLines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("Failed to open Animated Mesh Properties file"));
    EXPECT_NE(std::string::npos, lines[1].find("Ghost"));
    // Deletion is the moment records are written, so the check for the file has to come after it.
    CAnimatedMeshProperties::DeleteAll();
    EXPECT_FALSE(folder.Exists("Ghost.amp")) << "a record nobody edited does not become a file";
}

TEST(AnimatedMeshProperties, ADamagedFileIsNotWrittenOverAtExit)
{
    AnimatedMeshFolder folder;
    folder.Write("Broken.amp", "<AnimatedMesh MeshName=\"Bar.x\"");
    testsupport::StartEmptyLog();
    // The tag is never closed, so the file cannot be parsed. Writing the record on deletion would
    // replace the damaged text with the little that was understood, and the original content would
    // be lost.
    delete new CAnimatedMeshProperties("Broken");
    EXPECT_EQ("<AnimatedMesh MeshName=\"Bar.x\"", folder.Read("Broken.amp"));
}

TEST(AnimatedMeshProperties, ZeroCornersGetTheBoxOfTheRadiusWhichIsSavedAtExit)
{
    AnimatedMeshFolder folder;
    folder.WriteBarRecord("Boxed");
    auto* record = new CAnimatedMeshProperties("Boxed");
    record->m_fScalingFactor = 2;
    D3DXVECTOR3 lo, hi;
    // Both corners are zero, so a box is made for radius 3 at scale 2. It is stored in the record
    // as well as returned, which is why the reloaded record below still has it.
    record->GetBoundingBox(&lo, &hi, 3);
    EXPECT_EQ(D3DXVECTOR3(-2, -3, 0), lo);
    EXPECT_EQ(D3DXVECTOR3(2, 3, 9.6f), hi);
    delete record;
    record = new CAnimatedMeshProperties("Boxed");
    EXPECT_EQ(D3DXVECTOR3(2, 3, 9.6f), record->m_vBoundingBoxMax);
    // One corner at zero is a box like any other.
    record->m_vBoundingBoxMax = D3DXVECTOR3(0, 0, 0);
    // The lower corner is still (-2, -3, 0), so the box counts as set and comes back unchanged;
    // just a box with both corners at zero is replaced.
    record->GetBoundingBox(&lo, &hi, 3);
    EXPECT_EQ(D3DXVECTOR3(-2, -3, 0), lo);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), hi);
}

// The bar holds the sets Bend and Straight. "Walk" has no set and goes, "bend" matches despite its
// case and keeps its spelling and speed, and "Straight" is added with speed 1.
TEST(AnimatedMeshProperties, RemappingKeepsKnownEntriesDropsStaleOnesAndAppendsNewSets)
{
    AnimatedMeshFolder folder;
    folder.WriteBarRecord("Bar", "<Animations><Animation Name=\"Walk\" Flags=\"1\" SpeedFactor=\"2\"/>"
                                 "<Animation Name=\"bend\" Flags=\"16\" SpeedFactor=\"3\"/></Animations>");
    auto* record = new CAnimatedMeshProperties("Bar");
    nulltest::NullDevice device;
    nulltest::TestAllocator allocator;
    D3DXFRAME* root = nullptr;
    ID3DXAnimationController* controller = nullptr;
    ASSERT_EQ(D3D_OK, D3DXLoadMeshHierarchyFromXA("AnimatedMeshes\\Bar.x", 0, device.Get(), &allocator, nullptr, &root,
                          &controller));
    record->RemapAnimations(controller);
    EXPECT_EQ((std::vector<std::string>{"bend", "Straight"}), EntryNames(record));
    const CAnimationProperties* bend = record->FindAnimation("Bend");
    EXPECT_FLOAT_EQ(3.0f, bend->m_fSpeedFactor);
    // Remapping adds bit 1 to the flags from the file: 16 | 1 = 17, which is 0x11. A new entry
    // starts with that bit alone.
    EXPECT_EQ(0x11, bend->m_nFlags);
    // The index is the set's position in the controller, by which the entry is tied to its
    // animation.
    EXPECT_EQ(0, bend->m_nSetIndex);
    const CAnimationProperties* straight = record->FindAnimation("Straight");
    EXPECT_FLOAT_EQ(1.0f, straight->m_fSpeedFactor);
    EXPECT_EQ(1, straight->m_nFlags);
    EXPECT_EQ(1, straight->m_nSetIndex);
    controller->Release();
    // The frames must be freed through the allocator that created them.
    D3DXFrameDestroy(root, &allocator);
}
