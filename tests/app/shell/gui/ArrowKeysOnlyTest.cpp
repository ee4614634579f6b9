// A spin box that takes no typing (its number is stepped by its arrows, or
// it stands for a value shown elsewhere) has no text to focus: an
// arrows-only box shows no text and Tab never brings the keyboard to it, and
// keys typed into any such box, however the keyboard got there (digits, a
// comma, a letter, Tab), change nothing. Every such box of every window the
// program opens, each window with the number of them it holds, so that a box
// that starts taking typing, or one that is added, shows here.
#include "OpenedDialogTest.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace arrowkeysonly {

using namespace dialogopening;

namespace {

struct StepOnlyCase {
    // As in the table of openers.
    std::string opener;
    // Its spin boxes that take no typing, on every page.
    int nBoxes;
};

void PrintTo(const StepOnlyCase& row, std::ostream* out) { *out << row.opener; }

QLineEdit* TextOf(QAbstractSpinBox* pBox) { return pBox->findChild<QLineEdit*>(); }

bool TakesNoTyping(QAbstractSpinBox* pBox)
{
    QLineEdit* text = TextOf(pBox);
    return !text || text->isReadOnly() || text->isHidden() || pBox->focusPolicy() == Qt::NoFocus;
}

std::vector<QSpinBox*> StepOnlyBoxesOf(QWidget* pWindow)
{
    std::vector<QSpinBox*> boxes;
    for (QSpinBox* box : pWindow->findChildren<QSpinBox*>())
        if (box->window() == pWindow && TakesNoTyping(box))
            boxes.push_back(box);
    return boxes;
}

std::string NameOf(const QWidget* pBox)
{
    return std::string(pBox->metaObject()->className()) + " \"" + pBox->objectName().toStdString() + "\"";
}

} // namespace

// Where the keyboard goes as Tab is typed again and again from the first
// control of the page, until it comes back or stays.
std::vector<QWidget*> TabStops(QWidget* pPage)
{
    std::vector<QWidget*> stops;
    QWidget* first = pPage->nextInFocusChain();
    first->setFocus(Qt::TabFocusReason);
    for (QWidget* focus = QApplication::focusWidget(); focus && stops.size() < 200;) {
        stops.push_back(focus);
        TypeKey(focus, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (!next || next == focus || next == stops.front())
            break;
        focus = next;
    }
    return stops;
}

// Typed as a user types a number and moves on, then a letter.
void TypeNumberAndMoveOn(QWidget* pBox)
{
    for (const auto& [key, typed] :
         {std::pair{Qt::Key_1, "1"}, {Qt::Key_Comma, ","}, {Qt::Key_5, "5"}, {Qt::Key_B, "b"}, {Qt::Key_Tab, "\t"}}) {
        QWidget* focus = QApplication::focusWidget();
        TypeKey(focus ? focus : pBox, key, Qt::NoModifier, QString::fromLatin1(typed));
    }
}

using ArrowKeysOnlyTest = OpenedDialogTest<StepOnlyCase>;

TEST_P(ArrowKeysOnlyTest, aSpinBoxThatTakesNoTypingHasNoTextToFocusAndTypingChangesNothing)
{
    CheckOpenedWindow([&](QWidget* pWindow) {
        pWindow->activateWindow();
        QApplication::processEvents();
        const std::vector<QSpinBox*> boxes = StepOnlyBoxesOf(pWindow);
        EXPECT_EQ(GetParam().nBoxes, int(boxes.size()));
        for (QSpinBox* box : boxes) {
            ShowPageOf(box);
            const bool bArrowsOnly = !TextOf(box) || TextOf(box)->isHidden() || box->focusPolicy() == Qt::NoFocus;
            if (bArrowsOnly) {
                for (QWidget* stop : TabStops(pWindow))
                    ASSERT_FALSE(stop == box || box->isAncestorOf(stop)) << "Tab reached " << NameOf(box);
            }
            // A box that is greyed or on a hidden row takes no keys at all.
            if (!box->isEnabled() || !box->isVisible())
                continue;
            // The keyboard in the box, however it got there.
            box->setFocus(Qt::MouseFocusReason);
            int nChanges = 0;
            const int before = box->value();
            const QMetaObject::Connection counting =
                QObject::connect(box, &QSpinBox::valueChanged, [&] { ++nChanges; });
            TypeNumberAndMoveOn(box);
            QObject::disconnect(counting);
            EXPECT_EQ(0, nChanges) << "keys typed into " << NameOf(box) << " changed it";
            EXPECT_EQ(before, box->value()) << NameOf(box);
            if (bArrowsOnly) {
                EXPECT_TRUE(TextOf(box)->isHidden()) << NameOf(box) << " shows a text";
                continue;
            }
            // A number shown beside the arrows is stepped from the keyboard
            // by the arrow keys, as by the arrows themselves; one at its
            // limit steps only the other way.
            box->setFocus(Qt::MouseFocusReason);
            const QString shownBefore = TextOf(box)->text();
            for (const int arrow : {Qt::Key_Up, Qt::Key_Down})
                if (TextOf(box)->text() == shownBefore)
                    TypeKey(QApplication::focusWidget() ? QApplication::focusWidget() : box, arrow);
            EXPECT_NE(shownBefore, TextOf(box)->text()) << "the arrow keys did not step " << NameOf(box);
        }
    });
}

std::string RowName(const testing::TestParamInfo<StepOnlyCase>& info) { return info.param.opener; }

// The windows that hold such boxes, with their number: Max players of
// Networking; the tree's four values; the street's width arrows; the
// gearbox's count of forward gears; the six faces of a figure's bounding
// box; the script window's minutes and seconds; the building's sizes and
// angles. Every other window holds none.
std::vector<StepOnlyCase> RowsOf(const std::vector<const std::vector<DialogCase>*>& tables)
{
    const std::map<std::string, int> kHolders = {
        {"Networking", 1},      {"TreeProperties", 4}, {"StreetProperties", 1},    {"DrivingDynamics", 1},
        {"AnimatedMeshProperties", 6}, {"ScriptWindow", 2}, {"BuildingProperties", 14},
    };
    std::vector<StepOnlyCase> rows;
    for (const auto* table : tables)
        for (const DialogCase& dialog : *table) {
            const auto holder = kHolders.find(dialog.name);
            rows.push_back({dialog.name, holder == kHolders.end() ? 0 : holder->second});
        }
    return rows;
}

// In two halves that run side by side, as the openers' table splits them.
INSTANTIATE_TEST_SUITE_P(WindowsOfCommands, ArrowKeysOnlyTest, testing::ValuesIn(RowsOf({&DialogsOfCommands()})),
                         RowName);
INSTANTIATE_TEST_SUITE_P(WindowsOfObjectsAndDialogs, ArrowKeysOnlyTest,
                         testing::ValuesIn(RowsOf({&DialogsOfSceneObjects(), &DialogsOfDialogs()})), RowName);

} // namespace arrowkeysonly
