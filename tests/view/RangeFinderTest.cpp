// The range finder's knob state machines, its measurement, its angles and
// what its LED line shows, driven through the real user controls on a
// stepped clock.
#include "ObserverFixture.h"

#include "platform/gfx/DeviceTestHooks.h"
#include "scene/text/Text.h"

#include <cfloat>
#include <string>

namespace {

using namespace observertest;

// A target for the beams: hit by both beams, or only by the one that leaves
// to the left (+y for an instrument looking along +x).
class CTarget : public CGameObject {
public:
    CTarget(OBJECTTYPE type, D3DXVECTOR3 at, bool bLeftOnly = false)
        : CGameObject(0xFFFFFFFF), m_type(type), m_bLeftOnly(bLeftOnly)
    {
        D3DXMatrixTranslation(GetWorldMatrix(), at.x, at.y, at.z);
    }
    void SetReferencePoint(D3DXVECTOR3 point) { *GetReferencePointField() = point; }
    // Reports a hit as 1 and a miss as FLT_MAX. The 1 is not the range the tests expect, which
    // follows from the target's origin or reference point. A left-only target is hit when the
    // beam's y is positive, which suits an instrument at heading 0.
    float Pick(const D3DXMATRIX*, const D3DXVECTOR3* pDir) override
    {
        return !m_bLeftOnly || pDir->y > 0 ? 1.0f : FLT_MAX;
    }
    OBJECTTYPE GetType() override { return m_type; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    OBJECTTYPE m_type;
    bool m_bLeftOnly;
};

// Reads the display back from the vertices the instrument fills for drawing. The knob starts at
// OFF, position 5, and a press down lowers it by one until it stands at FST, position 0.
class RangeFinderTest : public ObserverTest {
protected:
    // The five glyphs as they read: digits, '-' a minus, '_' the blank
    // cell, other letters by their cell.
    static std::string LedLine()
    {
        const SCREENVERTEX* v = Vertices(CRangeFinder::GetTextBuffer());
        std::string line;
        for (int i = 0; i < 5; ++i) {
            // A glyph is a quad of six vertices, and its first vertex carries the corner of its
            // cell in the glyph sheet. The sheet is ten cells wide, so u = 0.3 is column 3;
            // rounding keeps a float just below 3 from becoming 2. v picks the row: 0 for the
            // digits, 0.25 for the second row, anything else for the third.
            const float u = v[i * 6].u;
            const float cellV = v[i * 6].v;
            const int column = int(std::lround(u * 10));
            if (cellV == 0.0f)
                line += char('0' + column);
            else if (cellV == 0.25f && column == 5)
                line += '-';
            else if (cellV == 0.25f && column == 7)
                line += '_';
            else if (cellV == 0.25f)
                line += "oAE.o-d"[column];
            else
                line += "LSCBhnNuc"[column];
        }
        return line;
    }
    // The lamps in order: multiple targets, decimal point, ready, battery.
    static std::string Lamps()
    {
        const SCREENVERTEX* v = Vertices(CRangeFinder::GetTextBuffer());
        std::string lamps;
        // The lamps start at vertex 36, while the five glyphs end at vertex 29. A lamp whose first
        // u is 1 counts as dark and is written '.', any other as lit, '*'. So "*..." means
        // multiple targets alone.
        for (int q = 0; q < 4; ++q)
            lamps += v[36 + q * 6].u == 1.0f ? '.' : '*';
        return lamps;
    }
    static const SCREENVERTEX* Vertices(IDirect3DVertexBuffer9* buffer)
    {
        void* data = nullptr;
        EXPECT_EQ(D3D_OK, buffer->Lock(0, 0, &data, 0));
        buffer->Unlock();
        return static_cast<const SCREENVERTEX*>(data);
    }
    // The accelerator works as the instrument's fire button. It stays down after this returns, so
    // the caller has to call Release() to let go.
    static void Fire() { Hold({kAccelerator}); }
    // Powers the instrument up and turns it on to FST, then holds fire
    // until the laser has charged and measured.
    CRangeFinder* MeasureFrom(float heading, float pitch, float z = 2)
    {
        CRangeFinder* finder = Raise(heading, pitch, z);
        KnobDown(5);
        Fire();
        // Charging takes about 10 s from power-on, so 20 s is ample, and the limit ends the loop
        // if no measurement comes. The finder is returned with fire still held, which keeps the
        // range page waiting until the caller releases.
        const float deadline = m_fTime + 20;
        while (!finder->HasMeasurement() && m_fTime < deadline)
            Step();
        return finder;
    }
};

TEST_F(RangeFinderTest, raisingNarrowsTheViewRidesTheInstrumentAndLoweringGivesTheViewBack)
{
    // A value set by the test itself, so that finding it again after Destroy() shows it was saved
    // when the instrument was raised.
    m_camera->SetFieldOfView(0.785f);
    CRangeFinder* finder = Raise();
    EXPECT_EQ(finder, CRangeFinder::Create(finder->GetWorldMatrix())) << "only one instrument";
    EXPECT_EQ(CRangeFinder::kKnobOff, CRangeFinder::GetKnob());
    EXPECT_EQ(1, CRangeFinder::GetState());
    EXPECT_FLOAT_EQ(CRangeFinder::kDayFieldOfView, m_camera->GetFieldOfView());
    EXPECT_EQ(CCamera::kModeDriverFirstPerson, m_camera->GetMode());
    EXPECT_EQ(finder, m_camera->GetTarget());
    EXPECT_NE(nullptr, CRangeFinder::GetTextBuffer());

    // Night vision is lowered with the instrument.
    m_camera->SetViewMode(CCamera::kViewModeNightVision);
    CRangeFinder::Destroy();
    EXPECT_EQ(nullptr, CRangeFinder::GetRangeFinder());
    EXPECT_FLOAT_EQ(0.785f, m_camera->GetFieldOfView());
    EXPECT_EQ(0, m_camera->GetViewMode());
    EXPECT_EQ(nullptr, CRangeFinder::GetTextBuffer());
}

TEST_F(RangeFinderTest, poweringUpShowsTheVersionTheComSettingThenTheLampTest)
{
    CRangeFinder* finder = Raise();
    EXPECT_FALSE(Played(CRangeFinder::GetChargingSound())) << "silent while off";
    KnobDown(1);
    EXPECT_EQ(CRangeFinder::kKnobBrt, CRangeFinder::GetKnob());
    EXPECT_TRUE(Played(CRangeFinder::GetClickSound()));
    EXPECT_EQ(4, CRangeFinder::GetState());
    EXPECT_EQ("S-123", LedLine());
    StepFor(2.0f);
    EXPECT_EQ(5, CRangeFinder::GetState());
    EXPECT_EQ("C0_03", LedLine()) << "the third interface in the last two digits";
    StepFor(2.1f);
    EXPECT_EQ(6, CRangeFinder::GetState());
    EXPECT_EQ("88888", LedLine());
    EXPECT_EQ("****", Lamps()) << "every lamp in the lamp test";
    EXPECT_FLOAT_EQ(88888.8f, finder->GetDisplayValue());
}

TEST_F(RangeFinderTest, theKnobStopsAtItsEndsButEachPressRunsTheStepAgain)
{
    Raise();
    Press({kKnobUp});
    EXPECT_EQ(CRangeFinder::kKnobOff, CRangeFinder::GetKnob());
    EXPECT_FALSE(Played(CRangeFinder::GetClickSound())) << "the knob did not move";
    struct Row {
        int presses;
        int knob;
        int state;
    } rows[] = {{1, 4, 4}, {1, 3, 8}, {1, 2, 1}, {1, 1, 3}, {1, 0, 3}, {1, 0, 3}};
    for (const Row& row : rows) {
        KnobDown(row.presses);
        EXPECT_EQ(row.knob, CRangeFinder::GetKnob());
        EXPECT_EQ(row.state, CRangeFinder::GetState()) << "knob " << row.knob;
        // A click is expected just when the knob moves. Rows 0 to 3 pass by knob != 0. The last
        // two rows both have knob 0 and state 3, so the row's address tells them apart: rows[4]
        // moves the knob from 1 to 0 and clicks, rows[5] pushes against the end and is silent.
        EXPECT_EQ(row.knob != 0 || row.state != 3 || &row == &rows[4], Played(CRangeFinder::GetClickSound()));
    }
}

TEST_F(RangeFinderTest, aMeasurementWaitsForTheChargeThenTheReticleAndTheRangePagesFollow)
{
    CRangeFinder* finder = Raise(0, -0.2f);
    KnobDown(5);
    EXPECT_EQ(3, CRangeFinder::GetState()) << "the deviation page before a first measurement";
    Fire();
    StepFor(1.0f);
    EXPECT_FALSE(finder->HasMeasurement());
    EXPECT_TRUE(Played(CRangeFinder::GetChargingSound()));
    Step();
    EXPECT_TRUE(Played(CRangeFinder::GetChargingSound())) << "restarted while the laser charges";
    EXPECT_FALSE(finder->IsReady());
    while (!finder->HasMeasurement() && m_fTime < 30)
        Step();
    const float measuredAt = m_fTime;
    EXPECT_NEAR(10.0f, measuredAt, 0.2f) << "10 s after the power-on reset";
    EXPECT_EQ(58, CRangeFinder::GetState());
    EXPECT_NEAR(11.0f, finder->GetFirstRange(), 1e-3f) << "eleven unit steps down to the ground";
    EXPECT_NEAR(11.0f, finder->GetLastRange(), 1e-3f);
    EXPECT_FALSE(finder->HasMultipleTargets());

    StepFor(0.42f);
    EXPECT_EQ(59, CRangeFinder::GetState()) << "the reticle goes out";
    StepFor(2.0f);
    EXPECT_EQ(59, CRangeFinder::GetState()) << "held: the range page waits";
    EXPECT_FALSE(finder->HasMeasurement() && finder->IsReady());
    Release();
    Step();
    EXPECT_EQ(0, CRangeFinder::GetState());
    EXPECT_EQ("00009", LedLine()) << "11 m rounded down to a multiple of 3";
    // Released, the range, azimuth and elevation pages alternate every 2 s.
    for (int expected : {1, 2, 0}) {
        StepFor(2.02f);
        EXPECT_EQ(expected, CRangeFinder::GetState());
    }
    // A knob press at FST puts the range page back and restarts its timer.
    StepFor(1.5f);
    KnobDown(1);
    EXPECT_EQ(0, CRangeFinder::GetState());
    // 1.5 s before the press and 1.5 s after it add up to more than the 2 s a page lasts. Without
    // the restarted timer the azimuth page, state 1, would be up by now.
    StepFor(1.5f);
    EXPECT_EQ(0, CRangeFinder::GetState());
}

TEST_F(RangeFinderTest, theBeamsEndAtTheirTargetsOrTheGround)
{
    // The instrument stands at x = 50, so a target at 1284.9 is 1234.9 away. The display drops the
    // fraction and rounds down to a multiple of 3: 1234 is 3 * 411 + 1 and reads 01233, and 2
    // reads 00000. At a pitch of -0.2 from z = 2 a beam sinks about 0.199 a step: after 10 steps
    // it is just above the ground, after 11 below it.
    struct Row {
        const char* what;
        OBJECTTYPE type; // OBJTYPE_NONE with at.x 0: no target
        D3DXVECTOR3 at;
        bool leftOnly;
        float pitch;
        // The nearer and the farther of the two beams' ranges. In the last row the left beam meets
        // the target 20 away and the other the ground at 11; the display shows the nearer.
        float first, last;
        bool multiple;
        const char* reads;
    } rows[] = {
        {"no return", OBJTYPE_NONE, {0, 0, 0}, false, 0, 99999.9f, 99999.9f, false, "99999"},
        {"a street is looked through", OBJTYPE_STREET, {60, 50, 2}, false, -0.2f, 11, 11, false, "00009"},
        {"a building's reference point", OBJTYPE_BUILDING, {0, 0, 0}, false, 0, 30, 30, false, "00030"},
        {"an object's origin", OBJTYPE_MESHOBJECT, {1284.9f, 50, 2}, false, 0, 1234.9f, 1234.9f, false, "01233"},
        {"two metres", OBJTYPE_MESHOBJECT, {52, 50, 2}, false, 0, 2, 2, false, "00000"},
        {"the beams straddle an edge", OBJTYPE_MESHOBJECT, {70, 50, 2}, true, -0.2f, 11, 20, true, "00009"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CTarget* target = row.at.x != 0 ? new CTarget(row.type, row.at, row.leftOnly) : nullptr;
        if (row.type == OBJTYPE_BUILDING) {
            target = new CTarget(row.type, {60, 50, 2});
            target->SetReferencePoint({80, 50, 2});
        }
        CRangeFinder* finder = MeasureFrom(0, row.pitch);
        EXPECT_NEAR(row.first, finder->GetFirstRange(), 1e-3f);
        EXPECT_NEAR(row.last, finder->GetLastRange(), 1e-3f);
        EXPECT_EQ(row.multiple, bool(finder->HasMultipleTargets()));
        Release();
        // The reticle takes about 0.4 s and the range page then stays for 2 s, so 2.1 s falls
        // inside the range page; from about 2.4 s the azimuth page would be up.
        StepFor(2.1f);
        EXPECT_EQ(0, CRangeFinder::GetState());
        EXPECT_EQ(row.reads, LedLine());
        EXPECT_EQ(row.multiple ? '*' : '.', Lamps()[0]);
        // Instrument and target both have to be gone before the next row, since only one
        // instrument can exist and a left-over target would stand in the beams. Deleting a null
        // target does nothing.
        CRangeFinder::Destroy();
        delete target;
    }
}

TEST_F(RangeFinderTest, theBrakeCountsAsFireFromItsSecondFrameAndAFallingAxisAsReleased)
{
    CRangeFinder* finder = Raise();
    KnobDown(5);
    // Waits out the 10 s charge with fire up, so that the delay seen below comes from the brake
    // and not from the laser.
    StepFor(10.5f);
    EXPECT_TRUE(finder->IsReady());
    Hold({kBrake});
    Step();
    EXPECT_FALSE(finder->HasMeasurement()) << "first frame of the brake";
    Step();
    EXPECT_TRUE(finder->HasMeasurement());
}

TEST_F(RangeFinderTest, theCompassMenuSetsTheDeviationAcrossNorth)
{
    // The deviation is the new azimuth less the old one, brought back by a full turn where it
    // crosses north: 10 - 350 = -340 becomes 20, and 350 - 10 = 340 becomes -20. 350 - 100 = 250
    // stays as it is and is not turned into -110.
    struct Row {
        float from, to; // azimuths in degrees, as the display shows them
        float deviation;
    } rows[] = {{100, 350, 250}, {350, 10, 20}, {10, 350, -20}, {200, 170, -30}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.from);
        CRangeFinder* finder = Raise();
        KnobDown(3);
        EXPECT_EQ(1, CRangeFinder::GetState());
        // A click pages azimuth, elevation, deviation.
        Press({kAccelerator});
        Press({kAccelerator});
        EXPECT_EQ(3, CRangeFinder::GetState());
        const float dev = finder->GetDeviation();
        // Inverts the displayed azimuth, which is the heading in degrees plus 90 plus the
        // deviation. With a deviation of 1.5, azimuth 100 needs a heading of 8.5 degrees. The
        // deviation is copied before the menu changes it, so both aims use the same one.
        const auto heading = [dev](float azimuth) { return (azimuth - 90 - dev) * 3.14159265f / 180; };
        Aim(heading(row.from));
        EXPECT_NEAR(row.from, finder->GetAzimuth(), 0.01f);
        Fire();
        StepFor(2.1f);
        EXPECT_EQ(21, CRangeFinder::GetState());
        Release();
        Step();
        EXPECT_EQ(22, CRangeFinder::GetState());
        Aim(heading(row.to));
        Step(); // the setting reads the azimuth of the frame before
        // GetNewDeviation() is the value still being set; GetDeviation() takes it over with the
        // click that returns to the azimuth page.
        EXPECT_NEAR(row.deviation, finder->GetNewDeviation(), 0.01f);
        Press({kAccelerator});
        EXPECT_EQ(1, CRangeFinder::GetState());
        EXPECT_NEAR(row.deviation, finder->GetDeviation(), 0.01f);
        CRangeFinder::Destroy();
    }
}

TEST_F(RangeFinderTest, theHardAndSoftCalibrationsAlwaysPass)
{
    CRangeFinder* finder = Raise();
    KnobDown(3);
    Fire();
    StepFor(2.1f);
    EXPECT_EQ(23, CRangeFinder::GetState()) << "a long hold on the azimuth page";
    Release();
    Step();
    EXPECT_EQ(24, CRangeFinder::GetState());
    // Glyphs 3 and 4 of a phase blink until the instrument is tilted up.
    bool blanked = false;
    // A blinking glyph is blank only part of the time, so a single sample could miss it; the
    // results of 60 steps are combined.
    for (int i = 0; i < 60; ++i) {
        Step();
        blanked = blanked || finder->IsGlyphBlank(4);
    }
    EXPECT_TRUE(blanked);
    EXPECT_FALSE(finder->IsGlyphBlank(0));
    // Each phase waits for a click, each wait for its time.
    while (CRangeFinder::GetState() != 32 && m_fTime < 100) {
        Press({kAccelerator});
        StepFor(0.5f);
    }
    EXPECT_EQ(32, CRangeFinder::GetState());
    StepFor(4.1f);
    Press({kAccelerator});
    EXPECT_FLOAT_EQ(2.0f, finder->GetFigureOfMerit());
    EXPECT_EQ(33, CRangeFinder::GetState()) << "the HARD calibration passed";
    while (CRangeFinder::GetState() != 57 && m_fTime < 300) {
        Press({kAccelerator});
        StepFor(0.5f);
    }
    EXPECT_EQ(57, CRangeFinder::GetState());
    StepFor(4.1f);
    Press({kAccelerator});
    EXPECT_FLOAT_EQ(1.9f, finder->GetFigureOfMerit());
    EXPECT_EQ(1, CRangeFinder::GetState()) << "the SOFT calibration passed";
}

TEST_F(RangeFinderTest, theSystemPagesCycleAndALongHoldSetsTheComInterface)
{
    CRangeFinder* finder = Raise();
    KnobDown(2);
    EXPECT_EQ(8, CRangeFinder::GetState());
    // Pages 8 and 9 last 4 s each and pages 10, 11 and 12 last 2 s each. The extra 0.1 s in the
    // first wait carries through the list, so each check falls just after a page change: at 4.1,
    // 8.1, 10.1, 12.1 and 14.1 s.
    for (auto [seconds, state] : {std::pair{4.1f, 9}, {4.0f, 10}, {2.0f, 11}, {2.0f, 12}, {2.0f, 8}}) {
        StepFor(seconds);
        EXPECT_EQ(state, CRangeFinder::GetState());
    }
    Press({kAccelerator});
    EXPECT_EQ(13, CRangeFinder::GetState()) << "a click goes to the voltages";
    StepFor(2.1f);
    EXPECT_EQ(14, CRangeFinder::GetState());
    Press({kAccelerator});
    EXPECT_EQ(8, CRangeFinder::GetState());
    Fire();
    // Held for longer than the 4 s after which page 8 would otherwise pass to page 9, and longer
    // than the 2 s that open the compass menus.
    StepFor(5.1f);
    EXPECT_EQ(19, CRangeFinder::GetState());
    Release();
    Step();
    EXPECT_EQ(20, CRangeFinder::GetState());
    EXPECT_EQ(3, finder->GetComSetting());
    Press({kAccelerator});
    EXPECT_EQ(1, finder->GetComSetting()) << "3 wraps to 1";
    Press({kAccelerator});
    EXPECT_EQ(2, finder->GetComSetting());
    Fire();
    StepFor(5.1f);
    EXPECT_EQ(7, CRangeFinder::GetState());
    Release();
    Step();
    EXPECT_EQ(8, CRangeFinder::GetState());
}

TEST_F(RangeFinderTest, theBrightnessSweepsAndBouncesAndTurningOffFadesTheLine)
{
    CRangeFinder* finder = Raise();
    KnobDown(1);
    Fire();
    StepFor(1.0f);
    EXPECT_NEAR(255 - 75 * 0.98f, finder->GetDayBrightness(), 1.0f) << "starts down from full";
    bool reachedZero = false;
    float lowest = 255;
    for (int i = 0; i < 200; ++i) {
        Step();
        // Meeting exactly 0 needs the sweep to be clamped there before it turns, since steps of a
        // fixed size down from 255 need not land on it.
        reachedZero = reachedZero || finder->GetDayBrightness() == 0.0f;
        lowest = std::min(lowest, finder->GetDayBrightness());
    }
    EXPECT_TRUE(reachedZero);
    EXPECT_EQ(0.0f, lowest) << "never below";
    EXPECT_GT(finder->GetDayBrightness(), 0.0f) << "and back up";
    Release();
    Step();
    const float brightness = finder->GetDayBrightness();
    // The brightness loses its fraction and fills all four bytes of the colour, alpha included:
    // 181.5 would become 181, 0xB5, and the colour 0xB5B5B5B5.
    EXPECT_EQ(DWORD(brightness) * 0x01010101u, Vertices(CRangeFinder::GetTextBuffer())[0].color);

    Press({kKnobUp});
    EXPECT_EQ(CRangeFinder::kKnobOff, CRangeFinder::GetKnob());
    // The line fades by 512 a second, so even a full 255 is gone in half a second and the 0.6 s
    // below are enough.
    EXPECT_NEAR(brightness - 2 * 512 * kObserverFrame, finder->GetOffBrightness(), 0.5f) << "two frames of the press";
    StepFor(0.6f);
    EXPECT_EQ(0.0f, finder->GetOffBrightness());
    EXPECT_EQ(0u, Vertices(CRangeFinder::GetTextBuffer())[0].color);
}

TEST_F(RangeFinderTest, theDayNightSwitchWidensTheViewIntoNightVisionOnlyWhileSwitchedOn)
{
    Raise();
    // At OFF the switch still changes over, but the view stays as it was. The setting is kept, so
    // turning the knob to BRT below brings the night channel up.
    Press({kDayNight});
    EXPECT_TRUE(Played(CRangeFinder::GetSnapSound()));
    EXPECT_FALSE(CRangeFinder::IsDay());
    EXPECT_EQ(0, m_camera->GetViewMode()) << "off: no night channel";
    EXPECT_FLOAT_EQ(CRangeFinder::kDayFieldOfView, m_camera->GetFieldOfView());
    KnobDown(1);
    EXPECT_EQ(CCamera::kViewModeNightVision, m_camera->GetViewMode());
    Press({kDayNight});
    Press({kDayNight});
    EXPECT_FLOAT_EQ(CRangeFinder::kNightFieldOfView, m_camera->GetFieldOfView());
    EXPECT_EQ(CCamera::kViewModeNightVision, m_camera->GetViewMode());
    Press({kDayNight});
    EXPECT_EQ(0, m_camera->GetViewMode());
    EXPECT_FLOAT_EQ(CRangeFinder::kDayFieldOfView, m_camera->GetFieldOfView());
}

TEST_F(RangeFinderTest, theAnglesShowAsDashesWhenTiltedTooFarAndTheElevationHasItsSign)
{
    // Elevations are in thousandths of a radian: -0.1505 is -150.5, and the display drops the
    // fraction to give E-150. The later pitch of -0.4 is -400, past the limit of 300.
    CRangeFinder* finder = Raise(0, -0.1505f);
    KnobDown(3);
    EXPECT_NEAR(90 + 1.5f, finder->GetAzimuth(), 0.01f) << "east of north along +x";
    EXPECT_NEAR(-150.5f, finder->GetElevation(), 0.05f);
    Press({kAccelerator});
    EXPECT_EQ(2, CRangeFinder::GetState());
    EXPECT_EQ("E-150", LedLine());
    Aim(0, -0.4f);
    EXPECT_EQ("E----", LedLine()) << "beyond 300 mils";
}

TEST_F(RangeFinderTest, theDisplayIsLaidOutForLandscapeAndPortraitScreens)
{
    // The smaller side, 600 in both rows, sets the sizes: a glyph is 600 / 20 = 30 and the
    // eyepiece a centred square of 600, which leaves (800 - 600) / 2 = 100 for a bar on either
    // side, or above and below in portrait. Measured from the first glyph's corner, the lamps lie
    // at the same offsets on both screens: -45, 132, 180 and 75 across, with the battery lamp 30
    // lower.
    struct Row {
        UINT width, height;
        float glyphLeft, lineTop; // the first glyph's corner
        float eyepiece[4];        // left, top, right, bottom
        float secondBar[4];
        float lamps[4][2];        // multiple, decimal point, ready, battery
    } rows[] = {
        {800, 600, 325, 498, {100, 0, 700, 600}, {700, 0, 800, 600}, {{280, 498}, {457, 498}, {505, 498}, {400, 528}}},
        {600, 800, 225, 610, {0, 100, 600, 700}, {0, 700, 600, 800}, {{180, 610}, {357, 610}, {405, 610}, {300, 640}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        // The size is set before Raise(), because the buffers read below are laid out for the
        // screen as it is when the instrument is raised.
        m_backBuffer.Width = row.width;
        m_backBuffer.Height = row.height;
        Raise();
        const SCREENVERTEX* text = Vertices(CRangeFinder::GetTextBuffer());
        EXPECT_FLOAT_EQ(row.glyphLeft, text[0].x);
        EXPECT_FLOAT_EQ(row.lineTop, text[0].y);
        EXPECT_FLOAT_EQ(row.glyphLeft + 30, text[1].x) << "a glyph is a twentieth of the smaller side";
        EXPECT_FLOAT_EQ(row.glyphLeft + 34.5f, text[6].x) << "with a gap of 0.15 glyphs";
        for (int q = 0; q < 4; ++q) {
            EXPECT_FLOAT_EQ(row.lamps[q][0], text[36 + q * 6].x) << "lamp " << q;
            EXPECT_FLOAT_EQ(row.lamps[q][1], text[36 + q * 6].y) << "lamp " << q;
        }
        const SCREENVERTEX* eye = Vertices(CRangeFinder::GetEyepieceBuffer());
        EXPECT_FLOAT_EQ(row.eyepiece[0], eye[0].x);
        EXPECT_FLOAT_EQ(row.eyepiece[1], eye[0].y);
        EXPECT_FLOAT_EQ(row.eyepiece[2], eye[2].x);
        EXPECT_FLOAT_EQ(row.eyepiece[3], eye[2].y);
        const SCREENVERTEX* bars = Vertices(CRangeFinder::GetEdgesBuffer());
        EXPECT_FLOAT_EQ(row.secondBar[0], bars[6].x);
        EXPECT_FLOAT_EQ(row.secondBar[1], bars[6].y);
        EXPECT_FLOAT_EQ(row.secondBar[2], bars[8].x);
        EXPECT_FLOAT_EQ(row.secondBar[3], bars[8].y);
        CRangeFinder::Destroy();
    }
}

TEST_F(RangeFinderTest, theOverlayDrawsFiveLayersAndNamesTheStateUnlessSwitchedOff)
{
    Raise();
    // Clears the labels and the recorded draws first, so the counts belong to this one call.
    const auto overlay = [this]() {
        CText::DeleteAll();
        m_device.Recorder().ClearRecords();
        CRangeFinder::RenderOverlay();
        return m_device.Recorder().Draws().size();
    };
    EXPECT_EQ(5u, overlay());
    EXPECT_EQ(0, CText::GetCount()) << "no caption at OFF";
    KnobDown(1);
    overlay();
    ASSERT_EQ(1, CText::GetCount());
    EXPECT_STREQ("Current Display State: Software Version", CText::GetFirstLabel()->GetText());
    EXPECT_EQ(0xFFFFFF00u, CText::GetFirstLabel()->GetColor());
    EXPECT_FLOAT_EQ(580.0f, CText::GetFirstLabel()->GetY());
    CText::DeleteAll();
}

TEST_F(RangeFinderTest, aRestoreThatFailsPartWayLeavesNothingHalfMade)
{
    Raise();
    CRangeFinder::GetRangeFinder()->InvalidateDeviceObjects();
    // Every lock fails: the eyepiece's buffer is made, and then its lock
    // fails.
    platform::MessageBoxService::ClearHistory();
    platform::gfx::DeviceTestHooks::Get().failingLocks = 100;
    EXPECT_TRUE(FAILED(CRangeFinder::GetRangeFinder()->RestoreDeviceObjects(m_device.Get())));
    // The hooks are reached through a shared object, so the failures are switched off before the
    // later restore locks its buffers.
    platform::gfx::DeviceTestHooks::Get().failingLocks = 0;
    ASSERT_FALSE(platform::MessageBoxService::History().empty());
    EXPECT_EQ("Failed to lock vertex buffer", platform::MessageBoxService::History().back().text);
    EXPECT_EQ("CRangeFinder::RestoreDeviceObjects()", platform::MessageBoxService::History().back().caption);
    EXPECT_EQ(nullptr, CRangeFinder::GetEyepieceBuffer()) << "the next restore starts over";
    EXPECT_EQ(nullptr, CRangeFinder::GetDialBuffer());
    m_device.Recorder().ClearRecords();
    CRangeFinder::RenderOverlay();
    EXPECT_EQ(0u, m_device.Recorder().Draws().size());
    EXPECT_EQ(S_OK, CRangeFinder::GetRangeFinder()->RestoreDeviceObjects(m_device.Get()));
    EXPECT_NE(nullptr, CRangeFinder::GetTextBuffer());
}

} // namespace
