// The "Create new cloud" dialog on the offscreen platform: what it shows,
// how it reads typed values back (clamped), the wind's direction in
// degrees, and what creating does: the cloud selected, the opener told.
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "environment/Cloud.h"
#include "environment/CloudDialog.h"
#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Drives the cloud dialog as a user would: Open shows it, Type fills fields, Press clicks a button
// and lets Qt finish, and the tests then look at the clouds, the recorded messages and the message
// boxes. Controls are found by number in whichever dialog is open at that moment. The values of a
// dialog that made a cloud come back at the next opening, so several tests open it twice to see
// what was kept. Recorded messages are cleared before and after each test so that none counts for
// another.
class CloudDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        CMessageService::SetRecording(true);
        CMessageService::ClearRecorded();
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
    }
    void TearDown() override
    {
        // The dialog is closed and its pending events are run before the game objects go, so
        // nothing of it is still open when the clouds are deleted.
        CCloud::CloseCreateDialog();
        QApplication::processEvents();
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CMessageService::SetRecording(false);
        CMessageService::ClearRecorded();
    }
    void Open(D3DXVECTOR3 at = {30, 40, 0})
    {
        CCloud::ShowCreateDialog(kOpener, &at);
        // The assertion returns from Open only, not from the calling test.
        ASSERT_NE(nullptr, CCloudDialog::GetWidget());
    }
    static QLineEdit* Field(int control)
    {
        // Each control carries its number, written in decimal, as its Qt object name. The lookup
        // is repeated on each call because a reopened dialog has new widgets.
        return CCloudDialog::GetWidget()->findChild<QLineEdit*>(QString::number(control));
    }
    static std::string Shown(int control) { return Field(control)->text().toStdString(); }
    static void Type(int control, const char* text) { Field(control)->setText(text); }
    static void Press(int control)
    {
        CCloudDialog::GetWidget()->findChild<QPushButton*>(QString::number(control))->click();
        QApplication::processEvents();
        // processEvents leaves deferred deletions waiting when no event loop runs, so they are
        // sent by hand. Otherwise a widget closed with deleteLater would outlive the click.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget m_opener;
    // Made from m_opener, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    const HWND kOpener = platform::HandleFromWidget(&m_opener);
    nulltest::NullDevice m_device;
};

TEST_F(CloudDialogTest, theWindDirectionInDegreesRunsClockwiseFromTowardMinusY)
{
    const struct {
        float degrees;
        D3DXVECTOR3 toward;
    } cases[] = {{0, {0, -1, 0}}, {90, {-1, 0, 0}}, {180, {0, 1, 0}}, {270, {1, 0, 0}}};
    // The wind is speed x (-sin, -cos) of the angle: 90 degrees at speed 2 gives (-2, 0). The way
    // back is compared as a whole number, so 90 returning as 89, or 270 as -90, would fail.
    for (const auto& c : cases) {
        const D3DXVECTOR3 wind = CCloudDialog::WindFromDegrees(c.degrees, 2.0f);
        EXPECT_NEAR(2 * c.toward.x, wind.x, 1e-5f) << c.degrees;
        EXPECT_NEAR(2 * c.toward.y, wind.y, 1e-5f) << c.degrees;
        EXPECT_EQ(int(c.degrees), CCloudDialog::WindDegrees(wind));
    }
}

TEST_F(CloudDialogTest, aPlumeWithWindNinetyBlowsTowardMinusXAndTheDialogShowsNinetyAgain)
{
    Open();
    // The defaults are read before anything is typed.
    EXPECT_EQ("270", Shown(CCloudDialog::kWindDirection)) << "the default wind blows toward +x";
    EXPECT_EQ("0.5", Shown(CCloudDialog::kPuffPeriod));
    EXPECT_EQ("30", Shown(CCloudDialog::kCloudRadius));
    EXPECT_EQ("100", Shown(CCloudDialog::kCloudPuffs));
    Type(CCloudDialog::kWindDirection, "90");
    Type(CCloudDialog::kWindVelocity, "3");
    Press(CCloudDialog::kCreatePlume);
    EXPECT_EQ(nullptr, CCloudDialog::GetWidget()) << "creating closes the dialog";
    CCloud* plume = CCloud::GetFirst();
    ASSERT_NE(nullptr, plume);
    EXPECT_EQ(CCloud::kPlume, plume->GetKind());
    const D3DXVECTOR3& wind = plume->GetDescription().WindVelocity;
    EXPECT_NEAR(-3.0f, wind.x, 1e-4f);
    EXPECT_NEAR(0.0f, wind.y, 1e-4f);
    EXPECT_EQ(plume, CGameObject::GetSelected());
    bool told = false;
    // Creating may post other messages too, so the list is searched for the one that reaches the
    // opener and carries the new plume's pointer in lParam.
    for (const AppMessage& m : CMessageService::GetRecorded())
        told = told || (m.hWnd == kOpener && m.uMsg == WM_APP_PLUME_CREATED &&
                        m.lParam == reinterpret_cast<LPARAM>(plume));
    EXPECT_TRUE(told);
    // The second opening shows what was typed, not the defaults: the wind kept as (-3, 0) reads as
    // 90 degrees at speed 3.
    Open();
    EXPECT_EQ("90", Shown(CCloudDialog::kWindDirection));
    EXPECT_EQ("3", Shown(CCloudDialog::kWindVelocity));
}

TEST_F(CloudDialogTest, valuesAreClampedWhenReadBackAndKeptForTheNextOpening)
{
    Open();
    // Each row gives a typed text and what the next opening must show. Most rows fall below a
    // lowest value, such as 0.01 for the weights and 0.1 for the puff period. The opacity 1.5
    // meets an upper limit, and the spin -7 and the last two rows must pass unchanged.
    const struct {
        int control;
        const char* typed;
        const char* shownAgain;
    } cases[] = {
        {CCloudDialog::kCloudRadius, "0.2", "1"},        {CCloudDialog::kCloudAltitude, "-5", "0"},
        {CCloudDialog::kPuffPeriod, "0", "0.1"},          {CCloudDialog::kPuffLifetime, "0.5", "1"},
        {CCloudDialog::kWindVelocity, "-2", "0"},         {CCloudDialog::kPlumeOpacityInitial, "1.5", "1"},
        {CCloudDialog::kPlumeOpacityFinal, "-1", "0"},    {CCloudDialog::kPlumeOpacityWeight, "0", "0.01"},
        {CCloudDialog::kPlumeRadiusInitial, "0", "0.1"},  {CCloudDialog::kPlumeSpinInitial, "-7", "-7"},
        {CCloudDialog::kPlumeRiseWeight, "0.001", "0.01"}, {CCloudDialog::kCloudPuffs, "12", "12"},
        {CCloudDialog::kMaxRandomVelocity, "2.5", "2.5"},
    };
    for (const auto& c : cases)
        Type(c.control, c.typed);
    CCloudDialog::GetWidget()->findChild<QCheckBox*>(QString::number(CCloudDialog::kBlackPlume))->setChecked(true);
    // The static cloud's button reads the plume fields as well, since their clamped values are
    // expected back below.
    Press(CCloudDialog::kCreateStaticCloud);
    CCloud* cloud = CCloud::GetFirst();
    ASSERT_NE(nullptr, cloud);
    EXPECT_EQ(CCloud::kStaticCloud, cloud->GetKind());
    EXPECT_EQ(12, cloud->GetVoxelCount());
    Open();
    for (const auto& c : cases)
        EXPECT_EQ(c.shownAgain, Shown(c.control)) << c.control;
    EXPECT_TRUE(
        CCloudDialog::GetWidget()->findChild<QCheckBox*>(QString::number(CCloudDialog::kBlackPlume))->isChecked());
}

TEST_F(CloudDialogTest, openingWhileOpenDoesNothingAndCancelClosesWithoutACloud)
{
    Open({1, 2, 0});
    QWidget* first = CCloudDialog::GetWidget();
    const D3DXVECTOR3 elsewhere(500, 500, 0);
    // A second call while the dialog is open must change neither the widget nor the point. The
    // plume made afterwards still stands at (1, 2), not at (500, 500).
    CCloud::ShowCreateDialog(kOpener, &elsewhere);
    EXPECT_EQ(first, CCloudDialog::GetWidget());
    Press(CCloudDialog::kCreatePlume);
    ASSERT_NE(nullptr, CCloud::GetFirst());
    const D3DXMATRIX* w = CCloud::GetFirst()->GetWorldMatrix();
    EXPECT_EQ(1.0f, w->_41) << "the point the dialog was opened for";
    EXPECT_EQ(2.0f, w->_42);
    Open();
    Press(CCloudDialog::kCancel);
    EXPECT_EQ(nullptr, CCloudDialog::GetWidget());
    // The one cloud is the plume made before; cancelling has added none.
    EXPECT_EQ(1, CCloud::GetCount());
}

// Every number field of the dialog is read whole and held to what a cloud
// can be made of. Text that is no number, and a value past the field's
// reach, is refused: a box names the field and its text, the dialog stays
// open and nothing is made or kept. Below its lowest a field is brought up
// to it, as the dialog always has; an opacity above 1 is brought to 1; a
// box says so, naming the field and its text, and the cloud is made.
TEST_F(CloudDialogTest, everyNumberFieldIsReadWholeAndHeldToWhatACloudCanBe)
{
    using D = CCloudDialog;
    // How a field takes -3 and 1e9: signed ones take -3; a count refuses
    // both; a fraction holds 1e9 to 1.
    enum Kind { kAtLeast, kSigned, kFraction, kCount };
    // The name must be the exact wording with which the message box begins, for it is compared
    // from the first character. Opacity weight is no fraction: it has a lowest value but may
    // exceed 1.
    const struct {
        int control;
        const char* name;
        Kind kind;
    } fields[] = {
        {D::kCloudRadius, "Cloud radius", kAtLeast},
        {D::kCloudAltitude, "AGL altitude", kAtLeast},
        {D::kCloudPuffs, "Cloud puffs", kCount},
        {D::kPuffPeriod, "Puff period", kAtLeast},
        {D::kPuffLifetime, "Puff lifetime", kAtLeast},
        {D::kMaxRandomVelocity, "Max random velocity", kSigned},
        {D::kWindDirection, "Wind direction", kSigned},
        {D::kWindVelocity, "Wind velocity", kAtLeast},
        {D::kPlumeOpacityInitial, "Opacity: Initial", kFraction},
        {D::kPlumeOpacityFinal, "Opacity: Final", kFraction},
        {D::kPlumeOpacityWeight, "Opacity: Weight", kAtLeast},
        {D::kPlumeRadiusInitial, "Radius: Initial", kAtLeast},
        {D::kPlumeRadiusFinal, "Radius: Final", kAtLeast},
        {D::kPlumeRadiusWeight, "Radius: Weight", kAtLeast},
        {D::kPlumeSpinInitial, "Spin: Initial", kSigned},
        {D::kPlumeSpinFinal, "Spin: Final", kSigned},
        {D::kPlumeSpinWeight, "Spin: Weight", kAtLeast},
        {D::kPlumeRiseInitial, "Rise: Initial", kSigned},
        {D::kPlumeRiseFinal, "Rise: Final", kSigned},
        {D::kPlumeRiseWeight, "Rise: Weight", kAtLeast},
    };
    // These lambdas capture nothing, which lets them convert to the plain function pointers held
    // in the table below.
    const auto never = [](Kind) { return false; };
    const auto always = [](Kind) { return true; };
    const auto fraction = [](Kind k) { return k == kFraction; };
    // For each kind of field a text is refused, held or simply taken, and no row refuses and holds
    // the same kind. So 2.5 is refused as a count, brought to 1 as an opacity and taken as it
    // stands elsewhere. C's own number parsing would accept hexadecimal, nan and inf, so those
    // have rows of their own. 1e39 is more than a float can hold, yet an opacity still takes it as
    // 1.
    const struct {
        const char* text;
        bool (*refused)(Kind);
        bool (*held)(Kind);
    } texts[] = {
        {"12abc", always, never},
        {"0x10", always, never},
        {"nan", always, never},
        {"inf", always, never},
        {"", always, never},
        {"-3", [](Kind k) { return k == kCount; }, [](Kind k) { return k == kAtLeast || k == kFraction; }},
        {"1e9", [](Kind k) { return k != kFraction; }, fraction},
        {"100000000", [](Kind k) { return k != kFraction; }, fraction},
        {"1e39", [](Kind k) { return k != kFraction; }, fraction},
        {"2.5", [](Kind k) { return k == kCount; }, fraction},
        {"3", never, fraction},
    };
    platform::MessageBoxService::SetScripted(true);
    for (const auto& f : fields) {
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(f.name) + " \"" + t.text + "\"");
            Open();
            // Read afresh each round, because an accepted count is kept: once 3 has been taken as
            // the number of puffs, later rounds open with 3.
            const std::string keptPuffs = Shown(D::kCloudPuffs);
            Type(f.control, t.text);
            // Only the boxes raised by the next press may count.
            platform::MessageBoxService::ClearHistory();
            Press(D::kCreateStaticCloud);
            const std::vector<platform::MessageBoxRecord> boxes = platform::MessageBoxService::History();
            if (t.refused(f.kind)) {
                // A first refusal missed would make a cloud of every later row.
                ASSERT_EQ(0, CCloud::GetCount());
                ASSERT_EQ(1u, boxes.size());
                // Position 0 means that the message starts with the field and its quoted text, as
                // in: Cloud puffs: "2.5".
                EXPECT_EQ(0u, boxes[0].text.find(std::string(f.name) + ": \"" + t.text + "\" ")) << boxes[0].text;
                EXPECT_EQ("Create new cloud", boxes[0].caption);
                EXPECT_NE(nullptr, CCloudDialog::GetWidget()) << "the dialog stays for the text to be put right";
                Press(D::kCancel);
                Open();
                EXPECT_EQ(keptPuffs, Shown(D::kCloudPuffs)) << "nothing of the refused reading is kept";
                // A dialog left open would make the next round's Open do nothing, and the refused
                // text would still stand in its field.
                Press(D::kCancel);
            } else {
                // A held value brings exactly one box, a value taken as it stands brings none.
                ASSERT_EQ(t.held(f.kind) ? 1u : 0u, boxes.size());
                if (t.held(f.kind)) {
                    EXPECT_EQ(0u, boxes[0].text.find(std::string(f.name) + ": \"" + t.text + "\" ")) << boxes[0].text;
                    EXPECT_NE(std::string::npos, boxes[0].text.find(" is taken.")) << boxes[0].text;
                }
                ASSERT_EQ(1, CCloud::GetCount());
                // The next round counts clouds from zero again. No cancel is needed here, since
                // creating has closed the dialog.
                CCloud::DeleteAll();
            }
        }
    }
    Open();
    // The highest count still accepted; the table has already shown 100000000 refused.
    Type(D::kCloudPuffs, "10000");
    Press(D::kCreateStaticCloud);
    ASSERT_EQ(1, CCloud::GetCount());
    EXPECT_EQ(10000, CCloud::GetFirst()->GetVoxelCount()) << "the most puffs a cloud takes";
    platform::MessageBoxService::SetScripted(false);
}

} // namespace
