#include "buildgen/Town.h"

#include "app/XmlDocument.h"
#include "buildings/BldgDesc.h"
#include "buildings/Building.h"
#include "platform/math/Random.h"

namespace buildgen {

namespace {

// Lots on a square grid around the town centre, leaving the square in the
// middle (where the scene's props stand) free.
constexpr float kCentre = 500.0f;
constexpr int kLotsPerSide = 20;
constexpr float kLotSpacing = 7.0f;
constexpr float kSquareHalf = 17.0f;
constexpr int kAttempts = 6;

float Uniform(float a, float b) { return a + (b - a) * float(platform::Rand()) / 32768.0f; }
bool Chance(int nPercent) { return platform::Rand() % 100 < nPercent; }

// Features the random generator leaves off, added here now and then so the
// town shows them all.
void Decorate(BldgDesc& d)
{
    const int nColors = CBuilding::GetTextureCount(CBuilding::kColorTextures) - 1;
    d.WallColor = platform::Rand() % nColors;
    d.RoofColor = platform::Rand() % nColors;
    d.DoorColor = platform::Rand() % nColors;
    if (Chance(6)) {
        d.Flags |= BldgDesc::kRound;
    } else {
        if (Chance(12))
            d.Flags |= BldgDesc::kAwningPosY | (Chance(50) ? BldgDesc::kAwningNegY : 0);
        if (Chance(10))
            d.Flags |= BldgDesc::kBalconyPosY | BldgDesc::kBalconyNegY;
        if ((d.Flags & BldgDesc::kCornice) && Chance(30))
            d.Flags |= BldgDesc::kParapet;
        if (Chance(8) && !CBuilding::GetTexture(CBuilding::kDoorTextures, d.DoorTex).Outline.empty())
            d.Flags |= BldgDesc::kArcadePosY;
    }
    d.ComputeHeights();
}

} // namespace

int WriteTown(unsigned seed)
{
    CXmlDocument doc;
    if (doc.Load("Scenes/town.mob") != S_OK)
        return -1;
    XMLNODE root = doc.GetRootElement();
    if (root == INVALID_XMLNODE)
        return -1;
    platform::SRand(seed);
    int nWritten = 0;
    const float first = kCentre - kLotSpacing * (kLotsPerSide - 1) / 2;
    for (int i = 0; i < kLotsPerSide; ++i) {
        for (int j = 0; j < kLotsPerSide; ++j) {
            const float x = first + kLotSpacing * float(i), y = first + kLotSpacing * float(j);
            if (std::abs(x - kCentre) < kSquareHalf && std::abs(y - kCentre) < kSquareHalf)
                continue;
            BldgDesc d;
            int nMade = 0;
            for (int a = 0; a < kAttempts && !nMade; ++a) {
                d = BldgDesc();
                d.Xdim = Uniform(2.2f, 5.2f);
                d.Ydim = Uniform(2.2f, 5.2f);
                nMade = CBuilding::GenerateRandomDescription(d);
            }
            if (!nMade)
                continue;
            Decorate(d);
            XMLNODE e = doc.AddElement(root, "Building", nullptr);
            doc.SetFloatAttribute(e, "XCoord", x);
            doc.SetFloatAttribute(e, "YCoord", y);
            doc.SetFloatAttribute(e, "Angle", 0.0f);
            d.Save(&doc, e);
            doc.ReleaseNode(e);
            ++nWritten;
        }
    }
    doc.ReleaseNode(root);
    return doc.Save("Scenes/demotown.mob") == S_OK ? nWritten : -1;
}

} // namespace buildgen
