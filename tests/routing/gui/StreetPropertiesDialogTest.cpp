// "Street properties" on the offscreen platform: width steps of 3 % that
// also set the next street's width, the width in metres, the texture row,
// the colour from the chooser (which becomes the next street's colour), which
// edits cost a street its photo-ops, the typed name over a change
// of street and over the street's deletion, a street click in the normal
// view, and where the dialog sits.
#include "routing/StreetFixture.h"

#include "app/services/AppMessages.h"
#include "mission/PhotoOp.h"
#include "platform/win/DialogProc.h"
#include "platform/win/Window.h"
#include "routing/StreetPropertiesDialog.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using namespace routingtest;
using D = CStreetPropertiesDialog;

// The main window is a real, shown widget here, because the dialog is placed against it and frame
// requests are sent to it. The fixture counts those requests to tell whether an edit was shown at
// once.
class StreetPropertiesDialogTest : public StreetTest {
protected:
    void SetUp() override
    {
        StreetTest::SetUp();
        m_main.resize(900, 700);
        m_main.move(40, 30);
        m_main.show();
        // The corner test compares screen coordinates, which hold only once the main window has
        // reached its place.
        testsupport::WaitUntilOnScreen(&m_main);
        CGameObject::SetMainWindow(Main());
        platform::SetDialogProc(Main(), CountFrames);
        s_nFrames = 0;
        // The colour for new streets is static and one test changes it, so it is saved here and
        // put back in TearDown.
        m_savedColor = CStreet::GetNewStreetColor();
        // Grid units of 2 m.
        OpenTerrain([](int, int) { return 0.0f; }, 2.0f);
    }
    void TearDown() override
    {
        // The dialog is closed and its pending events are run while the main window still has its
        // procedure and the streets still exist.
        D::Close();
        QApplication::processEvents();
        platform::SetDialogProc(Main(), nullptr);
        CStreet::SetNewStreetColor(m_savedColor);
        StreetTest::TearDown();
        // m_main is destroyed with the fixture after this, so the global handle must not go on
        // pointing at it.
        CGameObject::SetMainWindow(nullptr);
    }
    HWND Main() { return platform::HandleFromWidget(&m_main); }

    template <class T>
    static T* Control(int nId)
    {
        // Controls carry their numeric id as object name. The result is null when no dialog is
        // open, so callers that use it directly, such as WidthText, need an open one.
        return D::GetDialog() ? D::GetDialog()->findChild<T*>(QString::number(nId)) : nullptr;
    }
    static std::string WidthText() { return Control<QLabel>(D::kWidthTextId)->text().toStdString(); }
    // A street along x crossed by two others: five pieces, a photo-op on
    // the middle one.
    static CStreet* StreetWithAMarkedPhotoOp()
    {
        // The crossings at x = 10 and x = 30 cut the street into end, crossing, middle, crossing,
        // end, numbered 0 to 4. Index 2 is the middle piece only after the rebuild, so the
        // photo-op is placed last.
        CStreet* street = MakeStreet(0, 10, 40, 10, 2);
        MakeStreet(10, 0, 10, 20, 2);
        MakeStreet(30, 0, 30, 20, 2);
        CStreet::RebuildAll();
        const D3DXVECTOR2 angles(0, 0);
        street->CreatePhotoOp(2, 32, &angles, 50, 1);
        return street;
    }
    static bool HasPhotoOp(const CStreet* street)
    {
        for (int k = 0; k < street->GetSubMeshCount(); ++k)
            if (street->GetSubMeshes()[k].pPhotoOp)
                return true;
        return false;
    }
    // Clicks "Choose color..." and answers the chooser: a colour, or
    // Cancel for an invalid one.
    static void ChooseInTheChooser(const QColor& answer)
    {
        // The click below doesn't return while the modal chooser is open, so the answer has to be
        // queued beforehand; the zero timer then fires inside the chooser's own event loop. The
        // colour is captured by value.
        QTimer::singleShot(0, [answer] {
            auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, chooser);
            if (!answer.isValid()) {
                chooser->reject();
                return;
            }
            chooser->setCurrentColor(answer);
            chooser->accept();
        });
        Control<QPushButton>(D::kChooseColorId)->click();
    }

    // Static because the window procedure is a plain function with no fixture to refer to; SetUp
    // resets it for every test.
    static int s_nFrames;
    QWidget m_main;
    D3DCOLOR m_savedColor = 0;

private:
    static LRESULT CountFrames(HWND, UINT uMsg, WPARAM, LPARAM)
    {
        // The comparison adds 1 for a frame request and 0 for any other message.
        s_nFrames += uMsg == WM_APP_RENDER_FRAME;
        return 0;
    }
};

int StreetPropertiesDialogTest::s_nFrames = 0;

TEST_F(StreetPropertiesDialogTest, widthStepsAreThreePercentShownInMetresAndGiveTheNextStreetsWidth)
{
    CStreet* street = MakeStreet(0, 10, 40, 10, 2);
    street->ShowPropertiesDialog();
    ASSERT_NE(nullptr, D::GetDialog());
    EXPECT_EQ("Street properties", D::GetDialog()->windowTitle().toStdString());
    EXPECT_EQ("4 m", WidthText()) << "2 grid units of 2 m";
    QSpinBox* arrows = Control<QSpinBox>(D::kWidthArrowsId);
    // Steps compound: ten of them give 2 * 1.03^10, about 2.688 grid units, shown as about 5.38 m.
    for (int i = 0; i < 10; ++i)
        arrows->stepUp();
    EXPECT_NEAR(2.0f * std::pow(1.03f, 10.0f), street->GetWidth(), 1e-4f);
    EXPECT_EQ(street->GetWidth(), CStreet::GetLastWidth());
    // The count is exactly ten, so opening the dialog asked for no frame of its own.
    EXPECT_EQ(10, s_nFrames) << "each step shows itself at once";
    char expected[32];
    std::snprintf(expected, sizeof expected, "%g m", double(2 * street->GetWidth()));
    EXPECT_EQ(expected, WidthText());
    // A width of 0 asks for the last width chosen.
    CStreet* next = MakeStreet(0, 30, 40, 30, 0);
    EXPECT_EQ(street->GetWidth(), next->GetWidth()) << "a new street takes the width chosen";
    // A step down divides by 1.03, so ten undo ten up. Multiplying by 0.97 instead would end near
    // 1.98 and miss the tolerance.
    for (int i = 0; i < 10; ++i)
        arrows->stepDown();
    EXPECT_NEAR(2.0f, street->GetWidth(), 1e-5f);
    // The spin box goes back to 50 after the steps and holds no width itself, so it doesn't run
    // into an end of its range.
    EXPECT_EQ(50, arrows->value()) << "the arrows rest in the middle";
}

TEST_F(StreetPropertiesDialogTest, widthAndTextureCostThePhotoOpsAndMarksButColourKeepsThem)
{
    // The edits are functions because the controls they look up exist only once the loop has
    // opened the dialog.
    const struct {
        const char* edit;
        std::function<void()> apply;
        bool keeps;
    } cases[] = {
        {"width", [] { Control<QSpinBox>(D::kWidthArrowsId)->stepUp(); }, false},
        {"texture", [] { Control<QSpinBox>(D::kTextureArrowsId)->stepUp(); }, false},
        {"colour", [] { ChooseInTheChooser(QColor(10, 20, 30)); }, true},
    };
    for (const auto& c : cases) {
        // Every case needs a fresh street, since an edit that costs the photo-op would leave
        // nothing for the next case to lose.
        CStreet* street = StreetWithAMarkedPhotoOp();
        ASSERT_TRUE(HasPhotoOp(street)) << c.edit;
        street->ShowPropertiesDialog();
        c.apply();
        EXPECT_EQ(c.keeps, HasPhotoOp(street)) << c.edit;
        D::Close();
        CGameObject::DeleteAll();
    }
}

TEST_F(StreetPropertiesDialogTest, theChosenColourIsTheStreetsAndTheNextStreetsAndCancelChangesNothing)
{
    CStreet* street = MakeStreet(0, 10, 40, 10, 2);
    // An alpha other than 1 shows whether the chooser's opaque colour overwrites it.
    street->GetMaterial()->Diffuse.a = 0.5f;
    street->ShowPropertiesDialog();
    // 102/255 is 0.4 and 51/255 is 0.2. As a packed colour the same choice reads FF 66 33 behind
    // an opaque alpha of FF, even though this street's own alpha stays 0.5.
    ChooseInTheChooser(QColor(255, 102, 51));
    const D3DMATERIAL9& m = *street->GetMaterial();
    EXPECT_FLOAT_EQ(1.0f, m.Diffuse.r);
    EXPECT_FLOAT_EQ(0.4f, m.Diffuse.g);
    EXPECT_FLOAT_EQ(0.2f, m.Diffuse.b);
    EXPECT_FLOAT_EQ(0.5f, m.Diffuse.a) << "alpha is not the chooser's";
    EXPECT_FLOAT_EQ(0.4f, m.Ambient.g);
    EXPECT_EQ(0xFFFF6633u, CStreet::GetNewStreetColor());
    EXPECT_EQ(1, s_nFrames) << "a paused scene shows the new colour";
    CStreet* next = MakeStreet(0, 30, 40, 30, 0);
    EXPECT_FLOAT_EQ(0.4f, next->GetMaterial()->Diffuse.g);

    // An invalid colour makes the helper cancel. The frame count staying at 1 shows that a
    // cancelled choice doesn't redraw either.
    ChooseInTheChooser(QColor());
    EXPECT_EQ(1, s_nFrames);
    EXPECT_FLOAT_EQ(0.4f, street->GetMaterial()->Diffuse.g);
    EXPECT_EQ(0xFFFF6633u, CStreet::GetNewStreetColor());
}

TEST_F(StreetPropertiesDialogTest, theTypedNameSurvivesAnotherStreetButNotItsStreetsDeletion)
{
    CStreet* first = MakeStreet(0, 10, 40, 10, 2, "Old Road");
    CStreet* second = MakeStreet(0, 30, 40, 30, 2);
    first->ShowPropertiesDialog();
    EXPECT_EQ("Old Road", Control<QLineEdit>(D::kNameId)->text().toStdString());
    Control<QLineEdit>(D::kNameId)->setText("Mill Lane");
    QWidget* dialog = D::GetDialog();
    first->ShowPropertiesDialog();
    EXPECT_EQ(dialog, D::GetDialog()) << "the same street keeps its dialog";
    // Moving the dialog to another street is what stores the typed name in the first one. The
    // second street must stay nameless and not pick up the text.
    second->ShowPropertiesDialog();
    EXPECT_STREQ("Mill Lane", first->GetStreetName());
    EXPECT_EQ(second, D::GetStreet());
    EXPECT_EQ(nullptr, second->GetStreetName());
    Control<QLineEdit>(D::kNameId)->setText("Never Stored");
    // The street dies with an unsaved name in the dialog. Both the dialog's own pointer and the
    // one kept by CStreet must be null afterwards.
    delete second;
    EXPECT_EQ(nullptr, D::GetDialog());
    EXPECT_EQ(nullptr, CStreet::GetPropertiesDialog());
    // An emptied name leaves the street without one.
    first->ShowPropertiesDialog();
    // An empty field is stored as no name at all, a null pointer and not an empty string.
    Control<QLineEdit>(D::kNameId)->clear();
    D::Close();
    EXPECT_EQ(nullptr, first->GetStreetName());
}

TEST_F(StreetPropertiesDialogTest, aLeftClickOnAStreetOpensItsDialogOnlyInTheNormalView)
{
    CStreet* street = MakeStreet(0, 10, 40, 10, 2);
    // Mode 1 comes first on purpose: a dialog opened in mode 0 would still be open in the next
    // round and spoil the check that none appears.
    for (int mode : {1, 0}) {
        CCamera::DeleteAll();
        CameraAbove(20, 10, 50, mode)->BeginRender();
        street->OnClick(1);
        EXPECT_EQ(mode == 0, D::GetDialog() != nullptr) << "view mode " << mode;
    }
}

TEST_F(StreetPropertiesDialogTest, theDialogFirstSitsInTheMainWindowsCornerLaterWhereItWasClosed)
{
    // The remembered place outlives a dialog and thus a test, so one closed earlier would
    // otherwise decide where this one opens.
    D::ForgetPlace();
    CStreet* street = MakeStreet(0, 10, 40, 10, 2);
    street->ShowPropertiesDialog();
    testsupport::WaitUntilOnScreen(D::GetDialog());
    // The main window's client area in screen coordinates; the dialog's outer frame, border
    // included, has to meet its bottom right corner.
    const QRect client(m_main.mapToGlobal(QPoint(0, 0)), m_main.size());
    EXPECT_EQ(client.bottomRight(), D::GetDialog()->frameGeometry().bottomRight());
    D::GetDialog()->move(60, 70);
    // The position is read back after the move, so the test compares with where the dialog really
    // stood and not with the numbers asked for.
    const QPoint moved = D::GetDialog()->pos();
    D::GetDialog()->close();
    QApplication::processEvents();
    EXPECT_EQ(nullptr, D::GetDialog());
    // A different street is used, which shows that the place belongs to the dialog and not to the
    // street it was opened for.
    MakeStreet(0, 30, 40, 30, 2)->ShowPropertiesDialog();
    testsupport::WaitUntilOnScreen(D::GetDialog());
    EXPECT_EQ(moved, D::GetDialog()->pos());
}

} // namespace
