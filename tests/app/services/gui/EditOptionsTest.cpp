// The edit options: which kinds the mouse may edit, the dialog's boxes and
// buttons, and the word kept in the registry.
#include "app/services/EditOptions.h"
#include "app/services/EditOptionsDialog.h"
#include "app/services/RegistrySettings.h"
#include "routing/DijkstraNetwork.h"
#include "scene/objects/GameObject.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A scene object of any kind, as picking sees it.
class Stand : public CGameObject {
public:
    // Only the type matters to these tests; the device methods are empty because nothing is drawn.
    explicit Stand(OBJECTTYPE type) : CGameObject(0), m_type(type) {}
    OBJECTTYPE GetType() override { return m_type; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    OBJECTTYPE m_type;
};

int Editable(int type)
{
    // A route network is looked at as one, so it must be a real one.
    if (type == OBJTYPE_DIJKSTRANETWORK) {
        CDijkstraNetwork network(nullptr);
        return IsObjectTypeEditable(&network);
    }
    // The cast also lets through numbers the tests give without a constant, such as 32 and 0.
    Stand object(static_cast<OBJECTTYPE>(type));
    return IsObjectTypeEditable(&object);
}

// The option word and the dialog are shared by the whole process, so each test must leave the
// dialog closed and every bit set for the next one.
class EditOptionsTest : public testing::Test {
protected:
    void TearDown() override
    {
        if (CEditOptionsDialog::GetDialog()) {
            CEditOptionsDialog::GetControl(CEditOptionsDialog::kClose)->click();
            // Lets the close finish before another test asks for the dialog.
            QApplication::processEvents();
        }
        SetEditOptions(0xFFFFFFFF);
    }

    // Returns void because ASSERT_NE needs it. A missing control ends only this helper, not the
    // test that called it.
    static void Click(int id)
    {
        QAbstractButton* control = CEditOptionsDialog::GetControl(id);
        ASSERT_NE(nullptr, control) << id;
        control->click();
    }
};

TEST_F(EditOptionsTest, aFirstRunMakesEverythingEditableAndTheWordSurvivesASaveWithItsUnusedBits)
{
    // A registry of its own, without the value.
    const std::string shared = std::getenv("BRELMORA_CONFIG_DIR");
    testsupport::TempFolder fresh;
    setenv("BRELMORA_CONFIG_DIR", fresh.Path().c_str(), 1);
    // Starts from zero, so the full word checked below can only come from the load.
    SetEditOptions(0);
    LoadEditOptions();
    EXPECT_EQ(0xFFFFFFFFu, GetEditOptions());
    EXPECT_TRUE(GetFollowDraggedObjects());

    // Bits 0x1 and 0x4 belong to kinds; the rest lie above 0x20000, the highest bit tested here,
    // and must come back from the registry unchanged.
    SetEditOptions(0xABC40000u | 0x5);
    SaveEditOptions();
    SetEditOptions(0);
    LoadEditOptions();
    EXPECT_EQ(0xABC40005u, GetEditOptions());
    // The old path was copied into a string, since a later setenv may invalidate the pointer
    // getenv returned.
    setenv("BRELMORA_CONFIG_DIR", shared.c_str(), 1);
}

TEST_F(EditOptionsTest, eachKindFollowsItsBitAndKindsWithoutOneAreAlwaysEditable)
{
    struct Case {
        int type;
        DWORD bit; // 0: not governed by the options
    } cases[] = {
        {OBJTYPE_BUILDING, 0x1},       {OBJTYPE_CLOUD, 0x2},          {OBJTYPE_MESHOBJECT, 0x4},
        {OBJTYPE_VEHICLE, 0x4},        {OBJTYPE_PHOTOOP, 0x8},        {OBJTYPE_RFSOURCE, 0x10},
        {OBJTYPE_ROADSIDEBOMB, 0x20},  {OBJTYPE_ANIMATEDMESH, 0x40},  {OBJTYPE_TINY, 0x40},
        {OBJTYPE_SNAPSHOT, 0x80},      {OBJTYPE_STREET, 0x100},       {OBJTYPE_WAYPOINT, 0x200},
        {OBJTYPE_TREE, 0x800},         {OBJTYPE_LIGHT, 0x1000},       {OBJTYPE_PARTICLESYSTEM, 0x2000},
        {OBJTYPE_FLIGHT, 0x4000},      {OBJTYPE_DRONEAIRCRAFT, 0x8000}, {OBJTYPE_WHEELCHAIR, 0x20000},
        {OBJTYPE_ELLIPSOID, 0},        {OBJTYPE_CAMERA, 0},           {32, 0},
        {0, 0},
    };
    // For a mesh object, 0x4, the words are 0xFFFFFFFF, 0x4 and 0xFFFFFFFB, giving 1, 1 and 0. A
    // kind with bit 0 meets all ones, zero and all ones again, and stays editable throughout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetEditOptions(0xFFFFFFFF);
        EXPECT_EQ(1, Editable(c.type));
        // Every other bit cleared: only the kind's own bit counts.
        SetEditOptions(c.bit ? c.bit : 0);
        EXPECT_EQ(1, Editable(c.type));
        SetEditOptions(~c.bit);
        EXPECT_EQ(c.bit ? 0 : 1, Editable(c.type));
    }
    // The route network itself is never edited.
    SetEditOptions(0xFFFFFFFF);
    EXPECT_EQ(0, Editable(OBJTYPE_DIJKSTRANETWORK));
}

TEST_F(EditOptionsTest, clearingMeshObjectsBlocksVehiclesButNotAppleTrees)
{
    SetEditOptions(0xFFFFFFFF);
    ShowEditOptionsDialog(nullptr);
    ASSERT_NE(nullptr, CEditOptionsDialog::GetDialog());
    QAbstractButton* box = CEditOptionsDialog::GetControl(1532);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Mesh objects", box->text());
    EXPECT_TRUE(box->isChecked());
    Click(1532);
    // One click clears just 0x4, the bit that mesh objects and vehicles share, so both are refused
    // below.
    EXPECT_EQ(0xFFFFFFFBu, GetEditOptions());
    EXPECT_EQ(0, Editable(OBJTYPE_MESHOBJECT));
    EXPECT_EQ(0, Editable(OBJTYPE_VEHICLE));
    EXPECT_EQ(1, Editable(32)) << "apple trees";
}

// The buttons touch the bits of 0x3FBFF, which are the low 18 without 0x400 for follow dragging.
// From 0x80001234, All gives 0x8003FBFF and None gives 0x80000000.
TEST_F(EditOptionsTest, allAndNoneLeaveFollowDraggingAndTheUnusedBitsAsTheyWere)
{
    struct Case {
        DWORD start;
        DWORD afterAll;
        DWORD afterNone;
    } cases[] = {
        {0x00000000u, 0x0003FBFFu, 0x00000000u},
        {0x00000400u, 0x0003FFFFu, 0x00000400u},
        {0xFFFC0000u, 0xFFFFFBFFu, 0xFFFC0000u},
        {0x80001234u, 0x8003FBFFu, 0x80000000u},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFC0400u},
    };
    ShowEditOptionsDialog(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SetEditOptions(c.start);
        Click(CEditOptionsDialog::kAll);
        EXPECT_EQ(c.afterAll, GetEditOptions());
        // The word is set again because the All click changed it; None must be judged from the
        // same start.
        SetEditOptions(c.start);
        Click(CEditOptionsDialog::kNone);
        EXPECT_EQ(c.afterNone, GetEditOptions());
        // The boxes show the word.
        EXPECT_EQ((c.afterNone & 0x400) != 0,
                  CEditOptionsDialog::GetControl(CEditOptionsDialog::kFollowDragged)->isChecked());
        EXPECT_FALSE(CEditOptionsDialog::GetControl(944)->isChecked());
    }
}

TEST_F(EditOptionsTest, theDialogOpensOnceAndFollowsTheFollowDraggingSwitch)
{
    SetEditOptions(0xFFFFFFFF);
    ShowEditOptionsDialog(nullptr);
    HWND first = CEditOptionsDialog::GetDialog();
    // A second request while the dialog is open must keep the same window, as the equal handles
    // show.
    ShowEditOptionsDialog(nullptr);
    EXPECT_EQ(first, CEditOptionsDialog::GetDialog());
    SetFollowDraggedObjects(false);
    EXPECT_FALSE(GetFollowDraggedObjects());
    // Only 0x400 is cleared from the full word, and the open dialog's box must follow a change
    // made outside it.
    EXPECT_EQ(0xFFFFFBFFu, GetEditOptions());
    EXPECT_FALSE(CEditOptionsDialog::GetControl(CEditOptionsDialog::kFollowDragged)->isChecked());
    Click(CEditOptionsDialog::kClose);
    // Pending events are run first, so that the closing is complete when the dialog is expected to
    // be gone.
    QApplication::processEvents();
    EXPECT_EQ(nullptr, CEditOptionsDialog::GetDialog());
}

} // namespace
