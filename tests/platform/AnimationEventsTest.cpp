// The animation controller's keyed track events (linear speed and weight
// changes, switching tracks on and off, removing the events) and callback
// keys carried by a compact copy of a set, handed to a handler as the
// tracks pass them.
#include "NullDevice.h"
#include "TestAllocator.h"

#include "meshgen/SkinnedModels.h"
#include "platform/d3dx/D3DX.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Remembers each callback: the track and the int its data points at.
class Recorder : public ID3DXAnimationCallbackHandler {
public:
    // Null data is recorded as -1, so a callback without data still shows in the list. Other data
    // must point at an int that is still alive when the key is passed.
    HRESULT HandleCallback(UINT track, void* data) override
    {
        heard.emplace_back(track, data ? *static_cast<const int*>(data) : -1);
        return S_OK;
    }
    std::vector<std::pair<UINT, int>> heard;
};

// Writes a generated three-bone bar to a temporary .x file and loads it through the D3DX loader on
// a null device, which yields the frames and the controller under test. Each test starts with
// "Bend" playing on track 0 at time 0. Set, Track and PlayKeyedBend keep the reference counting
// and the descriptor calls out of the tests.
class AnimationEvents : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = m_folder.File("bar.x");
        std::ofstream(path, std::ios::binary) << meshgen::SkinnedXText(meshgen::ThreeBoneBar());
        ASSERT_EQ(D3D_OK, D3DXLoadMeshHierarchyFromXA(path.c_str(), 0, m_device.Get(), &m_allocator, nullptr, &m_root,
                              &m_controller));
        m_controller->SetTrackAnimationSet(0, Set("Bend"));
        m_controller->SetTrackEnable(0, TRUE);
    }
    void TearDown() override
    {
        // The controller goes first because it writes its poses into matrices inside the frames,
        // which D3DXFrameDestroy then frees.
        m_controller->Release();
        D3DXFrameDestroy(m_root, &m_allocator);
    }
    // Returns a borrowed pointer: callers must not release it, and it holds only while the set
    // stays registered. The name must be that of a registered set, because the result is used at
    // once.
    ID3DXAnimationSet* Set(const char* name) const
    {
        ID3DXAnimationSet* set = nullptr;
        m_controller->GetAnimationSetByName(name, &set);
        set->Release(); // the controller keeps its own reference
        return set;
    }
    // The descriptor is a copy taken at the time of the call, so it has to be fetched again after
    // each advance.
    D3DXTRACK_DESC Track(UINT track) const
    {
        D3DXTRACK_DESC desc{};
        m_controller->GetTrackDesc(track, &desc);
        return desc;
    }
    // "Bend" replaced by a copy with the keys, played alone on track 0.
    void PlayKeyedBend(const std::vector<D3DXKEY_CALLBACK>& keys)
    {
        // The copy is made while the original is still registered and can be found by name. The
        // original leaves before the copy arrives because both are called "Bend"; from then on
        // Set("Bend") finds the copy. The keys' data pointers must stay valid for as long as the
        // set plays.
        ID3DXAnimationSet* copy = nullptr;
        ASSERT_EQ(D3D_OK, D3DXCompressAnimationSet(Set("Bend"), 0.5f, UINT(keys.size()), keys.data(), &copy));
        ASSERT_EQ(D3D_OK, m_controller->UnregisterAnimationSet(Set("Bend")));
        ASSERT_EQ(D3D_OK, m_controller->RegisterAnimationSet(copy));
        m_controller->SetTrackAnimationSet(0, copy);
        // Drops the reference that came with the copy's creation; the controller's own keeps the
        // set alive.
        copy->Release();
    }

    nulltest::NullDevice m_device;
    testsupport::TempFolder m_folder;
    nulltest::TestAllocator m_allocator;
    D3DXFRAME* m_root = nullptr;
    ID3DXAnimationController* m_controller = nullptr;
};

TEST_F(AnimationEvents, speedAndWeightMoveLinearlyFromTheirValueAtTheStartAndTheTrackGoesOffOnTime)
{
    m_controller->SetTrackSpeed(0, 2.0f);
    m_controller->AdvanceTime(1.0, nullptr);
    // The ramps start at 1.0 s, the present time, and last 0.5 s; the switch-off is set for 1.5 s,
    // the moment they end.
    ASSERT_NE(kD3DXNoEvent, m_controller->KeyTrackSpeed(0, 0.0f, 1.0, 0.5, D3DXTRANSITION_LINEAR));
    ASSERT_NE(kD3DXNoEvent, m_controller->KeyTrackWeight(0, 0.0f, 1.0, 0.5, D3DXTRANSITION_LINEAR));
    ASSERT_NE(kD3DXNoEvent, m_controller->KeyTrackEnable(0, FALSE, 1.5));
    EXPECT_EQ(3u, m_controller->GetNumEvents());
    // The advances add up to 0, a half, three quarters and all of the ramp, then a second beyond
    // it. At three quarters the speed is 2 * (1 - 0.75) = 0.5 and the weight 0.25.
    const struct {
        double advance;
        float speed, weight;
        BOOL enabled;
    } steps[] = {{0.0, 2.0f, 1.0f, TRUE}, {0.25, 1.0f, 0.5f, TRUE}, {0.125, 0.5f, 0.25f, TRUE},
                 {0.125, 0.0f, 0.0f, FALSE}, {1.0, 0.0f, 0.0f, FALSE}};
    // The step lengths matter for the final position, since each step moves at the speed reached
    // at its end: 2 + 0.25 + 0.0625 = 2.3125, where the exact area under the ramp would give 2.5.
    for (const auto& step : steps) {
        m_controller->AdvanceTime(step.advance, nullptr);
        EXPECT_NEAR(step.speed, Track(0).Speed, 1e-5) << m_controller->GetTime();
        EXPECT_NEAR(step.weight, Track(0).Weight, 1e-5) << m_controller->GetTime();
        EXPECT_EQ(step.enabled, Track(0).Enable) << m_controller->GetTime();
    }
    EXPECT_EQ(0u, m_controller->GetNumEvents()) << "finished events are dropped";
    // The position moved at the speed of each step: 2 x 1 s, then 1 and 0.5
    // over the ramp's quarters.
    EXPECT_NEAR(2.0 + 0.25 * 1.0 + 0.125 * 0.5, Track(0).Position, 1e-6);
}

TEST_F(AnimationEvents, unkeyingDropsWaitingAndRunningEventsOfThatTrackOnly)
{
    m_controller->SetTrackEnable(1, TRUE);
    // At 0.5 s this event is halfway, with the weight at 0.5, while the switch-off at 5 s is still
    // waiting: one running and one waiting event for the unkeying below.
    m_controller->KeyTrackWeight(0, 0.0f, 0.0, 1.0, D3DXTRANSITION_LINEAR);
    m_controller->KeyTrackEnable(0, FALSE, 5.0);
    m_controller->KeyTrackSpeed(1, 3.0f, 0.0, 0.0, D3DXTRANSITION_LINEAR);
    m_controller->AdvanceTime(0.5, nullptr);
    EXPECT_NEAR(0.5f, Track(0).Weight, 1e-5);
    EXPECT_FLOAT_EQ(3.0f, Track(1).Speed) << "a zero duration sets the value at once";
    EXPECT_EQ(D3D_OK, m_controller->UnkeyAllTrackEvents(0));
    // Track 1's event has already finished by now, so nothing remains once track 0's two are gone.
    EXPECT_EQ(0u, m_controller->GetNumEvents());
    // Goes past the end of the weight ramp and past 5 s, so an event that had survived would show
    // in the weight or in the enabled state.
    m_controller->AdvanceTime(10.0, nullptr);
    EXPECT_NEAR(0.5f, Track(0).Weight, 1e-5) << "the value stays where the event left it";
    EXPECT_TRUE(Track(0).Enable);
    EXPECT_EQ(D3DERR_INVALIDCALL, m_controller->UnkeyAllTrackEvents(2));
}

TEST_F(AnimationEvents, eventsPastTheMaximumOrOnMissingTracksAreRefused)
{
    // Tracks count from 0, so the number of tracks is itself the first index that does not exist.
    EXPECT_EQ(kD3DXNoEvent, m_controller->KeyTrackEnable(m_controller->GetMaxNumTracks(), TRUE, 0));
    // The events start at 100 s or later and time is never advanced here, so none finishes and
    // frees its place. The weight event refused afterwards shows that the limit is shared between
    // kinds of event.
    for (UINT i = 0; i < m_controller->GetMaxNumEvents(); ++i)
        ASSERT_NE(kD3DXNoEvent, m_controller->KeyTrackSpeed(0, 1.0f, 100.0 + i, 1.0, D3DXTRANSITION_LINEAR));
    EXPECT_EQ(kD3DXNoEvent, m_controller->KeyTrackWeight(0, 1.0f, 0.0, 1.0, D3DXTRANSITION_LINEAR));
}

TEST_F(AnimationEvents, theHandlerHearsEachCallbackKeyOncePerPeriodInOrder)
{
    int values[3] = {10, 11, 12};
    // Bend's period is one second of 4800 ticks; keys given out of order.
    PlayKeyedBend({{2400, &values[1]}, {0, &values[0]}, {3600, &values[2]}});
    EXPECT_EQ(3u, Set("Bend")->GetNumCallbackKeys());
    ID3DXAnimationSet* last = nullptr;
    // Two sets are registered, so index 1 is the last one. GetAnimationSet hands out a reference,
    // which is released below.
    ASSERT_EQ(D3D_OK, m_controller->GetAnimationSet(1, &last));
    EXPECT_EQ(Set("Bend"), last) << "the copy comes after the sets that stayed";
    EXPECT_EQ(2u, m_controller->GetNumAnimationSets());
    last->Release();
    Recorder recorder;
    // A step covers the times after its start up to and including its end. From 0 to 0.5 s it
    // hears 11 at 0.5 but not 10 at 0; up to 1.0 s it hears 12 at 0.75 and then 10, as the period
    // wraps; up to 1.5 s it hears 11 again.
    m_controller->AdvanceTime(0.5, &recorder);
    m_controller->AdvanceTime(0.5, &recorder);
    m_controller->AdvanceTime(0.5, &recorder);
    const std::vector<std::pair<UINT, int>> expected = {{0, 11}, {0, 12}, {0, 10}, {0, 11}};
    EXPECT_EQ(expected, recorder.heard);
    // A long step sounds each key once; no step, a disabled track or no
    // handler sound none.
    recorder.heard.clear();
    // The step spans ten periods, yet three callbacks are heard and not thirty.
    m_controller->AdvanceTime(10.0, &recorder);
    EXPECT_EQ(3u, recorder.heard.size());
    recorder.heard.clear();
    m_controller->AdvanceTime(0.0, &recorder);
    // Keys passed without a handler are not kept for a later call that has one.
    m_controller->AdvanceTime(1.0, nullptr);
    m_controller->SetTrackEnable(0, FALSE);
    m_controller->AdvanceTime(1.0, &recorder);
    EXPECT_TRUE(recorder.heard.empty());
}

TEST_F(AnimationEvents, theCompactCopyPosesLikeTheOriginalAndRejectsBadArguments)
{
    ID3DXAnimationSet* copy = nullptr;
    // The refused arguments are a lossiness outside the range 0 to 1, a key count of 2 without any
    // keys, and a missing set.
    EXPECT_EQ(D3DERR_INVALIDCALL, D3DXCompressAnimationSet(Set("Bend"), 1.5f, 0, nullptr, &copy));
    EXPECT_EQ(D3DERR_INVALIDCALL, D3DXCompressAnimationSet(Set("Bend"), 0.5f, 2, nullptr, &copy));
    EXPECT_EQ(D3DERR_INVALIDCALL, D3DXCompressAnimationSet(nullptr, 0.5f, 0, nullptr, &copy));
    ASSERT_EQ(D3D_OK, D3DXCompressAnimationSet(Set("Bend"), 0.8f, 0, nullptr, &copy));
    EXPECT_STREQ("Bend", copy->GetName());
    EXPECT_DOUBLE_EQ(Set("Bend")->GetPeriod(), copy->GetPeriod());
    D3DXVECTOR3 s1, t1, s2, t2;
    D3DXQUATERNION r1, r2;
    // Compares the same animation, index 1, at the same moment in both sets. The lossiness of 0.8
    // must not show in the rotation.
    Set("Bend")->GetSRT(0.3, 1, &s1, &r1, &t1);
    copy->GetSRT(0.3, 1, &s2, &r2, &t2);
    EXPECT_FLOAT_EQ(r1.z, r2.z);
    EXPECT_FLOAT_EQ(r1.w, r2.w);
    // This copy was never registered with the controller, so the test itself has to let it go.
    copy->Release();
    EXPECT_EQ(D3DERR_INVALIDCALL, m_controller->UnregisterAnimationSet(nullptr));
}

} // namespace
