#include "SceneProbe.h"

#include "scene/objects/RenderAllOverBackground.h"

namespace {

using namespace scenetest;

using RenderPassTest = SceneDeviceTest;

TEST_F(RenderPassTest, transparentObjectsAreDrawnFarToNearAfterEveryOpaqueOne)
{
    CProbe* nearOne = Make("near");
    CProbe* farOne = Make("far");
    Make("opaque");
    nearOne->onRender = [](CProbe* self) { self->QueueTransparent(10); };
    farOne->onRender = [](CProbe* self) { self->QueueTransparent(50); };

    CGameObject::RenderAll(device.Get());
    EXPECT_EQ((Names{"near.render", "far.render", "opaque.render", "far.transparent", "near.transparent"}),
              journal);
}

// Objects that may go anywhere draw nearest first (equal distances in list
// order); those that depend on what was drawn before them keep the list
// order after them; the transparent queue still comes last, far to near.
TEST_F(RenderPassTest, theOpaquePassDrawsNearestFirstAndKeepsTheOthersInListOrder)
{
    struct Entry {
        const char* name;
        std::optional<float> opaque;
        std::optional<float> queued;
    };
    const Entry entries[] = {{"far", 90.0f, {}},       {"blendsA", {}, {}}, {"near", 5.0f, {}},
                             {"glass", {}, 30.0f},     {"mid", 40.0f, {}},  {"blendsB", {}, {}},
                             {"midTwin", 40.0f, 60.0f}, {"label", {}, -0.1f}};
    for (const Entry& e : entries) {
        CProbe* p = Make(e.name);
        p->opaqueDistance = e.opaque;
        if (e.queued)
            p->onRender = [d = *e.queued](CProbe* self) { self->QueueTransparent(d); };
    }
    CGameObject::RenderAll(device.Get());
    EXPECT_EQ((Names{"near", "mid", "midTwin", "far", "blendsA", "glass", "blendsB", "label"}), Calls("render"));
    EXPECT_EQ((Names{"midTwin", "glass", "label"}), Calls("transparent"));
}

// The background (the sky) comes once the nearest-first objects, which are
// opaque and write their depth, have drawn, and before those that may blend
// with it; a pass without it has none.
TEST_F(RenderPassTest, theBackgroundComesBetweenTheNearestFirstObjectsAndTheOthers)
{
    static Journal* s_journal = nullptr;
    s_journal = &journal;
    Make("blends");
    Make("far")->opaqueDistance = 90.0f;
    CProbe* glass = Make("glass");
    glass->onRender = [](CProbe* self) { self->QueueTransparent(30); };
    Make("near")->opaqueDistance = 5.0f;
    RenderAllOverBackground(device.Get(), [] { s_journal->push_back("sky"); });
    EXPECT_EQ((Names{"near.render", "far.render", "sky", "blends.render", "glass.render", "glass.transparent"}),
              journal);
    journal.clear();
    CGameObject::RenderAll(device.Get());
    EXPECT_EQ((Names{"near.render", "far.render", "blends.render", "glass.render", "glass.transparent"}), journal);
}

TEST_F(RenderPassTest, anObjectQueuedTwiceIsDrawnTwice)
{
    CProbe* a = Make("a");
    a->onRender = [](CProbe* self) {
        self->QueueTransparent(5);
        self->QueueTransparent(1);
    };
    Make("b");
    CGameObject::RenderAll(device.Get());
    EXPECT_EQ((Names{"a", "a"}), Calls("transparent"));
}

TEST_F(RenderPassTest, queueingOutsideThePassDoesNothing)
{
    CProbe* a = Make("a");
    a->QueueTransparent(3);
    CGameObject::RenderAll(device.Get());
    a->QueueTransparent(3);
    CGameObject::RenderAll(device.Get());
    EXPECT_TRUE(Calls("transparent").empty());
}

TEST_F(RenderPassTest, anObjectMadeDuringThePassFindsTheQueueFull)
{
    CProbe* a = Make("a");
    a->onRender = [this](CProbe* self) {
        self->QueueTransparent(2);
        CProbe* late = Make("late");
        late->QueueTransparent(1);
        self->onRender = nullptr;
    };
    CGameObject::RenderAll(device.Get());
    // The queue had room for one entry: a's.
    EXPECT_EQ((Names{"a"}), Calls("transparent"));
    // The late object was drawn in the same pass, being in the list.
    EXPECT_EQ((Names{"a", "late"}), Calls("render"));
}

TEST_F(RenderPassTest, theShadowPassDoesNotDisturbTheTransparentOrder)
{
    CGameObject::SetShowShadows(1);
    CProbe* a = Make("a");
    CProbe* b = Make("b");
    a->onRender = [](CProbe* self) { self->QueueTransparent(1); };
    b->onRender = [](CProbe* self) { self->QueueTransparent(2); };
    CGameObject::RenderAll(device.Get());
    CGameObject::SetShowShadows(0);
    EXPECT_EQ((Names{"b", "a"}), Calls("transparent"));
}

TEST_F(RenderPassTest, theDeviceLifecycleReachesEveryObjectOnceInListOrder)
{
    Make("a");
    Make("b");
    Make("c");
    CGameObject::InitAllDeviceObjects(device.Get());
    CGameObject::RestoreAllDeviceObjects(device.Get());
    // A device reset.
    CGameObject::InvalidateAllDeviceObjects();
    CGameObject::RestoreAllDeviceObjects(device.Get());
    CGameObject::InvalidateAllDeviceObjects();
    CGameObject::DeleteAllDeviceObjects();
    EXPECT_EQ((Names{"a.init", "b.init", "c.init", "a.restore", "b.restore", "c.restore", "a.invalidate",
                     "b.invalidate", "c.invalidate", "a.restore", "b.restore", "c.restore", "a.invalidate",
                     "b.invalidate", "c.invalidate", "a.delete-device", "b.delete-device", "c.delete-device"}),
              journal);
}

} // namespace
