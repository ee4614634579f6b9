// Text labels on the null device: which frames draw them, when they go,
// how requests find them, and the states they draw with. Unit tests have no
// font, so every glyph here has no width; the glyphs' pixels are a gl test.
#include "scene/objects/SceneProbe.h"

#include "app/log/Log.h"
#include "platform/win/MessageBox.h"
#include "scene/text/Text.h"
#include "support/LogLines.h"
#include "view/Camera.h"

#include <cmath>
#include <functional>

namespace {

using namespace scenetest;

// The vertex format by which label draws are picked out of the recorded ones: positions already in
// screen space, a colour and one set of texture coordinates.
constexpr DWORD kLabelFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Fixture that runs whole frames on the null device and reads back what was recorded. The tests
// depend on the order inside Frame, because a label's life is measured in frames since it was last
// requested.
class TextTest : public SceneDeviceTest {
protected:
    void SetUp() override
    {
        SceneDeviceTest::SetUp();
        CGameObject::RestoreAllDeviceObjects(device.Get());
        // As the application does; without a font this logs its failure.
        CText::RestoreStaticDeviceObjcts(device.Get());
        // Comes after the restore, so the line about the missing font is gone and the tests count
        // their own lines from zero.
        testsupport::StartEmptyLog();
    }
    void TearDown() override
    {
        SceneDeviceTest::TearDown();
        CText::InvalidateStaticDeviceObjects();
    }

    // One frame as the frame loop runs it: the counter, the updates, then
    // the requests made while drawing, then the render pass.
    void Frame(const std::function<void()>& requests = [] {})
    {
        CGameObject::IncrementFrameCount();
        // The updates run before the requests, so a label requested in the last frame has not yet
        // been renewed at this point and must not be removed for that.
        CGameObject::FrameMoveAll(0, 0, 1);
        requests();
        // Leaves just the render pass of this frame in the record.
        Recorder().ClearRecords();
        CGameObject::RenderAll(device.Get());
    }

    std::vector<platform::gfx::RecordedDraw> LabelDraws() const
    {
        std::vector<platform::gfx::RecordedDraw> draws;
        for (const auto& draw : Recorder().Draws()) {
            if (draw.fvf == kLabelFVF)
                draws.push_back(draw);
        }
        return draws;
    }

    DWORD State(D3DRENDERSTATETYPE state) const
    {
        DWORD value = 0;
        device->GetRenderState(state, &value);
        return value;
    }
};

// Requested in frame 1, the label gets through the update of frame 2 because its last request is
// one frame old. In that frame it is neither requested nor drawn. The update of frame 3 finds the
// request two frames old and removes the label.
TEST_F(TextTest, aLabelNotAskedForIsNotDrawnAndGoesInTheUpdateOfTheFrameAfter)
{
    Frame([] { CText::Print(10, 10, 0xFFFFFFFF, "abc"); });
    EXPECT_EQ(1u, LabelDraws().size());

    Frame();
    EXPECT_EQ(1, CText::GetCount()) << "survives its first frame without a request";
    EXPECT_TRUE(LabelDraws().empty());

    Frame();
    EXPECT_EQ(0, CText::GetCount());
    EXPECT_EQ(0, CGameObject::GetObjectCount());
}

TEST_F(TextTest, aLabelAskedForEveryFrameIsTheSameLabelAndDrawnEveryFrame)
{
    CText* first = nullptr;
    Frame([&] { first = CText::Print(10, 10, 0xFFFFFFFF, "abc"); });
    for (int i = 0; i < 3; ++i) {
        // The pointer comparison matters as well as the count: a label deleted and made anew each
        // frame would also give one label and one draw.
        Frame([&] { EXPECT_EQ(first, CText::Print(10, 10, 0xFFFFFFFF, "abc")); });
        EXPECT_EQ(1u, LabelDraws().size());
    }
    EXPECT_EQ(1, CText::GetCount());
}

// Positions are compared as exact floats. The next float after 2 is only about 2.4e-7 larger, yet
// it makes a second label.
TEST_F(TextTest, requestsMatchOnlyOnTheExactPositionColourTextAndOutline)
{
    const auto Ask = [](float x, DWORD color, const char* text, bool outlined) {
        return outlined ? CText::PrintOutlined(x, 40, color, text) : CText::Print(x, 40, color, text);
    };
    struct Case {
        const char* name;
        float x;
        DWORD color;
        const char* text;
        bool outlined;
        bool same;
    } cases[] = {
        {"the same request", 2, 0xFFFFFF00, "Text", false, true},
        {"x differing in the last bit", std::nextafter(2.0f, 3.0f), 0xFFFFFF00, "Text", false, false},
        {"another colour", 2, 0xFFFFFF01, "Text", false, false},
        {"another case", 2, 0xFFFFFF00, "text", false, false},
        {"outlined", 2, 0xFFFFFF00, "Text", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CText* first = nullptr;
        CText* second = nullptr;
        Frame([&] {
            first = CText::Print(2, 40, 0xFFFFFF00, "Text");
            second = Ask(c.x, c.color, c.text, c.outlined);
        });
        // Both requests fall in one frame, so a mismatch leaves two labels alive side by side.
        EXPECT_EQ(c.same, first == second);
        EXPECT_EQ(c.same ? 1 : 2, CText::GetCount());
        // Only the second is asked for from now on: the first goes one
        // frame later.
        Frame([&] { Ask(c.x, c.color, c.text, c.outlined); });
        // Two frames are needed: in the first, the label no longer requested is still one frame
        // old and survives its update; in the second it goes. Where both requests match, the
        // single label is renewed and stays.
        Frame([&] { Ask(c.x, c.color, c.text, c.outlined); });
        EXPECT_EQ(1, CText::GetCount());
        CText::DeleteAll();
    }
}

// Blank requests are never merged, not even within a frame: three requests give three labels, each
// holding a single space as its text.
TEST_F(TextTest, aNullOrEmptyTextMakesANewBlankLabelEveryTime)
{
    CText* made[3] = {};
    Frame([&] {
        made[0] = CText::Print(0, 0, 0xFFFFFFFF, "");
        made[1] = CText::Print(0, 0, 0xFFFFFFFF, "");
        made[2] = CText::Print(0, 0, 0xFFFFFFFF, nullptr);
    });
    EXPECT_NE(made[0], made[1]);
    EXPECT_NE(made[1], made[2]);
    for (CText* label : made)
        EXPECT_STREQ(" ", label->GetText());
    // One blank: four vertices, two triangles.
    ASSERT_EQ(3u, LabelDraws().size());
    EXPECT_EQ(2u, LabelDraws()[0].primitiveCount);
    EXPECT_EQ(CText::GetTextWidth(" "), CText::GetTextWidth(nullptr));
}

TEST_F(TextTest, labelsDrawAfterEveryOtherTransparentObjectBlendedOverTheScene)
{
    CProbe* probe = Make("glass");
    probe->onRender = [](CProbe* self) { self->QueueTransparent(0); };
    // Starts at a value other than 0, so the test fails if the transparent callback never runs.
    size_t drawsBeforeGlass = 99;
    probe->onRenderTransparent = [&](CProbe*) { drawsBeforeGlass = Recorder().Draws().size(); };
    // With fog on for the scene, the table below can show that the label switches it off for its
    // own draw and on again afterwards.
    CGameObject::SetDistanceFog(1);

    Frame([] { CText::Print(5, 6, 0x80FF0000, "abc"); });

    EXPECT_EQ(0u, drawsBeforeGlass) << "the label came before the glass";
    ASSERT_EQ(1u, LabelDraws().size());
    const platform::gfx::RecordedDraw draw = LabelDraws()[0];
    EXPECT_EQ(D3DPT_TRIANGLESTRIP, draw.type);
    EXPECT_EQ(10u, draw.primitiveCount) << "4 x 3 vertices, one strip";
    EXPECT_NE(nullptr, draw.textures[0]);
    // One render state as captured at the label's draw and as the device holds it after the frame.
    // The two blend factors are the same in both, since they are not put back to anything else.
    struct Expected {
        D3DRENDERSTATETYPE state;
        DWORD during;
        DWORD after;
    } states[] = {
        {D3DRS_ALPHABLENDENABLE, TRUE, FALSE}, {D3DRS_ALPHATESTENABLE, TRUE, FALSE},
        {D3DRS_ZENABLE, FALSE, TRUE},          {D3DRS_ZWRITEENABLE, FALSE, TRUE},
        {D3DRS_FOGENABLE, FALSE, TRUE},        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, D3DBLEND_INVSRCALPHA},
    };
    for (const Expected& e : states) {
        EXPECT_EQ(e.during, draw.renderState[e.state]) << "state " << e.state;
        EXPECT_EQ(e.after, State(e.state)) << "state " << e.state;
    }
}

TEST_F(TextTest, cameraWindowsShowNoLabelsButRenderAllDrawsThemAnywhere)
{
    CCamera* main = new CCamera;
    CCamera* window = new CCamera(CCamera::kKindWindow);
    CText::Print(5, 6, 0xFFFFFFFF, "abc");

    window->MakeCurrent();
    Recorder().ClearRecords();
    CGameObject::RenderAll(device.Get());
    EXPECT_TRUE(LabelDraws().empty());
    // No clearing is needed before this call: the record held no label draws, so the one found
    // next comes from here, with the window camera still current.
    CText::RenderAll();
    EXPECT_EQ(1u, LabelDraws().size());

    main->MakeCurrent();
    Recorder().ClearRecords();
    CGameObject::RenderAll(device.Get());
    EXPECT_EQ(1u, LabelDraws().size());
}

TEST_F(TextTest, renderAllDrawsOnlyTheLabelsOfThisFrameInListOrder)
{
    Frame([] { CText::Print(0, 0, 0xFFFFFFFF, "stale"); });
    // Advancing the counter without running the updates keeps the old label in the list but makes
    // it a frame out of date, so the test sees it skipped and not deleted.
    CGameObject::IncrementFrameCount();
    CText::Print(0, 20, 0xFFFFFFFF, "ab");
    CText::Print(0, 40, 0xFFFFFFFF, "abcd");
    Recorder().ClearRecords();
    CText::RenderAll();
    ASSERT_EQ(2u, LabelDraws().size());
    // A strip of n characters has 4n vertices and 4n - 2 triangles: 6 for "ab", 14 for "abcd". The
    // counts thus also prove the order of the draws.
    EXPECT_EQ(6u, LabelDraws()[0].primitiveCount);
    EXPECT_EQ(14u, LabelDraws()[1].primitiveCount);
}

TEST_F(TextTest, flaggedLogLinesShowAsLabelsOverTheView)
{
    LogPrint("shown", true);
    LogPrint("not shown", false);
    Frame([] {
        float y = 0;
        PrintRecentLogLines(&y);
    });
    ASSERT_EQ(1u, LabelDraws().size());
    // Five letters of "shown" make 20 vertices and 18 triangles; the unflagged line would have
    // added a second draw.
    EXPECT_EQ(4u * 5 - 2, LabelDraws()[0].primitiveCount);
}

TEST_F(TextTest, withoutAFontTheGlyphTextureStaysEmptyAndLaterRestoresSucceed)
{
    // SetUp has already restored once, so this puts the class back to where the next restore is a
    // first one again.
    CText::InvalidateStaticDeviceObjects();
    ClearLog();
    EXPECT_EQ(E_FAIL, CText::RestoreStaticDeviceObjcts(device.Get()));
    EXPECT_EQ((std::vector<std::string>{"CText::RestoreStaticDeviceObjcts() -- CreateFont() failed"}),
              testsupport::LogLines());
    // The font is still missing, yet the second call succeeds and logs nothing, as the glyph
    // texture is already there from the failed attempt.
    EXPECT_EQ(S_OK, CText::RestoreStaticDeviceObjcts(device.Get()));
    EXPECT_EQ(1u, testsupport::LogLines().size());
    // Empty glyph cells have no width, never a division by their height.
    EXPECT_EQ(0.0f, CText::GetTextWidth("abc"));
}

TEST_F(TextTest, aLabelWhoseBufferCouldNotBeFilledDrawsNothingUntilTheDeviceIsRestored)
{
    Frame([] { CText::Print(0, 0, 0xFFFFFFFF, "first"); });
    ClearLog();
    platform::MessageBoxService::ClearHistory();
    // One lock is set to fail. In the next frame "first" is found again with its buffer filled, so
    // the failure falls on "second", the one new label.
    platform::gfx::DeviceTestHooks::Get().failingLocks = 1;
    auto requests = [] {
        CText::Print(0, 0, 0xFFFFFFFF, "first");
        CText::Print(0, 20, 0xFFFFFFFF, "second");
    };
    Frame(requests);
    const std::vector<std::string> lines = testsupport::LogLines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("CText::RestoreDeviceObjects() in Lock()", lines[1]);
    EXPECT_TRUE(platform::MessageBoxService::History().empty());
    // This draw belongs to "first"; the label with the unfilled buffer is skipped.
    EXPECT_EQ(1u, LabelDraws().size());

    // A reset rebuilds every label, the glyph texture first.
    CGameObject::InvalidateAllDeviceObjects();
    // The single failing lock has been used up by now, so both buffers can be filled and both
    // labels appear in the next frame.
    CGameObject::RestoreAllDeviceObjects(device.Get());
    Frame(requests);
    ASSERT_EQ(2u, LabelDraws().size());
    EXPECT_NE(nullptr, LabelDraws()[1].textures[0]);
}

} // namespace
