// Particle-system types: reading and writing ".par" files, the folder scan at
// device restore, and the particles drawn into a type's buffer.
#include "ParticleFolder.h"

#include "platform/NullDevice.h"
#include "platform/math/Random.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"
#include "scene/render/TextureCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <vector>

namespace {

using particletest::ParticleFolder;

// Each test writes .par files through m_folder, reads them into CParticleSystemType records and
// compares the fields. The tests leave the records they make with new undeleted, and TearDown
// empties the list of types. Message boxes go to a recording service, so a failed read is checked
// through BoxTexts.
class ParticleTypeFileTest : public testing::Test {
protected:
    // The history is static and outlives a test, so boxes left by an earlier one would otherwise
    // be counted in this one.
    void SetUp() override { platform::MessageBoxService::ClearHistory(); }
    void TearDown() override
    {
        // The head is asked for again after each delete, so the loop relies on the destructor
        // taking its record off the list. A pointer kept across the delete would dangle.
        while (CParticleSystemType::GetFirst())
            delete CParticleSystemType::GetFirst();
    }
    // Reads the file into a fresh record, without a device.
    CParticleSystemType* Read(const std::string& attributes)
    {
        // The result of CreateFromFile is dropped here: after a failed read the caller would see
        // the constructor's values, such as a count of 50, and not zeros.
        auto* t = new CParticleSystemType;
        CParticleSystem::CreateFromFile(t, m_folder.WritePar("Test.par", attributes).c_str());
        return t;
    }
    // Copies the texts in the order of the history, so a test can check both how many boxes were
    // shown and what they said.
    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : platform::MessageBoxService::History())
            texts.push_back(box.text);
        return texts;
    }

    // As a member, the folder is destroyed after TearDown has run, so the records go before their
    // files do.
    ParticleFolder m_folder;
};

TEST_F(ParticleTypeFileTest, theParticleCountIsClampedAndMissingAttributesReadAsZero)
{
    // The count is held to 1 to 2500. -5 and 0 rise to 1, 3000 falls to 2500, and 2500 and 7 pass
    // unchanged. An absent attribute reads as 0 and so ends at 1 too.
    const struct {
        const char* attribute;
        int count;
    } cases[] = {{"", 1}, {"NumParticles=\"0\"", 1}, {"NumParticles=\"-5\"", 1},
                 {"NumParticles=\"3000\"", 2500}, {"NumParticles=\"2500\"", 2500}, {"NumParticles=\"7\"", 7}};
    for (const auto& c : cases) {
        // All cases share one expectation, so the trace is what tells which attribute failed.
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(c.count, Read(c.attribute)->NumParticles);
    }
    // Absent means 0, although a record made by the constructor is cyclical.
    EXPECT_EQ(1, CParticleSystemType().Cyclical);
    const CParticleSystemType* bare = Read("NumParticles=\"3\"");
    EXPECT_EQ(0, bare->Cyclical);
    EXPECT_EQ(0, bare->DestBlend);
    EXPECT_EQ(0.0f, bare->MaxLifespan);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), bare->MinVelocity);
    // The texture name is the exception to reading as zero: without its attribute it is the
    // default name and not an empty string.
    EXPECT_STREQ("\\Particle.tga", bare->TextureFile);
}

TEST_F(ParticleTypeFileTest, valuesThatAreNoNumbersOrAbsurdReadAsAbsentOnes)
{
    const CParticleSystemType* t =
        Read("NumParticles=\"2000000000\" MinLifespan=\"nan\" MaxLifespan=\"inf\" MaxStartSize=\"1e30\" "
             "MinVelocity=\"nan,0,1\" MaxVelocity=\"1,2,3\" MinRed=\"0.5\"");
    // Two thousand million still fits an int, so it counts as a number and is clamped rather than
    // dropped.
    EXPECT_EQ(2500, t->NumParticles);
    EXPECT_EQ(0.0f, t->MinLifespan);
    EXPECT_EQ(0.0f, t->MaxLifespan);
    // 1e30 is a finite float, well under the limit of about 3.4e38, so it has to be refused for
    // its size and not for overflowing.
    EXPECT_EQ(0.0f, t->MaxStartSize);
    // One bad component drops the whole vector: "nan,0,1" gives 0, 0, 0 and not 0, 0, 1. The good
    // MaxVelocity next to it is unaffected.
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), t->MinVelocity);
    EXPECT_EQ(D3DXVECTOR3(1, 2, 3), t->MaxVelocity);
    EXPECT_EQ(0.5f, t->MinRed);
    EXPECT_EQ(1, Read("NumParticles=\"-1\"")->NumParticles);
}

TEST_F(ParticleTypeFileTest, aVectorReadsOnlyWithExactlyThreeNumbers)
{
    // Too few numbers, too many, and a word among them each give the zero vector, with no partial
    // result such as 1, 2, 0. The values of the last case are exact in binary, so comparing with
    // == is fair.
    const struct {
        const char* text;
        D3DXVECTOR3 value;
    } cases[] = {{"1,2", {0, 0, 0}}, {"1,2,3,4", {0, 0, 0}}, {"1,x,3", {0, 0, 0}}, {"-1.5,0,2.25", {-1.5f, 0, 2.25f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value, Read(std::string("MinVelocity=\"") + c.text + "\"")->MinVelocity);
    }
}

TEST_F(ParticleTypeFileTest, filesThatDoNotReadShowTheirMessageAndKeepTheRecord)
{
    // The tag is left open, so this is not well-formed XML. The count of 5 is there to show up if
    // a partial read reached the record. The temporary stream closes at the end of the statement,
    // so the text is on disk before it is read.
    std::ofstream(m_folder.Particle() / "Broken.par") << "<ParticleSystem NumParticles=\"5\"";
    const struct {
        std::string path;
        const char* message;
    } cases[] = {{(m_folder.Particle() / "Missing.par").string(), "Error loading particle system file"},
                 {(m_folder.Particle() / "Broken.par").string(), "Error loading particle system file"}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the single box expected below belongs to this path.
        platform::MessageBoxService::ClearHistory();
        auto* t = new CParticleSystemType;
        EXPECT_EQ(0, CParticleSystem::CreateFromFile(t, c.path.c_str()));
        // The box names the file and says why it was not read.
        const std::vector<std::string> texts = BoxTexts();
        // This must stop the test on failure, because the next line indexes texts[0].
        ASSERT_EQ(1u, texts.size());
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the text begins with this prefix. The reason after the colon is left open.
        EXPECT_EQ(0u, texts[0].rfind(std::string(c.message) + "\n\n" + c.path + ": ", 0)) << texts[0];
        // 50 is the constructor's count. Neither the 0 of an absent attribute nor the 5 in
        // Broken.par may replace it.
        EXPECT_EQ(50, t->NumParticles);
        EXPECT_EQ(nullptr, t->pVB);
        EXPECT_EQ(nullptr, t->pTexture);
    }
}

TEST_F(ParticleTypeFileTest, aWrittenTypeReadsBackEqualWithItsAttributesInTheWritersOrder)
{
    CParticleSystemType t;
    // Every Min below differs from its Max, so a writer or reader that swapped a pair would be
    // noticed. Cyclical is set to 0 because the constructor makes it 1, and a field that was not
    // read back would keep that 1.
    t.NumParticles = 321, t.ColorOp = 10, t.DestBlend = 6;
    t.MinVelocity = {-1.5f, 2, 0.25f}, t.MaxVelocity = {3, 4, 5};
    t.MinRandomVelocity = {-0.5f, 0, 0}, t.MaxRandomVelocity = {0.5f, 1, 0};
    // Values such as 0.1f have no exact binary form. They come back equal only if the file holds
    // enough digits to give the same float again, since the comparison below allows no tolerance.
    t.MinLifespan = 0.75f, t.MaxLifespan = 2.5f, t.MinStartSize = 0.1f, t.MaxStartSize = 0.2f;
    t.MinEndSize = 1.25f, t.MaxEndSize = 1.5f, t.MinRed = 0.1f, t.MaxRed = 0.9f, t.MinGreen = 0.2f;
    t.MaxGreen = 0.8f, t.MinBlue = 0.3f, t.MaxBlue = 0.7f, t.MinAlpha = 0.4f, t.MaxAlpha = 0.6f;
    t.MinStartPosition = {-1, -2, -3}, t.MaxStartPosition = {1, 2, 3}, t.Acceleration = {0, 0, -9.5f};
    t.TerrainZ = 1, t.Cyclical = 0, t.SphericalDistribution = 1, t.BindVelocity = 1;
    std::snprintf(t.TextureFile, sizeof t.TextureFile, "\\Smoke.tga");
    const std::string path = (m_folder.Particle() / "Written.par").string();
    CParticleSystem::WriteTypeFile(&t, path.c_str());

    CParticleSystemType back;
    CParticleSystem::CreateFromFile(&back, path.c_str());
    // The two lambdas flatten a record into vectors, so one comparison covers all the fields they
    // list. A field added to the type has to be added here as well, or its round trip goes
    // unchecked.
    const auto ints = [](const CParticleSystemType& r) {
        return std::vector<int>{r.NumParticles, r.ColorOp, r.DestBlend, r.TerrainZ, r.Cyclical,
                                r.SphericalDistribution, r.BindVelocity};
    };
    const auto floats = [](const CParticleSystemType& r) {
        std::vector<float> v;
        for (const D3DXVECTOR3* p : {&r.MinVelocity, &r.MaxVelocity, &r.MinRandomVelocity, &r.MaxRandomVelocity,
                                     &r.MinStartPosition, &r.MaxStartPosition, &r.Acceleration})
            v.insert(v.end(), {p->x, p->y, p->z});
        v.insert(v.end(), {r.MinLifespan, r.MaxLifespan, r.MinStartSize, r.MaxStartSize, r.MinEndSize, r.MaxEndSize,
                           r.MinRed, r.MaxRed, r.MinGreen, r.MaxGreen, r.MinBlue, r.MaxBlue, r.MinAlpha, r.MaxAlpha});
        return v;
    };
    EXPECT_EQ(ints(t), ints(back));
    EXPECT_EQ(floats(t), floats(back));
    EXPECT_STREQ(t.TextureFile, back.TextureFile);

    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> names;
    // Matches a word that follows white space and is followed by an equals sign and a quote. The
    // XML declaration fits this too, which is why version and encoding head the expected list.
    const std::regex attribute(R"(\s(\w+)=")");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), attribute); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    const std::vector<std::string> order = {
        "version", "encoding", "NumParticles", "ColorOp", "DestBlend", "MinVelocity", "MaxVelocity",
        "MinRandomVelocity", "MaxRandomVelocity", "MinLifespan", "MaxLifespan", "MinStartSize", "MaxStartSize",
        "MinEndSize", "MaxEndSize", "MinRed", "MaxRed", "MinGreen", "MaxGreen", "MinBlue", "MaxBlue", "MinAlpha",
        "MaxAlpha", "MinStartPosition", "MaxStartPosition", "Acceleration", "TerrainZ", "Cyclical",
        "SphericalDistribution", "BindVelocity", "TextureFile"};
    // The whole list is compared, so an attribute that is added, dropped or moved fails here even
    // if the values still read back.
    EXPECT_EQ(order, names);
    // Vectors are written with bare commas and without trailing zeros: 2 and not 2.0.
    EXPECT_NE(std::string::npos, text.find("MinVelocity=\"-1.5,2,0.25\""));
    EXPECT_NE(std::string::npos, text.find("TextureFile=\"\\Smoke.tga\""));
    // The saved name is listed now, as a record of its own.
    ASSERT_NE(nullptr, CParticleSystemType::FindByName("written.PAR"));
}

TEST_F(ParticleTypeFileTest, theRestoreLoadsTheFolderInNameOrderAndLooksTexturesUpInIt)
{
    // Declared first and destroyed last, so the device is still there while the types and objects
    // are released below.
    nulltest::NullDevice device;
    m_folder.WritePar("Fire.par", "NumParticles=\"4\" TextureFile=\"\\Particle.tga\"");
    m_folder.WritePar("Spark.par", "NumParticles=\"2\" TextureFile=\"Spark.tga\"");
    // This is a second file beside Fire.par only where the file system tells upper and lower case
    // apart.
    m_folder.WritePar("fire.par", "NumParticles=\"9\"");
    // Lies in the same folder without the .par ending, and must not turn up among the names below.
    std::ofstream(m_folder.Particle() / "Notes.txt") << "not a type";
    CGameObject::RestoreAllDeviceObjects(device.Get());
    CParticleSystem::RestoreStaticDeviceObjects(device.Get());

    std::vector<std::string> names;
    for (CParticleSystemType* t = CParticleSystemType::GetFirst(); t; t = t->GetNext())
        names.push_back(t->name);
    // The order is by character code, where capitals come before small letters: F is 70, S is 83
    // and f is 102. So fire.par follows Spark.par.
    EXPECT_EQ((std::vector<std::string>{"Fire.par", "Spark.par", "fire.par"}), names);
    // Two names differing in case: the first listed wins.
    EXPECT_EQ(4, CParticleSystemType::FindByName("FIRE.par")->NumParticles);
    // This pointer and spark below lead to records that the invalidation further down deletes, so
    // they must not be used after it.
    const CParticleSystemType* fire = CParticleSystemType::FindByName("Fire.par");
    ASSERT_NE(nullptr, fire->pVB);
    EXPECT_NE(nullptr, fire->pTexture->GetTexture());
    // Without a leading backslash the name is appended to the folder's.
    const CParticleSystemType* spark = CParticleSystemType::FindByName("Spark.par");
    // The folder's name and the texture's are joined with no separator: Particle and Spark.tga
    // give ParticleSpark.tga. Cutting at the last backslash keeps the check independent of where
    // the test folder lies.
    const std::string sparkTexture = spark->pTexture->GetFileName();
    EXPECT_EQ("\\ParticleSpark.tga", sparkTexture.substr(sparkTexture.rfind('\\')));
    // A second restore finds the types loaded; invalidation releases them.
    CParticleSystem::RestoreStaticDeviceObjects(device.Get());
    // Loading the folder again would have made this 6.
    EXPECT_EQ(3, CParticleSystemType::GetCount());
    CParticleSystem::InvalidateStaticDeviceObjects();
    EXPECT_EQ(0, CParticleSystemType::GetCount());
    // Runs on a list that is already empty, which has to be harmless.
    CParticleSystem::InvalidateStaticDeviceObjects();
    CGameObject::DeleteAllDeviceObjects();
    CGameObject::RestoreAllDeviceObjects(nullptr);
}

// The buffer's fields for one seeded fill.
std::vector<PARTICLEVERTEX> Fill(const CParticleSystemType& t, unsigned seed)
{
    // A fixed seed repeats the same particles on each run, so a particle out of bounds can be
    // reproduced.
    platform::SRand(seed);
    // FillParticles is given no length, so the vector must hold exactly as many elements as the
    // type's NumParticles.
    std::vector<PARTICLEVERTEX> v(size_t(t.NumParticles));
    CParticleSystem::FillParticles(&t, v.data());
    return v;
}

// Both ends count as inside and the bounds may come in either order: 2 lies between 3 and 1.
bool Between(float x, float a, float b) { return x >= std::min(a, b) && x <= std::max(a, b); }

// Treats x, y and z as three floats in a row, so a must be 0, 1 or 2.
float Axis(const D3DXVECTOR3& v, int a) { return (&v.x)[a]; }

TEST_F(ParticleTypeFileTest, everyParticleFieldLiesWithinItsBoundsInEitherOrder)
{
    CParticleSystemType t;
    t.NumParticles = 500;
    // Some bounds are reversed on purpose: x runs from 2 to -2 and z from 5 to 3, while y is in
    // the usual order. Lifespan and start size are reversed as well, so the filler may not assume
    // that Min is the smaller.
    t.MinVelocity = {2, -1, 5}, t.MaxVelocity = {-2, 1, 3};
    t.MinStartPosition = {1, 0, -4}, t.MaxStartPosition = {-1, 3, 4};
    t.MinLifespan = 3, t.MaxLifespan = 1, t.MinStartSize = 0.5f, t.MaxStartSize = 0.1f;
    t.MinEndSize = 2, t.MaxEndSize = 2.5f;
    for (const PARTICLEVERTEX& p : Fill(t, 7)) {
        for (int a = 0; a < 3; ++a) {
            EXPECT_TRUE(Between(Axis(p.vStartOffset, a), Axis(t.MinStartPosition, a), Axis(t.MaxStartPosition, a)));
            EXPECT_TRUE(Between(Axis(p.vVelocity, a), Axis(t.MinVelocity, a), Axis(t.MaxVelocity, a)));
        }
        EXPECT_TRUE(Between(p.fLifespan, 1, 3));
        EXPECT_EQ(0.0f, p.fZero);
        EXPECT_TRUE(Between(p.fStartSize, 0.1f, 0.5f));
        EXPECT_TRUE(Between(p.fEndSize, 2, 2.5f));
    }
}

TEST_F(ParticleTypeFileTest, coloursSaturateAndPackAsAlphaRedGreenBlue)
{
    CParticleSystemType t;
    t.NumParticles = 20;
    // Equal bounds leave nothing to chance, so all 20 particles share one colour. Alpha 2 and red
    // 1.7 saturate to FF, green -0.3 to 00, and blue 0.5 is 127.5 of 255, which comes out as 80.
    t.MinRed = t.MaxRed = 1.7f, t.MinGreen = t.MaxGreen = -0.3f, t.MinBlue = t.MaxBlue = 0.5f;
    t.MinAlpha = t.MaxAlpha = 2;
    for (const PARTICLEVERTEX& p : Fill(t, 3))
        EXPECT_EQ(0xFFFF0080u, p.color);
}

TEST_F(ParticleTypeFileTest, boundVelocitiesFollowTheStartOffsetAndSphericalOnesStayInTheirEllipsoid)
{
    CParticleSystemType bound;
    bound.NumParticles = 50, bound.BindVelocity = 1, bound.MinVelocity = {1, 1, 1}, bound.MaxVelocity = {2, 2, 2};
    // The start position is still the constructor's, and the velocity comes out as zero although
    // its bounds are 1 to 2. That must hold for both distributions.
    for (int spherical = 0; spherical < 2; ++spherical) {
        bound.SphericalDistribution = spherical;
        for (const PARTICLEVERTEX& p : Fill(bound, 11))
            EXPECT_EQ(D3DXVECTOR3(0, 0, 0), p.vVelocity);
    }
    // Born on the negative side of x with positive bounds: moves back.
    bound.SphericalDistribution = 0;
    // The offset multiplies the velocity: -2 times 1 to 2 gives -4 to -2, the range checked below.
    bound.MinStartPosition = bound.MaxStartPosition = {-2, 0, 0};
    for (const PARTICLEVERTEX& p : Fill(bound, 5))
        EXPECT_TRUE(Between(p.vVelocity.x, -4, -2));

    CParticleSystemType round;
    round.NumParticles = 500, round.SphericalDistribution = 1;
    // The bounds enclose an ellipsoid centred on 0, 0, 3 with half axes 4, 2 and 3. Drawing the
    // axes independently would fill the whole box, whose corner 4, 2, 6 gives a sum of 3 below.
    round.MinVelocity = {-4, -2, 0}, round.MaxVelocity = {4, 2, 6};
    for (const PARTICLEVERTEX& p : Fill(round, 13)) {
        // Maps the ellipsoid onto the unit sphere, so one sum of squares tests all axes together.
        // The limit of 1.0001 leaves room for rounding.
        const float x = p.vVelocity.x / 4, y = p.vVelocity.y / 2, z = (p.vVelocity.z - 3) / 3;
        EXPECT_LE(x * x + y * y + z * z, 1.0001f);
    }
}

} // namespace
