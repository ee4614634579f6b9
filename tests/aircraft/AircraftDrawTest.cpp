/*
 * Renders aircraft of launched flights on the recording device and checks what was drawn: tints,
 * scales, the local path line and the flat schema symbols. A test launches a flight, steps it
 * where state has to build up, then reads the recorded draws or the effect's last material. The
 * display switches are static and shared by all aircraft, so tests set the ones they need and put
 * them back, in places before an assertion that could end the test early.
 */
#include "AircraftDrawFixture.h"

#include "platform/gfx/DeviceTestHooks.h"

namespace {

using namespace flighttest;

class AircraftDraw : public AircraftDrawTest {
protected:
    // Waypoints far above the ceiling of 1828.8 m: every aircraft breaks it.
    CDroneAircraft* FirstAircraftAbove()
    {
        CFlight* flight = Launch(Load({{50, 200, 2500}, {350, 200, 2500}}));
        Step(0.5);
        CDroneAircraft* aircraft = AircraftOf(flight).front();
        EXPECT_NE(0, aircraft->GetViolationFlags() & CDroneAircraft::kViolationAltitude);
        return aircraft;
    }
};

TEST_F(AircraftDraw, theViolationTintNeedsShowIdealPointsAndOtherwiseTheMeshIsPlainWhite)
{
    CDroneAircraft* aircraft = FirstAircraftAbove();
    // With no ideal point shown no ghost is drawn, so the last tint read below is the aircraft's
    // own.
    ASSERT_FALSE(aircraft->IsIdealPointShown());
    CDroneAircraft::SetShowIdealPoints(1);
    Tint tint = TintOf(aircraft);
    EXPECT_EQ(D3DXVECTOR4(1, 0, 0, 1), tint.emissive);
    EXPECT_EQ(D3DXVECTOR4(0, 0, 0, 0), tint.diffuse);
    CDroneAircraft::SetShowIdealPoints(0);
    tint = TintOf(aircraft);
    CDroneAircraft::SetShowIdealPoints(1);
    EXPECT_EQ(D3DXVECTOR4(1, 1, 1, 1), tint.diffuse);
    EXPECT_EQ(D3DXVECTOR4(0, 0, 0, 0), tint.emissive);
}

TEST_F(AircraftDraw, actualSizeShrinksTheBoundingSphereToOneMetreAndTheGhostToSevenTenthsOfIt)
{
    CDroneAircraft::SetShowIdealPoints(1);
    // Without formation lock someone falls behind in a corner of the
    // square, which shows the ideal point.
    CFlight* flight = Launch(Load({{50, 50}, {150, 50}, {150, 150}, {50, 150}}, {}, CMission::kFlagLoop), 0);
    CDroneAircraft* ghosted = nullptr;
    // Gives up after 400 * 0.25 = 100 simulated seconds, which the assertion below then reports.
    for (int i = 0; i < 400 && !ghosted; ++i) {
        Step(0.25);
        for (CDroneAircraft* a : AircraftOf(flight))
            if (a->IsIdealPointShown())
                ghosted = a;
    }
    ASSERT_NE(nullptr, ghosted);
    const float radius = MeshRadius(ghosted);
    ASSERT_GT(radius, 0);

    std::vector<platform::gfx::RecordedDraw> draws = DrawsOf(ghosted);
    ASSERT_EQ(2u, draws.size()) << "the aircraft and its ghost";
    // The length of the world matrix's first row is the scale, whatever the heading. The ghost is
    // the second and last draw, so LastTint below reads its colour and not the aircraft's.
    EXPECT_NEAR(1.0f, AxisLength(draws[0].world), 1e-4);
    EXPECT_NEAR(0.7f, AxisLength(draws[1].world), 1e-4);
    EXPECT_EQ(D3DXVECTOR4(1, 1, 0, 1), LastTint().diffuse) << "the ghost is yellow";
    const D3DXMATRIX* ideal = ghosted->GetIdealPointMatrix();
    EXPECT_FLOAT_EQ(ideal->_41, draws[1].world._41);
    EXPECT_FLOAT_EQ(ideal->_42, draws[1].world._42);

    CDroneAircraft::SetShowActualSize(1);
    draws = DrawsOf(ghosted);
    CDroneAircraft::SetShowActualSize(0);
    ASSERT_EQ(2u, draws.size());
    // A grid unit is ten metres here: one metre is 0.1 units.
    EXPECT_NEAR(0.1f, AxisLength(draws[0].world) * radius, 1e-5);
    // Row length times mesh radius is the drawn radius. The ghost keeps its factor at actual size:
    // 0.7 * 0.1 = 0.07.
    EXPECT_NEAR(0.07f, AxisLength(draws[1].world) * radius, 1e-5);
}

TEST_F(AircraftDraw, theLocalPathOfAnIndependentFlightIsALineStripOfOneLineLessThanItsSamples)
{
    CDroneAircraft::SetShowLocalPath(1);
    // The last argument makes the flight calculate independently; the flight launched without it
    // further down gets no path line.
    CFlight* flight = Launch(Straight(), 1, 1.0f, 0, 0, 1);
    CDroneAircraft* aircraft = AircraftOf(flight).front();
    ASSERT_GT(aircraft->GetLocalPathSampleCount(), 2);
    ASSERT_NE(nullptr, aircraft->GetLocalPathVertexBuffer());
    std::vector<platform::gfx::RecordedDraw> draws = DrawsOf(aircraft);
    ASSERT_EQ(2u, draws.size());
    const platform::gfx::RecordedDraw& line = draws.back();
    EXPECT_EQ(D3DPT_LINESTRIP, line.type);
    // A strip of n points joins into n - 1 lines, so 5 samples would make 4.
    EXPECT_EQ(UINT(aircraft->GetLocalPathSampleCount() - 1), line.primitiveCount);
    EXPECT_EQ(DWORD(D3DFVF_XYZ), line.fvf);
    EXPECT_FLOAT_EQ(0.6f, line.material.Emissive.r);
    EXPECT_FLOAT_EQ(1.0f, line.material.Emissive.b);
    // An unscaled and unmoved world matrix means that the path's vertices are already in world
    // coordinates, not relative to the aircraft.
    EXPECT_EQ(1.0f, line.world._11);
    EXPECT_EQ(0.0f, line.world._41);
    EXPECT_EQ(nullptr, line.textures[0]);

    // Switched off, or in a flight without independent calculations: no line.
    CDroneAircraft::SetShowLocalPath(0);
    EXPECT_EQ(1u, DrawsOf(aircraft).size());
    CDroneAircraft::SetShowLocalPath(1);
    CDroneAircraft* formation = AircraftOf(Launch(Straight())).front();
    EXPECT_EQ(1u, DrawsOf(formation).size());
    CDroneAircraft::SetShowLocalPath(0);
}

TEST_F(AircraftDraw, theLocalPathShowsAtOnceWhenSwitchedOnAfterItWasReplannedHidden)
{
    CFlight* flight = Launch(Straight(), 1, 1.0f, 0, 0, 1);
    CDroneAircraft* aircraft = AircraftOf(flight).front();
    // A changed replan time is the sign that a new path was planned; the loop allows up to 25
    // simulated seconds for it.
    const float firstReplanning = aircraft->GetNextReplanTime();
    for (int i = 0; i < 100 && aircraft->GetNextReplanTime() == firstReplanning; ++i)
        Step(0.25);
    ASSERT_NE(firstReplanning, aircraft->GetNextReplanTime()) << "replanned while the path was hidden";
    ASSERT_GT(aircraft->GetLocalPathSampleCount(), 2);

    // No step after the switch: a paused simulation shows it too.
    CDroneAircraft::SetShowLocalPath(1);
    const std::vector<platform::gfx::RecordedDraw> draws = DrawsOf(aircraft);
    // Switched off before the assertion, because a failure there leaves the test at once and the
    // static switch would stay on.
    CDroneAircraft::SetShowLocalPath(0);
    ASSERT_EQ(2u, draws.size()) << "the aircraft and its local path";
    EXPECT_EQ(D3DPT_LINESTRIP, draws.back().type);
    EXPECT_EQ(UINT(aircraft->GetLocalPathSampleCount() - 1), draws.back().primitiveCount);
}

// Must match the vertex format checked below, field for field: position with rhw, colour, then one
// texture pair, 28 bytes in all. The locked buffer is read through it.
struct SchemaVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

TEST_F(AircraftDraw, schemaSymbolsSitOnTheirPixelTurnedToTheHeading)
{
    CFlight* flight = Launch(Straight());
    std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    const float view[4] = {0, 0, 400, 400};
    const RECT target = {10, 20, 410, 820}; // one pixel a unit across, two down
    Recorder().ClearRecords();
    CDroneAircraft::RenderSchemaAll(m_device.Get(), view, &target);
    ASSERT_EQ(aircraft.size(), Recorder().Draws().size());
    for (const platform::gfx::RecordedDraw& draw : Recorder().Draws()) {
        EXPECT_EQ(D3DPT_TRIANGLEFAN, draw.type);
        EXPECT_EQ(2u, draw.primitiveCount);
        EXPECT_EQ(DWORD(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), draw.fvf);
        EXPECT_EQ(DWORD(TRUE), draw.renderState[D3DRS_ALPHABLENDENABLE]);
        EXPECT_EQ(DWORD(TRUE), draw.renderState[D3DRS_ALPHATESTENABLE]);
        EXPECT_EQ(CDroneAircraft::GetSchemaTexture(), draw.textures[0]);
    }
    CDroneAircraft* first = aircraft.front();
    const D3DXMATRIX& m = *first->GetWorldMatrix();
    // The view starts at 0, so the pixel is the position times the scale plus the target's corner,
    // cut to whole pixels: (50.4, 100.3) gives 60 and 220.
    const float px = std::trunc(m._41 + 10), py = std::trunc(m._42 * 2 + 20);
    SchemaVertex* v = nullptr;
    ASSERT_EQ(D3D_OK, first->GetSchemaVertexBuffer()->Lock(0, 0, reinterpret_cast<void**>(&v), 0));
    // The route runs along +x: the first row of the world matrix is (1, 0).
    EXPECT_NEAR(px - 5, v[0].x, 1e-3);
    // The symbol is a square of 10 pixels about that point, its corners running top left, top
    // right, bottom right.
    EXPECT_NEAR(py - 5, v[0].y, 1e-3);
    EXPECT_NEAR(px + 5, v[1].x, 1e-3);
    EXPECT_NEAR(px + 5, v[2].x, 1e-3);
    EXPECT_NEAR(py + 5, v[2].y, 1e-3);
    EXPECT_EQ(0xFFFFFFFFu, v[0].color);
    EXPECT_EQ(1.0f, v[2].u);
    EXPECT_EQ(1.0f, v[2].v);
    first->GetSchemaVertexBuffer()->Unlock();

    platform::MessageBoxService::ClearHistory();
    // The failed lock has to give exactly one message, and blending must be off again on this path
    // too.
    platform::gfx::DeviceTestHooks::Get().failingLocks = 1;
    CDroneAircraft::RenderSchemaAll(m_device.Get(), view, &target);
    EXPECT_EQ(std::vector<std::string>{"Failed to lock schema vertex buffer"}, BoxTexts());
    // Starts as TRUE, so a call that wrote nothing would fail the check.
    DWORD blending = TRUE;
    m_device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
    EXPECT_EQ(DWORD(FALSE), blending);
}

TEST_F(AircraftDraw, theSchemaTextureStaysWhileAnyAircraftHoldsDeviceObjects)
{
    CFlight* flight = Launch(Straight());
    std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    // The test goes on with aircraft[1] after deleting the front one, whose pointer in the vector
    // then dangles.
    ASSERT_GE(aircraft.size(), 2u);
    ASSERT_NE(nullptr, CDroneAircraft::GetSchemaTexture());
    // One aircraft leaving its flight must not blank the others' symbols.
    delete aircraft.front();
    EXPECT_NE(nullptr, CDroneAircraft::GetSchemaTexture());
    aircraft[1]->InvalidateDeviceObjects();
    EXPECT_NE(nullptr, CDroneAircraft::GetSchemaTexture());
    // Deleting the flights takes away the last holders, and only then must the shared texture
    // pointer be null.
    CFlight::DeleteAll();
    EXPECT_EQ(nullptr, CDroneAircraft::GetSchemaTexture());
}

} // namespace
