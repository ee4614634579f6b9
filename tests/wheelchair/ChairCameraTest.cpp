// The chair camera among the demo's apple trees: whatever the player drives,
// into a trunk, round the trees or up to one to pick an apple, the chair's
// bounding sphere stays in the picture and no trunk or crown stands between
// the eye and the chair. Every frame is checked.
#include "WheelchairFixture.h"

#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshProperties.h"
#include "wheelchair/AppleTree.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace wheelchairtest {
namespace {

// The longest frame the chair simulates.
constexpr float kFrame = 1.0f / 30;
// The chair starts at the middle of the demo's ring of trees, here at the
// middle of the flat ground.
constexpr float kChairX = 100, kChairY = 100;

// The demo scene's twelve trees, placed round the chair as they stand
// round its start: size, heading (radians) and the offset from the chair.
struct TreePlace {
    const char* record;
    float heading, dx, dy;
};
const TreePlace kDemoTrees[] = {
    {"Apple Tree (large)", 0.5099f, 42.99f, 13.3f},   {"Apple Tree (medium)", 2.6462f, 0.64f, 45},
    {"Apple Tree (small)", -1.5006f, -42.6f, 14.51f}, {"Apple Tree (large)", 0.6358f, -26.96f, -36.03f},
    {"Apple Tree (medium)", 2.7728f, 25.93f, -36.78f}, {"Apple Tree (small)", 0, 90, 0},
    {"Apple Tree (large)", 1.5259f, 56.11f, 70.36f},  {"Apple Tree (medium)", 3.0518f, -20.03f, 87.74f},
    {"Apple Tree (small)", -1.7054f, -81.09f, 39.05f}, {"Apple Tree (large)", -0.1796f, -81.09f, -39.05f},
    {"Apple Tree (medium)", 1.3464f, -20.03f, -87.74f}, {"Apple Tree (small)", 2.8719f, 56.11f, -70.36f}};

// The keypad held for a time: drive (8 pushes, 5 brakes and backs) and
// turn (6 right, 4 left).
struct Hold {
    float drive, turn, seconds;
};
struct Drive {
    std::string name;
    float heading;
    std::vector<Hold> holds;
};

// Whether a point lies within an apple tree's crown: the solid its mesh
// draws there, a frustum of radius 4.5 at 3 up to 2.5 at 7 and a cone from
// 3.2 at 6.5 to a point at 10, round the axis through (1.75, -4) of the
// mesh, which the tree's record scales; each a polygon of twelve sides,
// within which lies the circle of its radius times cos 15 degrees. An eye
// there sees only leaves.
bool IsInCrown(CAppleTree* tree, const D3DXVECTOR3& point)
{
    D3DXMATRIX toTree;
    D3DXMatrixInverse(&toTree, nullptr, tree->GetWorldMatrix());
    D3DXVECTOR3 local;
    D3DXVec3TransformCoord(&local, &point, &toTree);
    local /= tree->GetProperties()->GetScalingFactor();
    const float r = std::hypot(local.x - 1.75f, local.y + 4) / 0.9659258f, z = local.z;
    const bool inFrustum = z >= 3 && z <= 7 && r <= 4.5f - 0.5f * (z - 3);
    const bool inCone = z >= 6.5f && z <= 10 && r <= 3.2f * (10 - z) / 3.5f;
    return inFrustum || inCone;
}

class ChairCameraTest : public WheelchairTest {
protected:
    void PlantTheDemoTrees()
    {
        for (const TreePlace& place : kDemoTrees) {
            CMeshProperties* record = CMeshProperties::GetByMeshName(place.record);
            ASSERT_NE(nullptr, record) << place.record;
            D3DXMATRIX world;
            D3DXMatrixRotationZ(&world, place.heading);
            SetMatrixPosition(&world, D3DXVECTOR3(kChairX + place.dx, kChairY + place.dy, 0));
            new CAppleTree(&world, record);
        }
    }
    // One frame's updates as the program runs them: the objects, then the
    // cameras.
    void Frame()
    {
        m_time += kFrame;
        CGameObject::FrameMoveAll(m_time, kFrame, 1);
        CCamera::FrameMoveAll();
    }
    // What is wrong with the picture of the chair this frame, or nothing.
    std::string Fault(CWheelchair* chair) const
    {
        D3DXVECTOR3 centre;
        const float radius = chair->GetBoundingSphere(&centre);
        const D3DXMATRIX& eyeFrame = *m_camera->GetWorldMatrix();
        const D3DXVECTOR3 eye = MatrixRow(eyeFrame, 3), ahead = MatrixRow(eyeFrame, 2);
        D3DXVECTOR3 toCentre = centre - eye;
        const float distance = D3DXVec3Length(&toCentre);
        toCentre /= distance;
        // Within the cone of the picture's height round the view: inside the
        // picture, which is wider than high.
        const float offAim = std::acos(std::clamp(D3DXVec3Dot(&ahead, &toCentre), -1.0f, 1.0f));
        if (offAim + std::asin(std::min(radius / distance, 1.0f)) > m_camera->GetFieldOfView() / 2 + 1e-3f)
            return "the chair's sphere reaches out of the picture";
        D3DXMATRIX ray;
        D3DXMatrixTranslation(&ray, eye.x, eye.y, eye.z);
        for (CAppleTree* tree = CAppleTree::GetFirst(); tree; tree = tree->GetNextTree()) {
            if (IsInCrown(tree, eye))
                return "the eye is inside a crown";
            if (tree->Pick(&ray, &toCentre) < distance - radius)
                return "a tree stands between the eye and the chair";
        }
        return "";
    }
    // The first fault over the seconds, frame by frame, in words, or nothing.
    std::string FirstFaultWhileStanding(CWheelchair* chair, float seconds)
    {
        s_axes[0] = s_axes[1] = 0;
        for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) {
            Frame();
            const std::string fault = Fault(chair);
            if (!fault.empty())
                return fault + " " + std::to_string(float(i + 1) * kFrame) + " s after the restart";
        }
        return "";
    }
    // Drives the holds frame by frame; the first fault, in words, or nothing.
    std::string FirstFault(const Drive& drive)
    {
        delete CWheelchair::GetWheelchair();
        CWheelchair::ResetClassState();
        const D3DXVECTOR3 start(kChairX, kChairY, 0);
        CWheelchair* chair = CWheelchair::Create(&start, drive.heading);
        float elapsed = 0;
        for (const Hold& hold : drive.holds) {
            s_axes[0] = hold.drive;
            s_axes[1] = hold.turn;
            for (int i = 0; i < int(std::lround(hold.seconds / kFrame)); ++i, elapsed += kFrame) {
                Frame();
                const std::string fault = Fault(chair);
                if (!fault.empty()) {
                    std::ostringstream text;
                    text << fault << " after " << elapsed << " s";
                    return text.str();
                }
            }
        }
        return "";
    }
};

TEST_F(ChairCameraTest, amongTheTreesTheChairStaysInSightWhateverIsDriven)
{
    PlantTheDemoTrees();
    const float pi = 3.14159265f;
    // A round of the demo: away from the start towards two trees and up
    // beside a trunk to pick. The keys are held for wall-clock seconds, and
    // a slow machine simulates fewer of them: at several paces.
    std::vector<Drive> drives;
    for (float pace : {0.4f, 0.6f, 0.8f, 1.0f}) {
        Drive toPick{"to a trunk to pick at a pace of " + std::to_string(pace), 0,
                     {{0, 1, 0.5f}, {1, 0, 5}, {1, 0, 1.5f}, {-1, 0, 0.2f}, {0, -1, 0.7f}, {1, 0, 3}, {0, 0, 1}}};
        for (Hold& hold : toPick.holds)
            hold.seconds *= pace;
        // The start screen waits for the click: the chair has stood a while.
        toPick.holds.insert(toPick.holds.begin(), {0, 0, 11});
        drives.push_back(toPick);
    }
    const float towardsTheBigTree = std::atan2(13.3f, 42.99f);
    drives.push_back({"straight into a trunk", towardsTheBigTree, {{1, 0, 12}}});
    drives.push_back({"backing into a trunk", towardsTheBigTree + pi, {{-1, 0, 12}}});
    drives.push_back({"round and round the trees", 0, {{1, 0.4f, 16}}});
    drives.push_back({"stopped under a crown, turning", std::atan2(45.0f, 0.64f), {{1, 0, 10}, {0, -1, 3}, {0, 1, 3}}});
    for (const Drive& drive : drives)
        EXPECT_EQ("", FirstFault(drive)) << drive.name;
}

// A round run out beside each tree of the demo, then "CLICK TO PLAY AGAIN":
// the scene is read again, so a new chair stands at the start facing as
// the scene says, and nothing is pressed. From the restart on, and for as
// long as the game-over screen may wait for the click and the new round
// then runs untouched, the eye stays out of every crown and sees the chair.
TEST_F(ChairCameraTest, aNewRoundAfterOneEndedBesideAnyTreeKeepsTheEyeOutOfTheTrees)
{
    PlantTheDemoTrees();
    const D3DXVECTOR3 start(kChairX, kChairY, 0);
    for (const TreePlace& tree : kDemoTrees) {
        SCOPED_TRACE(std::string(tree.record) + " at " + std::to_string(tree.dx) + ", " + std::to_string(tree.dy));
        // The round's last moments: the chair pushed up to the tree, where
        // its time runs out.
        delete CWheelchair::GetWheelchair();
        const float towards = std::atan2(tree.dy, tree.dx), before = std::hypot(tree.dx, tree.dy) - 15;
        const D3DXVECTOR3 near(kChairX + before * std::cos(towards), kChairY + before * std::sin(towards), 0);
        CWheelchair* chair = CWheelchair::Create(&near, towards);
        s_axes[0] = 1;
        for (float t = 0; t < 2; t += kFrame)
            Frame();
        s_axes[0] = 0;
        for (float t = 0; t < 3; t += kFrame)
            Frame();
        delete chair;
        chair = CWheelchair::Create(&start, 0);
        EXPECT_EQ("", FirstFaultWhileStanding(chair, 15));
    }
}

} // namespace
} // namespace wheelchairtest
