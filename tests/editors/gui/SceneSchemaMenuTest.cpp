// The scene schema's right click, in its order (photo-op, bomb, street or
// nothing), the menus it opens with their states, their commands, and the
// rollover names of the maximised schema.
#include "editors/SchemaFixture.h"

#include "mission/PhotoOp.h"
#include "routing/RoadsideBomb.h"
#include "routing/RoadsideBombDialog.h"
#include "routing/Street.h"

#include <cmath>

namespace {

using namespace schematest;

// Sends right clicks and mouse moves straight to the schema's handlers and reads the results from
// the menu service's history, the selection and the rollover text. PixelOf turns a place in the
// town into the client pixel to click, and LastMenu and StateOf inspect the menu opened last. To
// run a command, a test queues the choice, right-clicks, and then calls Pump before it looks at
// the effect.
class SceneSchemaMenuTest : public SchemaTest {
protected:
    // A town of one street along y = 50 from x = 0 to 200, with the
    // schema drawn once (photo-op picking needs the symbols' size).
    CSceneSchema* MakeTown()
    {
        const D3DXVECTOR2 a(0, 50), b(200, 50);
        m_street = new CStreet(&a, &b, 6);
        CStreet::RebuildAll();
        CSceneSchema* s = Make(0, 200, 0, 100);
        m_camera->SetViewMode(CCamera::kViewModeLowResolution);
        // A schema that could not be made is returned as null for the caller's ASSERT to report.
        if (s)
            s->RenderSchemaTexture(m_device.Get());
        return s;
    }
    // The inverse of ClientToWorld, rounded to a whole pixel: a point a quarter of the way across
    // the view lands on pixel 200 of a client 800 wide. The y axis is not flipped, so a larger
    // world y lies lower in the window.
    static QPoint PixelOf(const CSceneSchema* s, float x, float y)
    {
        const QSize client = platform::WidgetFromHandle(s->GetHwnd())->size();
        return QPoint(int(std::lround((x - s->GetView().left) / s->GetView().Width() * float(client.width()))),
                      int(std::lround((y - s->GetView().top) / s->GetView().Height() * float(client.height()))));
    }
    // The items of the last tracked menu's pop-up, with their state.
    static std::vector<std::pair<UINT, UINT>> LastMenu()
    {
        std::vector<std::pair<UINT, UINT>> items;
        const auto& history = platform::MenuService::History();
        // With no menu tracked the list is empty, and a caller's at(0) throws instead of reading
        // past the end.
        if (history.empty() || history.back().opened.empty())
            return items;
        HMENU popup = history.back().opened.front();
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            const UINT id = GetMenuItemID(popup, i);
            // GetMenuItemID gives 0 for a separator, so separators are left out and the indices
            // count commands only.
            if (id)
                items.emplace_back(id, GetMenuState(popup, id, MF_BYCOMMAND));
        }
        return items;
    }
    static UINT StateOf(UINT id)
    {
        for (const auto& [item, state] : LastMenu())
            if (item == id)
                return state;
        // Every bit is set, so an item missing from the menu cannot pass for an enabled one in the
        // MF_GRAYED checks.
        return UINT(-1);
    }
    CStreet* m_street = nullptr;
};

TEST_F(SceneSchemaMenuTest, aRightClickFindsAPhotoOpFirstThenABombThenAStreet)
{
    CSceneSchema* s = MakeTown();
    ASSERT_NE(nullptr, s);
    // This photo-op and the bomb below both lie on the street's line y = 50. A search that tried
    // streets first would find the street at all three places.
    auto* photoOp = new CPhotoOp(60, 50, 0, 1.0f, 2.0f, 1.0f, 50.0f);
    const D3DXVECTOR2 bombAt(120, 50);
    auto* bomb = new CRoadsideBomb(&bombAt, 1.0f, 0.0f);
    // Drawn again because MakeTown's drawing came before the photo-op was made.
    s->RenderSchemaTexture(m_device.Get());

    // On the photo-op, which lies on the street: its menu.
    QPoint p = PixelOf(s, 60, 50);
    s->OnContextMenu(p.x(), p.y());
    EXPECT_EQ(photoOp, CGameObject::GetSelected());
    ASSERT_EQ(1u, platform::MenuService::History().size());
    EXPECT_EQ(UINT(CSceneSchema::kCmdPhotoOpProperties), LastMenu().at(0).first);
    EXPECT_EQ(UINT(CSceneSchema::kCmdPhotoOpDelete), LastMenu().at(1).first);

    // On the bomb: its properties dialog, no menu.
    p = PixelOf(s, 120, 50);
    s->OnContextMenu(p.x(), p.y());
    EXPECT_EQ(bomb, CGameObject::GetSelected());
    // Still the one menu of the photo-op click.
    EXPECT_EQ(1u, platform::MenuService::History().size());
    EXPECT_EQ(bomb, CRoadsideBombDialog::GetBomb());

    // On the street: the street menu with its threat and convoy items.
    p = PixelOf(s, 180, 50);
    s->OnContextMenu(p.x(), p.y());
    ASSERT_EQ(2u, platform::MenuService::History().size());
    EXPECT_EQ(0u, StateOf(CSceneSchema::kCmdMarkThreat) & MF_GRAYED);
    EXPECT_EQ(0u, StateOf(CSceneSchema::kCmdRouteConvoy) & MF_GRAYED);
    EXPECT_NE(0u, StateOf(CSceneSchema::kCmdShowFootprints) & MF_GRAYED) << "no photo yet";

    // Off the street: the same menu without them.
    p = PixelOf(s, 100, 90);
    s->OnContextMenu(p.x(), p.y());
    ASSERT_EQ(3u, platform::MenuService::History().size());
    EXPECT_NE(0u, StateOf(CSceneSchema::kCmdMarkThreat) & MF_GRAYED);
    EXPECT_NE(0u, StateOf(CSceneSchema::kCmdRouteConvoy) & MF_GRAYED);
    EXPECT_EQ(s, CSceneSchema::GetSceneSchema());
}

TEST_F(SceneSchemaMenuTest, menuCommandsMarkThreatsMakeAndDeletePhotoOpsAndClose)
{
    CSceneSchema* s = MakeTown();
    ASSERT_NE(nullptr, s);
    const QPoint onStreet = PixelOf(s, 150, 50);

    // The choice has to be queued before the click, since the menu takes its answer while it is
    // being tracked.
    platform::MenuService::QueueChoice(CSceneSchema::kCmdMarkThreat);
    s->OnContextMenu(onStreet.x(), onStreet.y());
    Pump();
    ASSERT_EQ(1, CRoadsideBomb::GetBombCount());
    CRoadsideBomb* bomb = CRoadsideBomb::GetFirst();
    EXPECT_FLOAT_EQ(1.0f, bomb->GetSizeFactor());
    EXPECT_FLOAT_EQ(0.0f, bomb->GetAgeFactor());
    // Compared with the world position of the clicked pixel and not with 150, because rounding to
    // a whole pixel shifts the place slightly.
    EXPECT_NEAR(s->ClientToWorld(onStreet.x(), onStreet.y()).x, bomb->GetWorldMatrix()->_41, 0.01f);

    // Off the street "Mark threat" is grey: choosing it does nothing.
    const QPoint offStreet = PixelOf(s, 40, 90);
    platform::MenuService::QueueChoice(CSceneSchema::kCmdMarkThreat);
    s->OnContextMenu(offStreet.x(), offStreet.y());
    Pump();
    EXPECT_EQ(1, CRoadsideBomb::GetBombCount());

    platform::MenuService::QueueChoice(CSceneSchema::kCmdNewPhotoOp);
    s->OnContextMenu(offStreet.x(), offStreet.y());
    Pump();
    CPhotoOp* made = nullptr;
    // The new photo-op is known by its type and by a y within 1 of the clicked 90, which leaves
    // room for the pixel's rounding.
    for (CGameObject* o = CGameObject::GetFirst(); o; o = o->GetNext())
        if (o->GetType() == OBJTYPE_PHOTOOP && std::fabs(o->GetWorldMatrix()->_42 - 90.0f) < 1.0f)
            made = static_cast<CPhotoOp*>(o);
    ASSERT_NE(nullptr, made);
    EXPECT_FLOAT_EQ(50.0f, made->GetDistanceThreshold());

    // Once its symbol is drawn, the photo-op can be picked, and the same pixel opens its menu
    // instead of the street menu.
    s->RenderSchemaTexture(m_device.Get());
    platform::MenuService::QueueChoice(CSceneSchema::kCmdPhotoOpDelete);
    s->OnContextMenu(offStreet.x(), offStreet.y());
    Pump();
    // Only the pointer's value is compared, as the object behind it no longer exists.
    for (CGameObject* o = CGameObject::GetFirst(); o; o = o->GetNext())
        EXPECT_NE(made, o) << "deleted";

    platform::MenuService::QueueChoice(CSceneSchema::kCmdMaximize);
    s->OnContextMenu(offStreet.x(), offStreet.y());
    Pump();
    // The schema starts maximised, so the command has switched it to the corner.
    EXPECT_FALSE(s->IsMaximized());

    platform::MenuService::QueueChoice(CSceneSchema::kCmdClose);
    s->OnContextMenu(offStreet.x(), offStreet.y());
    Pump();
    // The schema is gone after this Pump, and s must not be used any more.
    EXPECT_EQ(nullptr, CSceneSchema::GetSceneSchema());
}

TEST_F(SceneSchemaMenuTest, rolloverNamesShowOnlyInTheMaximisedSchemaAndNeverForPlainStreets)
{
    const D3DXVECTOR2 a(0, 20), b(200, 20);
    // Made before MakeTown, so that its RebuildAll covers both streets.
    new CStreet(&a, &b, 6, "Elm Street");
    CSceneSchema* s = MakeTown();
    ASSERT_NE(nullptr, s);
    const QPoint onNamed = PixelOf(s, 100, 20);
    const QPoint onPlain = PixelOf(s, 150, 50);
    s->OnMouseMove(onNamed.x(), onNamed.y());
    EXPECT_STREQ("Elm Street", s->GetRolloverText());
    // Each empty text checked in the maximised schema follows a shown name, so it proves that the
    // old name was cleared.
    s->OnMouseMove(onPlain.x(), onPlain.y());
    EXPECT_STREQ("", s->GetRolloverText()) << "a plain street's name would cover every road";
    s->OnMouseMove(onNamed.x(), onNamed.y());
    EXPECT_STREQ("Elm Street", s->GetRolloverText());
    s->OnMouseLeave();
    EXPECT_STREQ("", s->GetRolloverText());
    s->SetMaximized(false);
    s->OnMouseMove(onNamed.x(), onNamed.y());
    EXPECT_STREQ("", s->GetRolloverText());
}

} // namespace
