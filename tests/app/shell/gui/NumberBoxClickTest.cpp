// Every control that shows a number, in every window the program opens: a
// click on its text (or on the strip beside arrows that stand alone), then
// digits and letters typed. A box that takes typing shows the keys typed. One
// that takes none looks so, standing on its window's ground rather than on a
// field's white, and the keys reach no other control: nothing its window
// holds changes (no name retyped, no class chosen from a list), and no window
// opens or closes.
#include "OpenedDialogTest.h"

#include "app/shell/gui/NumberBoxes.h"
#include "app/shell/gui/TypedNumberHolders.h"
#include "support/DialogFit.h"
#include "support/DialogJudges.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace numberboxclick {

using namespace dialogopening;
using namespace numberboxes;

namespace {

// A figure's class chosen by its first letter (a list searches by the
// letters typed in quick succession, so the letter comes first), digits of
// a width.
constexpr const char* kTyped = "r30w";

void TypeIntoFocus(QWidget* pWindow, const QString& text)
{
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        TypeKey(focus ? focus : pWindow, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    }
}

// The ground just inside the box's frame, at its top left, where no digit
// is drawn.
bool StandsOnFieldWhite(QWidget* pBox)
{
    const QImage picture = pBox->grab().toImage();
    const QColor ground = picture.pixelColor(4, 4);
    const QColor white = QApplication::palette().color(QPalette::Active, QPalette::Base);
    return std::abs(ground.red() - white.red()) + std::abs(ground.green() - white.green()) +
               std::abs(ground.blue() - white.blue()) <
           24;
}

// A control beside the box that takes the keys typed into it (a list to
// choose from, a field, a number), where the keyboard may be when the user
// turns to the box: the first shown on the box's page.
QWidget* KeyboardTakerBeside(QWidget* pWindow, QWidget* pBox)
{
    for (QWidget* w : testsupport::OwnWidgets<QWidget>(pWindow)) {
        const bool bTakesKeys = qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                                ((qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) && TakesTyping(w));
        if (bTakesKeys && w != pBox && !pBox->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::ClickFocus))
            return w;
    }
    return nullptr;
}

std::vector<QWidget*> Shown(const std::vector<QWidget*>& windows)
{
    std::vector<QWidget*> shown = windows;
    std::sort(shown.begin(), shown.end());
    return shown;
}

} // namespace

using NumberBoxClickTest = OpenedDialogTest<WindowCase>;

TEST_P(NumberBoxClickTest, aClickOnANumberThenKeysTypesIntoItOrChangesNothingAnywhere)
{
    CheckOpenedWindow([&](QWidget* pWindow) {
        pWindow->activateWindow();
        QApplication::processEvents();
        const QPointer<QWidget> window(pWindow);
        const std::vector<QWidget*> boxes = NumberBoxesOf(pWindow);
        // The windows whose typing is thrown away by Cancel, Escape and the
        // close box are all those that take it.
        EXPECT_EQ(HoldsTypedNumbers(GetParam().opener), std::any_of(boxes.begin(), boxes.end(), TakesTyping))
            << "the list of windows with a typed number field";
        for (QWidget* box : boxes) {
            ASSERT_TRUE(window) << "the window closed";
            ShowPageOf(box);
            // A greyed box takes no click at all.
            if (!box->isEnabled() || !box->isVisible())
                continue;
            const std::string name = NameOf(box);
            const bool bTyping = TakesTyping(box);
            if (!bTyping) {
                EXPECT_FALSE(StandsOnFieldWhite(box)) << name << " takes no typing yet looks like a field";
                // The keyboard where the user last clicked.
                if (QWidget* taker = KeyboardTakerBeside(pWindow, box))
                    taker->setFocus(Qt::MouseFocusReason);
                QApplication::processEvents();
            }
            const std::vector<std::string> before = ControlStates(pWindow);
            const std::vector<QWidget*> windowsBefore = Shown(testsupport::ShownFramedWindows());
            ClickOnText(box);
            TypeIntoFocus(pWindow, QString::fromLatin1(kTyped));
            DispatchPosted();
            ASSERT_TRUE(window && window->isVisible()) << "keys typed after a click on " << name;
            if (bTyping) {
                QLineEdit* text = qobject_cast<QLineEdit*>(box) ? qobject_cast<QLineEdit*>(box)
                                                                 : box->findChild<QLineEdit*>();
                QString shown = text->text();
                EXPECT_TRUE(shown.contains(QString::fromLatin1(kTyped))) << name << " shows " << shown.toStdString();
                // Its text back as it was, so that leaving it changes nothing.
                TypeKey(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                TypeIntoFocus(pWindow, shown.remove(QString::fromLatin1(kTyped)));
                continue;
            }
            EXPECT_EQ(before, ControlStates(pWindow)) << "keys typed after a click on " << name;
            EXPECT_EQ(windowsBefore, Shown(testsupport::ShownFramedWindows()))
                << "keys typed after a click on " << name;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(WindowsOfCommands, NumberBoxClickTest, testing::ValuesIn(WindowsOf({&DialogsOfCommands()})),
                         WindowRowName);
INSTANTIATE_TEST_SUITE_P(WindowsOfObjectsAndDialogs, NumberBoxClickTest,
                         testing::ValuesIn(WindowsOf({&DialogsOfSceneObjects(), &DialogsOfDialogs()})),
                         WindowRowName);

} // namespace numberboxclick
