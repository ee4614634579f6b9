// The convoy dialogs on the offscreen platform: the manifest editor's
// trackbars, drags and OK/Cancel, the new-manifest names, the launch dialog's
// missions, and what they share (one of each, the remembered place, the
// owner disabled while one is open, the message to the owner on closing).
#include "routing/ConvoyWindowFixture.h"

#include "app/script/ScriptEvent.h"
#include "app/services/AppMessages.h"
#include "routing/LaunchConvoyDialog.h"
#include "routing/ManifestEditor.h"
#include "routing/NewManifestDialog.h"
#include "support/OnScreen.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include <filesystem>
#include <vector>

namespace {

using namespace routingtest;

// Works the manifest editor, the new-manifest dialog and the launch dialog through their buttons,
// keys, mouse events and direct calls, and compares what they show with what the manifests,
// missions and convoys hold. Column supplies a manifest of three trucks; Texts reads the rows of a
// list and MemberNames the members stored in a manifest, so an edit still on show can be told from
// one that OK has stored. Closing a dialog makes its Get() return null, so the tests ask for it
// again after any step that may close or replace it. ChangesSentTo counts the messages an owner
// receives on closing.
class ConvoyDialogsTest : public ConvoyWindowTest {
protected:
    // A class-20 truck record of that mesh name.
    CMeshProperties* Truck(const std::string& name)
    {
        CMeshProperties* record = Cube(name + ".x");
        // The class is what gets a record into the editor's available list; the plain Crate.x
        // record in the drag test has none set and is left out.
        record->SetClass(CConvoyManifest::kClassConvoyVehicle);
        return record;
    }
    // pProperties is an untyped pointer that readers cast back to the type nType names. The record
    // is therefore cast to that exact type before it is stored: the address of its CProperties
    // base need not be the same.
    static CONVOYMEMBER Member(CProperties* record)
    {
        CONVOYMEMBER member;
        member.nType = record->GetPropertiesType();
        member.pProperties = member.nType == CONVOYMEMBER::kMesh ? static_cast<void*>(static_cast<CMeshProperties*>(record))
                                                                  : static_cast<CAnimatedMeshProperties*>(record);
        return member;
    }
    // "Column" of Alpha, Bravo and Charlie trucks.
    CConvoyManifest* Column()
    {
        auto* manifest = new CConvoyManifest("Column", 1.125f);
        // The tests address members by row, so this order matters: Alpha is 0, Bravo 1 and Charlie
        // 2.
        for (const char* name : {"Alpha", "Bravo", "Charlie"})
            manifest->AddMember(Member(Truck(name)));
        CConvoyManifest::SetCurrent(manifest);
        return manifest;
    }
    static CManifestEditor* Editor() { return CManifestEditor::Get(); }
    static QStringList Texts(QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // The y at the boundary between items i - 1 and i of the convoy list.
    static int Between(int i)
    {
        QListWidget* list = Editor()->GetConvoyList();
        // One pixel inside item i, in the coordinates of the list's viewport, so that a drop there
        // goes in before item i. The row has to exist; a place below the last row needs a large y
        // instead.
        return list->visualItemRect(list->item(i)).top() + 1;
    }
    static QStringList MemberNames(const CConvoyManifest* manifest)
    {
        QStringList names;
        for (int i = 0; i < manifest->GetMemberCount(); ++i) {
            const CONVOYMEMBER& m = manifest->GetMember(i);
            // nType decides the cast, as in Member. The mesh name comes back without its
            // extension: the record of Alpha.x gives "Alpha", the same text the lists show.
            names << (m.nType == CONVOYMEMBER::kMesh ? static_cast<CMeshProperties*>(m.pProperties)->GetMeshName()
                                                      : static_cast<CAnimatedMeshProperties*>(m.pProperties)->GetName());
        }
        return names;
    }
    static int ChangesSentTo(HWND owner)
    {
        int count = 0;
        // Both the window and the message must match. The record builds up during a test, so the
        // result is a running total and not the number since the last call.
        for (const AppMessage& m : CMessageService::GetRecorded())
            count += m.hWnd == owner && m.uMsg == WM_APP_CONVOYS_CHANGED;
        return count;
    }
};

// A value between two steps shows at the lower one; OK with the trackbars
// left where they showed the manifest keeps its own values.
TEST_F(ConvoyDialogsTest, theTrackbarsShowAManifestAtTheirStepAndAnUntouchedOkKeepsIt)
{
    // The positions fit a scale of 1000 steps, with speed from 0.5 to 5 and spacing from 4 to 12.
    // Speed 1.125 lies at 0.625 / 4.5 * 1000 = 138.9 and shows at 138; spacing 6 lies at 2 / 8 *
    // 1000 = 250 exactly.
    struct Case {
        float speed, spacing;
        int speedPosition, spacingPosition;
        float storedSpeed, storedSpacing;
    } cases[] = {{1.125f, 6.0f, 138, 250, 1.125f, 6.0f},
                 {0.5f, 4.0f, 0, 0, 0.5f, 4.0f},
                 {5.0f, 12.0f, 1000, 1000, 5.0f, 12.0f}};
    for (const Case& c : cases) {
        auto* manifest = new CConvoyManifest("Steps", c.speed);
        manifest->SetSpacing(c.spacing);
        OpenManifestEditor(manifest, MainHwnd());
        ASSERT_NE(nullptr, Editor());
        EXPECT_EQ(c.speedPosition, Editor()->GetSpeedTrackbar()->value()) << c.speed;
        EXPECT_EQ(c.spacingPosition, Editor()->GetSpacingTrackbar()->value()) << c.spacing;
        EXPECT_EQ("Steps", Editor()->GetNameBox()->text());
        EXPECT_TRUE(Editor()->GetNameBox()->isReadOnly());
        // Button 1 is OK and button 2 is Cancel throughout these tests.
        Editor()->GetButton(1)->click();
        EXPECT_EQ(nullptr, Editor());
        // Step 138 read back would give about 1.121, well outside this tolerance, so the check
        // fails if OK stores the trackbar's value over an untouched speed.
        EXPECT_NEAR(c.storedSpeed, manifest->GetSpeed(), 1e-5f) << c.speed;
        EXPECT_NEAR(c.storedSpacing, manifest->GetSpacing(), 1e-5f) << c.spacing;
        // The next round makes another manifest named "Steps", so this one has to go first.
        delete manifest;
    }
}

TEST_F(ConvoyDialogsTest, dragsAddMoveAndRemoveConvoyMembersByTheDropIndex)
{
    CConvoyManifest* column = Column();
    // The walker is an animated record and the trucks are mesh records, so the available list has
    // to draw on both kinds.
    WalkerRecord("Walker");
    Cube("Crate.x");
    OpenManifestEditor(column, MainHwnd());
    // Lets the lists settle on screen, since the item rectangles read below serve as mouse
    // positions.
    QApplication::processEvents();
    QListWidget* available = Editor()->GetAvailableList();
    QListWidget* convoy = Editor()->GetConvoyList();
    EXPECT_EQ(QStringList({"Alpha", "Bravo", "Charlie", "Walker"}), Texts(available)) << "sorted, convoy classes only";
    EXPECT_EQ(QStringList({"Alpha", "Bravo", "Charlie"}), Texts(convoy));

    // With the mouse: the walker dropped between the second and third item.
    const QPoint from = available->visualItemRect(available->item(3)).center();
    // The press, the move and the release all go to the available list's viewport, where the drag
    // began, so the point over the convoy list is converted through screen coordinates into that
    // viewport's own.
    const QPoint to = available->viewport()->mapFromGlobal(convoy->viewport()->mapToGlobal(QPoint(10, Between(2))));
    Mouse(available->viewport(), QEvent::MouseButtonPress, from);
    EXPECT_TRUE(Editor()->IsDragging());
    Mouse(available->viewport(), QEvent::MouseMove, to);
    Mouse(available->viewport(), QEvent::MouseButtonRelease, to);
    EXPECT_FALSE(Editor()->IsDragging());
    EXPECT_EQ(QStringList({"Alpha", "Bravo", "Walker", "Charlie"}), Texts(convoy));

    // The cases run in turn on the same list, so each expected result is the starting point of the
    // next. The y values are worked out here, before any of the drops, while the list has four
    // rows. In the first case Alpha leaves row 0 for the place before Charlie at row 3; taking it
    // out moves the others up one, so it ends at row 2.
    struct Case {
        const char* what;
        int source, index;
        QListWidget* target;
        int y;
        QStringList after;
    } cases[] = {
        {"first dropped before the fourth lands third", CManifestEditor::kConvoyList, 0, convoy, Between(3),
         {"Bravo", "Walker", "Alpha", "Charlie"}},
        {"last dropped before the first", CManifestEditor::kConvoyList, 3, convoy, Between(0),
         {"Charlie", "Bravo", "Walker", "Alpha"}},
        {"dropped on the available list leaves", CManifestEditor::kConvoyList, 1, available, 5,
         {"Charlie", "Walker", "Alpha"}},
        {"dropped elsewhere", CManifestEditor::kConvoyList, 0, nullptr, 0, {"Charlie", "Walker", "Alpha"}},
        {"available onto available", CManifestEditor::kAvailableList, 0, available, 5,
         {"Charlie", "Walker", "Alpha"}},
        {"available below the last", CManifestEditor::kAvailableList, 1, convoy, 10000,
         {"Charlie", "Walker", "Alpha", "Bravo"}},
    };
    for (const Case& c : cases) {
        // Goes straight to the drop step with a source list, a row, a target and a y, without
        // mouse events. A null target stands for a release outside both lists, which must not
        // remove the item.
        Editor()->Drop(c.source, c.index, c.target, c.y);
        EXPECT_EQ(c.after, Texts(convoy)) << c.what;
    }
    // Items are copied out of the available list: it still has its three trucks and the walker
    // after two of them were dragged to the convoy.
    EXPECT_EQ(4, available->count()) << "the available list keeps its items";
}

TEST_F(ConvoyDialogsTest, okRebuildsTheMembersWithTheirTypesAndCancelKeepsThem)
{
    CConvoyManifest* column = Column();
    CAnimatedMeshProperties* walker = WalkerRecord("Walker");
    // Cancel, OK, and Return typed into a list, which presses the default
    // OK as in any dialog.
    std::vector<CONVOYMEMBER> original;
    // Each pass starts again from these saved members, because the passes that end in OK replace
    // what the manifest holds.
    for (int i = 0; i < column->GetMemberCount(); ++i)
        original.push_back(column->GetMember(i));
    for (int way : {2, 1, 0}) {
        column->ClearMembers();
        for (const CONVOYMEMBER& m : original)
            column->AddMember(m);
        OpenManifestEditor(column, MainHwnd());
        // Row 3 of the sorted available list is the walker, dropped at the top to give Walker,
        // Alpha, Bravo, Charlie. The next drop takes out row 2, Bravo, which leaves Walker, Alpha,
        // Charlie.
        Editor()->Drop(CManifestEditor::kAvailableList, 3, Editor()->GetConvoyList(), 0);
        Editor()->Drop(CManifestEditor::kConvoyList, 2, Editor()->GetAvailableList(), 5);
        if (way) {
            Editor()->GetButton(way)->click();
        } else {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(Editor()->GetConvoyList(), &enter);
        }
        EXPECT_EQ(nullptr, Editor()) << way;
        // Cancel leaves the manifest as it was when the editor opened, although both drops had
        // already changed the list on show.
        if (way == 2) {
            EXPECT_EQ(QStringList({"Alpha", "Bravo", "Charlie"}), MemberNames(column));
            continue;
        }
        EXPECT_EQ(QStringList({"Walker", "Alpha", "Charlie"}), MemberNames(column));
        EXPECT_EQ(CONVOYMEMBER::kAnimatedMesh, column->GetMember(0).nType);
        // The address has to be the very record, not an equal copy; the type beside it tells
        // readers how to cast it back.
        EXPECT_EQ(walker, column->GetMember(0).pProperties);
        EXPECT_EQ(CONVOYMEMBER::kMesh, column->GetMember(1).nType);
        EXPECT_EQ(0, column->GetMember(1).nFlags);
    }
    OpenManifestEditor(column, MainHwnd());
    Editor()->GetButton(CManifestEditor::kClear)->click();
    EXPECT_EQ(0, Editor()->GetConvoyList()->count());
}

TEST_F(ConvoyDialogsTest, theEditorIsSingleReopensOnAnotherManifestAndClosesWithItsManifest)
{
    CConvoyManifest* column = Column();
    auto* other = new CConvoyManifest("Other", 2.0f);
    OpenManifestEditor(column, MainHwnd());
    CManifestEditor* first = Editor();
    EXPECT_FALSE(m_main->isEnabled()) << "the owner waits";
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->GetHwnd(), GetOpenConvoyDialog());
    // Opening it again on the same manifest keeps the editor that is there, while a different
    // manifest closes it and opens another.
    OpenManifestEditor(column, MainHwnd());
    EXPECT_EQ(first, Editor());
    OpenManifestEditor(other, MainHwnd());
    ASSERT_NE(nullptr, Editor());
    // The new editor is recognised by its manifest and by the closing message, not by comparing it
    // with the first pointer, whose object has gone by now.
    EXPECT_EQ(other, Editor()->GetManifest());
    EXPECT_EQ("Other", Editor()->GetNameBox()->text());
    EXPECT_EQ(1, ChangesSentTo(MainHwnd())) << "the first one closed";
    // Deleting a manifest closes the editor showing it, so the editor is not left with a dangling
    // pointer. The owner is enabled again and gets its second message.
    delete other;
    EXPECT_EQ(nullptr, Editor());
    EXPECT_EQ(nullptr, GetOpenConvoyDialog());
    EXPECT_TRUE(m_main->isEnabled());
    EXPECT_EQ(2, ChangesSentTo(MainHwnd()));
}

TEST_F(ConvoyDialogsTest, newManifestNamesAreCheckedInOrder)
{
    // Gives the "trucks" case something to collide with: names that differ only in case count as
    // the same.
    new CConvoyManifest("Trucks", 1.0f);
    const char* missing = "Error creating new convoy manifest:\nName missing";
    const char* invalid = "Error creating new convoy manifest:\nName contains invalid character.";
    const char* space = "Error creating new convoy manifest:\nName starts or ends with space.";
    const char* exists = "Error creating new convoy manifest:\nA convoy manifest with this name already exists.";
    // When a name has two faults, the one nearer its start is reported: " *" is refused for the
    // space, "*x " for the character. Names are checked byte by byte against printable ASCII, so
    // the single byte in "Caf\xe9" is invalid.
    struct Case {
        std::string name;
        const char* refusal;
    } cases[] = {{"", missing},          {"Tab\tbed", invalid},   {"Caf\xe9", invalid},  {"A\\B", invalid},
                 {"A/B", invalid},       {"A:B", invalid},        {"A*B", invalid},      {"A?B", invalid},
                 {"A\"B", invalid},      {"A<B", invalid},        {"A>B", invalid},      {"A|B", invalid},
                 {" Lead", space},       {"Trail ", space},       {" ", space},          {" *", space},
                 {"*x ", invalid},       {"trucks", exists},      {"Night Column", nullptr}, {"~Odd-1", nullptr}};
    for (const Case& c : cases) {
        // The result is the message to show, or null for a name that can be used.
        const char* refusal = CNewManifestDialog::CheckName(c.name.c_str());
        if (c.refusal)
            EXPECT_STREQ(c.refusal, refusal) << c.name;
        else
            EXPECT_EQ(nullptr, refusal) << c.name << ": " << refusal;
    }
}

TEST_F(ConvoyDialogsTest, aGoodNewNameMakesADefaultManifestCurrentInTheEditorAndSavedAtExit)
{
    // The manifest is written into this folder, below the current directory, so the test makes it
    // beforehand.
    std::filesystem::create_directory("Convoy");
    CConvoyManifest* column = Column();
    OpenManifestEditor(column, MainHwnd());
    Editor()->GetButton(CManifestEditor::kNewManifest)->click();
    CNewManifestDialog* dialog = CNewManifestDialog::Get();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(dialog->GetHwnd(), GetOpenConvoyDialog());
    // The editor owns the new dialog and is disabled while that is open, just as the main window
    // is for the editor.
    EXPECT_FALSE(Editor()->isEnabled());
    // Collides with "Column", because case is ignored.
    dialog->GetNameBox()->setText("column");
    // Return in the name box presses OK, once.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog->GetNameBox(), &enter);
    // Exactly one box: a Return handled by both the name box and the default button would show the
    // refusal twice.
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("New convoy manifest", platform::MessageBoxService::History()[0].caption);
    EXPECT_EQ(dialog, CNewManifestDialog::Get()) << "a refused name keeps the dialog open";
    // Beyond Latin-1 is no printable ASCII either.
    dialog->GetNameBox()->setText(QString::fromUtf8("Col\xce\xa9"));
    dialog->GetOkButton()->click();
    EXPECT_EQ(2u, platform::MessageBoxService::History().size());
    dialog->GetNameBox()->setText("Night Column");
    dialog->GetOkButton()->click();
    EXPECT_EQ(nullptr, CNewManifestDialog::Get());
    CConvoyManifest* made = CConvoyManifest::FindByName("Night Column");
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(made, CConvoyManifest::GetCurrent());
    EXPECT_FLOAT_EQ(1.125f, made->GetSpeed());
    EXPECT_FLOAT_EQ(6.0f, made->GetSpacing());
    EXPECT_EQ(0, made->GetMemberCount());
    ASSERT_NE(nullptr, Editor());
    EXPECT_TRUE(Editor()->isEnabled());
    // The editor has moved from Column to the new manifest, so its name box and its empty list
    // must belong to that one.
    EXPECT_EQ(made, Editor()->GetManifest());
    EXPECT_EQ("Night Column", Editor()->GetNameBox()->text());
    EXPECT_EQ(0, Editor()->GetConvoyList()->count());
    CloseConvoyDialogs();
    // No Save is called on "Night Column" in this test; its file has to come from the clean-up.
    CConvoyManifest::DeleteAll();
    EXPECT_TRUE(std::filesystem::exists("Convoy/Night Column.cvy"));

    // The longest name the box takes still makes a file name the system
    // can write, so the manifest is not lost at exit.
    CNewManifestDialog::Open(MainHwnd());
    ASSERT_NE(nullptr, CNewManifestDialog::Get());
    CNewManifestDialog::Get()->GetNameBox()->setText(QString(300, QChar('L')));
    // Reads back what the box kept of the 300 letters, so the test finds the manifest without
    // fixing the limit itself.
    const QString longest = CNewManifestDialog::Get()->GetNameBox()->text();
    CNewManifestDialog::Get()->GetOkButton()->click();
    CConvoyManifest* longName = CConvoyManifest::FindByName(longest.toStdString().c_str());
    ASSERT_NE(nullptr, longName);
    // Saving for real shows that the name with its folder and extension still fits the file
    // system's limit.
    EXPECT_TRUE(longName->Save());
}

TEST_F(ConvoyDialogsTest, theLaunchDialogOffersLongConvoyRoutesAndLaunchesOnTheChosenOne)
{
    CConvoyManifest* column = Column();
    // This route is 50 long. The next has a single waypoint and so no length, and the third is
    // long enough but is not given the convoy type; neither of those may be listed.
    CMission* route = MissionThrough({{10, 10}, {60, 10}});
    route->SetMissionType(CMission::kTypeConvoy);
    CMission* single = MissionThrough({{20, 20}});
    single->SetMissionType(CMission::kTypeConvoy);
    MissionThrough({{10, 30}, {60, 30}});
    OpenLaunchConvoyDialog(MainHwnd());
    CLaunchConvoyDialog* dialog = CLaunchConvoyDialog::Get();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Launch convoy on mission", dialog->windowTitle());
    QListWidget* missions = dialog->GetMissionList();
    ASSERT_EQ(1, missions->count()) << "only convoy routes longer than 1";
    // Each row carries its mission as an untyped pointer in the item's user data, so the launch
    // does not depend on the text shown.
    EXPECT_EQ(route, missions->item(0)->data(Qt::UserRole).value<void*>());
    EXPECT_EQ(1, dialog->GetManifestList()->count());
    // The only manifest is already selected, so in the next step the mission is the one thing
    // lacking.
    EXPECT_TRUE(dialog->GetManifestList()->item(0)->isSelected());
    EXPECT_FALSE(m_main->isEnabled());

    // Nothing without a chosen mission.
    missions->clearSelection();
    dialog->GetLaunchButton()->click();
    EXPECT_EQ(0, CPathFollower::GetCount());
    EXPECT_EQ(dialog, CLaunchConvoyDialog::Get());

    // The editor opened from here refills the manifests when it closes.
    dialog->GetEditButton()->click();
    ASSERT_NE(nullptr, Editor());
    EXPECT_EQ(dialog->GetHwnd(), Editor()->GetOwner());
    // Made behind the open editor's back, so the dialog's list still lacks it. Closing the editor,
    // even by Cancel, brings the list up to two.
    new CConvoyManifest("Another", 1.0f);
    Editor()->GetButton(2)->click();
    EXPECT_EQ(2, dialog->GetManifestList()->count());
    EXPECT_TRUE(dialog->isEnabled());

    missions->setCurrentRow(0);
    dialog->GetLaunchButton()->click();
    EXPECT_EQ(nullptr, CLaunchConvoyDialog::Get());
    EXPECT_TRUE(m_main->isEnabled());
    ASSERT_EQ(1, CPathFollower::GetCount());
    EXPECT_EQ(route, CPathFollower::GetFirst()->GetMission());
    // One vehicle for each member of Column. "Another" has no members, so this also shows that
    // Column was still the chosen manifest after the refill.
    EXPECT_EQ(3, CConvoyVehicle::GetCount());

    // Return on a mission launches it as a double click does.
    OpenLaunchConvoyDialog(MainHwnd());
    CLaunchConvoyDialog::Get()->GetMissionList()->setCurrentRow(0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(CLaunchConvoyDialog::Get()->GetMissionList(), &enter);
    EXPECT_EQ(nullptr, CLaunchConvoyDialog::Get());
    // The second launch adds a convoy on the same mission and leaves the first in place.
    EXPECT_EQ(2, CPathFollower::GetCount());
    (void)column;
}

// The scenario names a route relative to its folder, the planner's file
// dialog gives the same file's whole path: one route, offered once.
TEST_F(ConvoyDialogsTest, aRouteOpenedASecondTimeIsOfferedOnce)
{
    Column();
    CMission* saved = MissionThrough({{10, 10}, {60, 10}});
    saved->SetMissionType(CMission::kTypeConvoy);
    // Saved and then deleted, so that the route comes back from its file in both ways of naming
    // it.
    ASSERT_TRUE(saved->Save("Route.mis"));
    delete saved;
    auto* route = new CMission("Route.mis");
    // Differs from the first name in two ways, the full folder and the letter case, and neither
    // may make it a second mission.
    const std::string whole = (std::filesystem::current_path() / "route.MIS").string();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::current_path() / "Route.mis"));
    // Opening must return the mission already loaded; a second object for the same file would show
    // up twice in the launch dialog.
    EXPECT_EQ(route, CMission::Open(MainHwnd(), whole.c_str()));
    EXPECT_EQ(1, CMission::GetMissionCount());
    OpenLaunchConvoyDialog(MainHwnd());
    EXPECT_EQ(1, CLaunchConvoyDialog::Get()->GetMissionList()->count());
}

TEST_F(ConvoyDialogsTest, withTheScriptEditorOpenTheLaunchDialogRecordsAnEvent)
{
    // Has to be open before the launch, since that is what makes the launch add an event to the
    // scenario.
    OpenScriptEditor();
    Column();
    CMission* route = MissionThrough({{10, 10}, {60, 10}});
    route->SetMissionType(CMission::kTypeConvoy);
    OpenLaunchConvoyDialog(MainHwnd());
    // Taken just before the launch, so events already in the scenario do not matter.
    const int events = CScenario::GetEventCount();
    CLaunchConvoyDialog::Get()->GetMissionList()->setCurrentRow(0);
    CLaunchConvoyDialog::Get()->OnLaunch();
    EXPECT_EQ(nullptr, CLaunchConvoyDialog::Get());
    EXPECT_EQ(events + 1, CScenario::GetEventCount());
    // The event is looked for by kind, because its place in the list is not assumed.
    const SCRIPTEVENT* launch = nullptr;
    for (int i = 0; i < CScenario::GetEventCount(); ++i)
        if (CScenario::GetEvent(i)->nKind == SCRIPTEVENT::kLaunchConvoy)
            launch = CScenario::GetEvent(i);
    ASSERT_NE(nullptr, launch);
    EXPECT_STREQ("Column", launch->pszName);
    EXPECT_EQ(0, launch->nLegs) << "on the mission, not on streets";
}

TEST_F(ConvoyDialogsTest, theLaunchDialogAndTheEditorShareTheirRememberedPlace)
{
    CConvoyManifest* column = Column();
    OpenLaunchConvoyDialog(MainHwnd());
    QWidget* dialog = CLaunchConvoyDialog::Get();
    // The first time in the bottom-right corner of the owner's client area.
    testsupport::WaitUntilOnScreen(dialog);
    // The dialog's outer frame is compared with the main window's area without its frame, both in
    // screen coordinates. QRect's right and bottom are the last pixel inside for either one, so
    // they can be compared directly.
    const QRect client = m_main->geometry();
    EXPECT_EQ(client.right(), dialog->frameGeometry().right());
    EXPECT_EQ(client.bottom(), dialog->frameGeometry().bottom());
    dialog->move(130, 140);
    dialog->close();
    // Handles what the close left pending before the dialog is asked for again.
    QApplication::processEvents();
    EXPECT_EQ(nullptr, CLaunchConvoyDialog::Get());
    OpenManifestEditor(column, MainHwnd());
    testsupport::WaitUntilOnScreen(Editor());
    // A window's pos() counts its frame just as move() does, so the point comes back unchanged. It
    // was left by the launch dialog and is used by the editor, so the place belongs to both.
    EXPECT_EQ(QPoint(130, 140), Editor()->pos());
}

} // namespace
