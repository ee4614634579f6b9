#include "buildgen/Town.h"

#include "app/xml/XmlDocument.h"
#include "buildings/BldgDesc.h"
#include "buildings/Building.h"
#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace buildgen {

namespace {

// Lots on a square grid around the town centre, leaving the square in the
// middle (where the scene's props stand) free.
constexpr float kCentre = 500.0f;
constexpr int kLotsPerSide = 20;
constexpr float kLotSpacing = 7.0f;
constexpr float kSquareHalf = 17.0f;
constexpr int kAttempts = 6;
constexpr float kPavement = 0.3f;
// The roofs the demo's low reconnaissance route (Missions/FaceRecon.mis)
// flies straight over, 35 above the ground: each carries a photo-op.
constexpr float kReconRowY = 531.5f;
constexpr float kReconFromX = 490.0f, kReconToX = 515.0f;

// Streets of the scene: no building may stand on one.
struct Segment {
    D3DXVECTOR2 a, b;
    float halfWidth;
};

std::vector<Segment> ReadStreets(CXmlDocument& doc, XMLNODE root)
{
    std::vector<Segment> streets;
    XMLNODE node = doc.FindChild(root, nullptr);
    while (node != INVALID_XMLNODE) {
        char name[32] = "";
        doc.CopyNodeName(node, name, sizeof name);
        if (std::string(name) == "Street")
            streets.push_back({doc.GetVector2Attribute(node, "Start"), doc.GetVector2Attribute(node, "End"),
                               doc.GetFloatAttribute(node, "Width", 0.0f) / 2});
        XMLNODE next = doc.GetNextSibling(node);
        doc.ReleaseNode(node);
        node = next;
    }
    return streets;
}

float DistanceToSegment(const D3DXVECTOR2& p, const Segment& s)
{
    const D3DXVECTOR2 ab = s.b - s.a, ap = p - s.a;
    const float len2 = D3DXVec2Dot(&ab, &ab);
    const float t = len2 > 0 ? std::clamp(D3DXVec2Dot(&ap, &ab) / len2, 0.0f, 1.0f) : 0.0f;
    const D3DXVECTOR2 d = ap - ab * t;
    return D3DXVec2Length(&d);
}

// Whether a footprint, taken as its enclosing circle, keeps a metre's
// worth of pavement clear of every street.
bool ClearOfStreets(float x, float y, float xdim, float ydim, const std::vector<Segment>& streets)
{
    const float radius = std::sqrt(xdim * xdim + ydim * ydim) / 2;
    for (const Segment& s : streets)
        if (DistanceToSegment(D3DXVECTOR2(x, y), s) < radius + s.halfWidth + kPavement)
            return false;
    return true;
}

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
    // Windows in every column and doors in every other bay, so the town
    // does not look walled up.
    d.WindowMaskPosX = d.WindowMaskNegX = d.WindowMaskPosY = d.WindowMaskNegY = -1;
    d.DoorMaskPosX = d.DoorMaskNegX = d.DoorMaskPosY = d.DoorMaskNegY = 0x55555555;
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

// A placed light hanging at (x, y, z) and shining down, with every flag:
// on, halo, icon, pickable, editable, on the map, saved, casting shadows.
void AddLight(CXmlDocument& doc, XMLNODE root, float x, float y, float z, int type, float range, float angle)
{
    constexpr int kAllFlags = 0x1FF;
    const D3DXMATRIX down(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, x, y, z, 1);
    XMLNODE e = doc.AddElement(root, "Light", nullptr);
    doc.SetMatrixAttribute(e, "Matrix", &down);
    doc.SetIntAttribute(e, "Flags", kAllFlags);
    doc.SetIntAttribute(e, "Type", type);
    doc.SetFloatAttribute(e, "Angle", angle);
    doc.SetFloatAttribute(e, "Range", range);
    doc.SetIntAttribute(e, "Color", 0x0080E0FF); // a warm white
    doc.SetIntAttribute(e, "Falloff", 0);
    doc.ReleaseNode(e);
}

// Two street lamps on the square and a spotlight over the crates, the
// ground being 24 up there.
void AddLamps(CXmlDocument& doc, XMLNODE root)
{
    constexpr int kPoint = 0, kSpot = 1;
    AddLight(doc, root, 496, 500, 31, kPoint, 16, 1.5708f);
    AddLight(doc, root, 506, 511, 31, kPoint, 16, 1.5708f);
    AddLight(doc, root, 495, 506, 34, kSpot, 20, 1.0472f);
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
    const std::vector<Segment> streets = ReadStreets(doc, root);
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
            if (!nMade || !ClearOfStreets(x, y, d.Xdim, d.Ydim, streets))
                continue;
            Decorate(d);
            if (y == kReconRowY && x > kReconFromX && x < kReconToX)
                d.Flags |= BldgDesc::kPhotoOpRoof;
            XMLNODE e = doc.AddElement(root, "Building", nullptr);
            doc.SetFloatAttribute(e, "XCoord", x);
            doc.SetFloatAttribute(e, "YCoord", y);
            doc.SetFloatAttribute(e, "Angle", 0.0f);
            d.Save(&doc, e);
            doc.ReleaseNode(e);
            ++nWritten;
        }
    }
    AddLamps(doc, root);
    doc.ReleaseNode(root);
    return doc.Save("Scenes/demotown.mob") == S_OK ? nWritten : -1;
}

} // namespace buildgen
