// The "Bomb Properties" dialog: trackbars that read 1.0 at the top, the
// changes they and the check boxes make at once, one dialog at a time, and
// a bomb deleted while shown closing it.
#include "platform/NullDevice.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"
#include "routing/RoadsideBomb.h"
#include "routing/RoadsideBombDialog.h"
#include "scene/objects/GameObject.h"

#include <QCheckBox>
#include <QSlider>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Each test owns a null device, a plain widget as the dialog's owner, and whatever bombs it
// creates; TearDown deletes the bombs a test leaves behind.
class RoadsideBombDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        m_owner.resize(400, 300);
        m_hOwner = platform::HandleFromWidget(&m_owner);
    }
    void TearDown() override
    {
        CRoadsideBombDialog::Close();
        // The high-resolution switch is static, not per bomb, and the first test turns it on
        // through its check box, so it is put back here before the next test runs.
        CRoadsideBomb::SetShowInHighRes(false);
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
    }
    CRoadsideBomb* Bomb(float size, float age)
    {
        const D3DXVECTOR2 at(10, 10);
        return new CRoadsideBomb(&at, size, age);
    }
    static void MoveTo(QSlider* slider, int position)
    {
        // The explicit SliderMove action emits actionTriggered even when the slider already stands
        // at this position, where setSliderPosition alone would do nothing.
        slider->setSliderPosition(position);
        slider->triggerAction(QAbstractSlider::SliderMove);
    }
    nulltest::NullDevice m_device;
    QWidget m_owner;
    HWND m_hOwner = nullptr;
};

TEST_F(RoadsideBombDialogTest, trackbarsShowTheFactorsFromTheTopAndSetThemAtOnce)
{
    CRoadsideBomb* bomb = Bomb(0.25f, 0.6f);
    bomb->ShowPropertiesDialog(m_hOwner);
    ASSERT_NE(nullptr, CRoadsideBombDialog::GetDialog());
    EXPECT_EQ("Bomb Properties", CRoadsideBombDialog::GetDialog()->windowTitle());
    // Positions count down from the top as (1 - factor) * 1000, so size 0.25 gives 750 and age 0.6
    // gives 400.
    EXPECT_EQ(750, CRoadsideBombDialog::GetSize()->value());
    EXPECT_EQ(400, CRoadsideBombDialog::GetAge()->value());
    EXPECT_EQ(0, CRoadsideBombDialog::GetSize()->minimum());
    EXPECT_EQ(1000, CRoadsideBombDialog::GetSize()->maximum());

    MoveTo(CRoadsideBombDialog::GetSize(), 0);
    EXPECT_FLOAT_EQ(1.0f, bomb->GetSizeFactor()) << "the top is the largest";
    EXPECT_FLOAT_EQ(3.0f, bomb->GetRadius());
    // The bottom of the trackbar, position 1000, is factor 0, at which the opacity is 0.8.
    MoveTo(CRoadsideBombDialog::GetAge(), 1000);
    EXPECT_FLOAT_EQ(0.0f, bomb->GetAgeFactor());
    EXPECT_FLOAT_EQ(0.8f, bomb->GetOpacity());

    CRoadsideBombDialog::GetIgnoreThreat()->setChecked(true);
    EXPECT_TRUE(bomb->GetFlags() & CRoadsideBomb::kFlagIgnoreThreat);
    CRoadsideBombDialog::GetIgnoreThreat()->setChecked(false);
    EXPECT_FALSE(bomb->GetFlags() & CRoadsideBomb::kFlagIgnoreThreat);
    CRoadsideBombDialog::GetShowInHighRes()->setChecked(true);
    EXPECT_TRUE(CRoadsideBomb::GetShowInHighRes());
}

TEST_F(RoadsideBombDialogTest, oneDialogAtATimeAndADeletedBombClosesIt)
{
    // Opposite factors tell the bombs apart on the trackbars: size 0 would stand at 1000, while
    // size 1 stands at 0.
    CRoadsideBomb* first = Bomb(0.0f, 0.0f);
    CRoadsideBomb* second = Bomb(1.0f, 1.0f);
    first->ShowPropertiesDialog(m_hOwner);
    QWidget* dialog = CRoadsideBombDialog::GetDialog();
    first->ShowPropertiesDialog(m_hOwner);
    EXPECT_EQ(dialog, CRoadsideBombDialog::GetDialog()) << "already showing this bomb";
    second->ShowPropertiesDialog(m_hOwner);
    EXPECT_EQ(second, CRoadsideBombDialog::GetBomb());
    EXPECT_EQ(0, CRoadsideBombDialog::GetSize()->value());
    // The dialog shows the second bomb by now, so only the deletion of that one may close it.
    delete first;
    EXPECT_EQ(second, CRoadsideBombDialog::GetBomb()) << "another bomb's deletion leaves it";
    delete second;
    EXPECT_EQ(nullptr, CRoadsideBombDialog::GetDialog());
    EXPECT_EQ(nullptr, CRoadsideBombDialog::GetBomb());
}

} // namespace
