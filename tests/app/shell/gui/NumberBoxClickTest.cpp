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

// Digits of a width, the letters of two classes of a figure's list.
constexpr const char* kTyped = "30rw";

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
            const std::vector<std::string> before = ControlStates(pWindow);
            const std::vector<QWidget*> windowsBefore = Shown(testsupport::ShownFramedWindows());
            const bool bTyping = TakesTyping(box);
            if (!bTyping) {
                EXPECT_FALSE(StandsOnFieldWhite(box)) << name << " takes no typing yet looks like a field";
            }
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
