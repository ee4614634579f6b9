// The terrain's edge as a wall under the driving step: a vehicle driven at
// any edge or corner, head-on, glancing or backing, at a walking pace and at
// top speed, at a quick and a slow frame rate, keeps its whole body over the
// drawn ground, slides on along the edge when it meets it at a slant, stays
// put when braked and left there, and drives away from it again.
#include "VehicleFixture.h"

#include "support/TerrainEdgeWays.h"
#include "terrain/GroundEdge.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vehicletest {
namespace {

constexpr float kHalfTurn = 3.1415927f;
constexpr int kGroundSize = 121;

enum class Drive { kHeadOn, kGlancing, kBackingIn, kAlong };

struct Edge {
    const char* name;
    int outX, outY; // the way out through it
};

const Edge kGroundEdges[] = {{"east", 1, 0},       {"west", -1, 0},      {"south", 0, 1},      {"north", 0, -1},
                       {"south-east", 1, 1}, {"north-west", -1, -1}, {"south-west", -1, 1}, {"north-east", 1, -1}};

struct EdgeRun {
    Edge edge;
    Drive approach;
    float speed;
    float frame;
};

std::string Describe(const EdgeRun& c)
{
    const char* approach[] = {"head-on", "glancing", "backing in", "along"};
    return std::string(c.edge.name) + " " + approach[int(c.approach)] + " speed " + std::to_string(c.speed) +
           " frame " + std::to_string(c.frame);
}

bool IsCorner(const Edge& e) { return e.outX != 0 && e.outY != 0; }

class TerrainEdgeTest : public VehicleTest {
protected:
    // How far the vehicle's body keeps from the drawn ground's edge on the
    // nearest side: negative when part of it hangs over nothing.
    static float BodyClearance(CVehicle* v)
    {
        const D3DXVECTOR3 p = Position(v);
        return testsupport::ClearanceFromTheEdge(p.x, p.y) - v->GetRadius();
    }

    // How far inside its margin the vehicle stands, measured toward the
    // case's edge (toward the nearer of a corner's two).
    float Gap(CVehicle* v, const Edge& e) const
    {
        float left = 0, top = 0, right = 0, bottom = 0;
        CGroundEdge::GetExtent(&left, &top, &right, &bottom);
        const D3DXVECTOR3 p = Position(v);
        const float r = v->GetRadius();
        float gap = 1e9f;
        if (e.outX != 0)
            gap = std::min(gap, e.outX > 0 ? right - r - p.x : p.x - left - r);
        if (e.outY != 0)
            gap = std::min(gap, e.outY > 0 ? bottom - r - p.y : p.y - top - r);
        return gap;
    }

    // Far enough along the edge to show it drives on, and short of the
    // corner.
    static bool DrivenAlong(CVehicle* v, const D3DXVECTOR3& start, const D3DXVECTOR3& along)
    {
        const D3DXVECTOR3 moved = Position(v) - start;
        return D3DXVec3Dot(&moved, &along) > 20.0f;
    }

    // Settled on the ground 12 units short of the edge's margin, facing the
    // way it will drive, moving at the case's speed toward the edge; or,
    // driving along the edge, standing at its margin.
    CVehicle* Launch(const EdgeRun& c)
    {
        const float middle = (kGroundSize - 3) / 2.0f + 0.5f;
        CVehicle* v = Place(VehicleRecord(), middle, middle);
        const float r = v->GetRadius();
        const float reach = middle - 0.5f - r - (c.approach == Drive::kAlong ? 0 : 12);
        const float out = std::atan2(float(c.edge.outY), float(c.edge.outX));
        const float slant = c.approach == Drive::kGlancing ? 30.0f : c.approach == Drive::kAlong ? 90.0f : 0.0f;
        const float travel = out + slant * kHalfTurn / 180;
        const float heading = c.approach == Drive::kBackingIn ? travel + kHalfTurn : travel;
        CVehicle::DeleteAll();
        v = Place(VehicleRecord(), middle + c.edge.outX * reach, middle + c.edge.outY * reach, heading);
        for (int n = 0; n < 30; ++n)
            Step(v, 0);
        *v->GetVelocity() = D3DXVECTOR3(std::cos(travel), std::sin(travel), 0) * c.speed;
        return v;
    }
};

TEST_F(TerrainEdgeTest, aVehicleMeetsTheEdgeAsAWallAndDrivesOnAlongOrAwayFromIt)
{
    OpenGround(kGroundSize, 1, [](int, int) { return 40.0f; });
    std::vector<EdgeRun> cases;
    for (const Edge& e : kGroundEdges)
        for (Drive a : {Drive::kHeadOn, Drive::kGlancing, Drive::kBackingIn, Drive::kAlong})
            for (float speed : {5.0f, 20.0f})
                for (float frame : {kDt, 0.2f})
                    if (!((a == Drive::kGlancing || a == Drive::kAlong) && IsCorner(e)))
                        cases.push_back({e, a, speed, frame});
    for (const EdgeRun& c : cases) {
        CVehicle* v = Launch(c);
        const bool reverse = c.approach == Drive::kBackingIn;
        // Into the edge, the accelerator held on for long after it is met:
        // the step that meets it takes only the speed outward. Standing at
        // the edge and driven along it, the vehicle drives on.
        const D3DXVECTOR3 along(float(-c.edge.outY), float(c.edge.outX), 0);
        bool met = false;
        float speedAlongWhenMet = 0;
        const D3DXVECTOR3 start = Position(v);
        for (float t = 0; t < 8 && !DrivenAlong(v, start, along); t += c.frame) {
            const float speedAlong = D3DXVec3Dot(v->GetVelocity(), &along);
            Step(v, 1, 0, 0, reverse, c.frame);
            ASSERT_GE(BodyClearance(v), -0.01f) << Describe(c) << ": the body passed the edge after " << t << " s";
            if (!met && Gap(v, c.edge) < 0.001f) {
                met = true;
                speedAlongWhenMet = D3DXVec3Dot(v->GetVelocity(), &along);
                if (c.approach == Drive::kGlancing) {
                    EXPECT_GT(speedAlongWhenMet, 0.5f * speedAlong) << Describe(c) << ": the edge took the speed along it";
                }
            }
        }
        ASSERT_TRUE(met) << Describe(c) << ": the edge was never met";
        if (c.approach == Drive::kAlong) {
            EXPECT_TRUE(DrivenAlong(v, start, along)) << Describe(c) << ": driven along the edge, it stayed put";
        }
        // Braked and left against the edge, it stays there.
        for (float t = 0; t < 3; t += c.frame)
            Step(v, -1, 0, 0, reverse, c.frame);
        const D3DXVECTOR3 stopped = Position(v);
        for (float t = 0; t < 3; t += c.frame)
            Step(v, 0, 0, 0, false, c.frame);
        const D3DXVECTOR3 moved = Position(v) - stopped;
        EXPECT_LT(std::hypot(moved.x, moved.y), 0.05f) << Describe(c) << ": left at the edge, it moved";
        EXPECT_LT(Speed(v), 0.05f) << Describe(c);
        EXPECT_GE(BodyClearance(v), -0.01f) << Describe(c);
        // Driving the other way, or along the edge steering away from it,
        // takes it off the edge.
        const float before = Gap(v, c.edge);
        const bool alongEdge = c.approach == Drive::kAlong;
        for (float t = 0; t < 4; t += c.frame)
            Step(v, 1, alongEdge ? 1.0f : 0.0f, 0, alongEdge ? false : !reverse, c.frame);
        EXPECT_GT(Gap(v, c.edge), before + 2) << Describe(c) << ": it did not drive away from the edge";
        CVehicle::DeleteAll();
    }
}

} // namespace
} // namespace vehicletest
