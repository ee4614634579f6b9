// A text typed into a number field and then thrown away goes without a word:
// in every window with a field that takes a typed number, "12abc" typed into
// it, then the window's Cancel clicked, Escape typed, or its close box: the
// window closes at once, no box tells of the text, and the field's value
// never took it. (A click on Cancel used to read the text first: the box
// that refused it swallowed the click, and Cancel needed a second one.)
#include "OpenedDialogTest.h"

#include "app/shell/gui/NumberBoxes.h"
#include "app/shell/gui/TypedNumberHolders.h"
#include "platform/win/DialogKeys.h"
#include "platform/win/MessageBox.h"
#include "support/DialogJudges.h"
#include "support/UserClick.h"

#include <QAbstractSpinBox>
#include <QPushButton>
#include <QSpinBox>

#include <ostream>
#include <string>
#include <vector>

namespace canceldiscards {

using namespace dialogopening;
using namespace numberboxes;

namespace {

constexpr const char* kRefused = "12abc";

enum class Discard { kCancelClick, kEscape, kCloseBox };

struct DiscardCase {
    // As in the table of openers.
    std::string opener;
    Discard discard;
};

void PrintTo(const DiscardCase& row, std::ostream* out) { *out << row.opener; }

// The first that takes typing; one greyed until a choice of its window is
// made (the lighting's colours, under a monochrome scheme) enabled as that
// choice would.
QWidget* FirstTypedNumberField(QWidget* pWindow)
{
    for (QWidget* box : NumberBoxesOf(pWindow)) {
        if (!TakesTyping(box))
            continue;
        ShowPageOf(box);
        box->setEnabled(true);
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

QPushButton* CancelOf(QWidget* pWindow)
{
    for (QPushButton* button : testsupport::OwnWidgets<QPushButton>(pWindow))
        if (platform::IsCancelButton(button) && button->isVisible() && button->isEnabled())
            return button;
    return nullptr;
}

void TypeRefusedText(QWidget* pField)
{
    ClickOnText(pField);
    TypeKey(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    for (const char c : std::string(kRefused))
        TypeKey(QApplication::focusWidget(), QChar(c).toUpper().unicode(), Qt::NoModifier, QString(QChar(c)));
}

std::vector<std::string> BoxesTellingOfTheText()
{
    std::vector<std::string> told;
    for (const platform::MessageBoxRecord& box : platform::MessageBoxService::History())
        if (box.text.find(kRefused) != std::string::npos)
            told.push_back(box.text);
    return told;
}

} // namespace

using CancelDiscardsTypingTest = OpenedDialogTest<DiscardCase>;

TEST_P(CancelDiscardsTypingTest, aRefusedTextThrownAwayClosesTheWindowAtOnceWithoutAWord)
{
    platform::MessageBoxService::SetScripted(true);
    CheckOpenedWindow([&](QWidget* pWindow) {
        pWindow->activateWindow();
        QApplication::processEvents();
        QWidget* field = FirstTypedNumberField(pWindow);
        ASSERT_NE(nullptr, field) << "no field takes a typed number";
        int nChanges = 0;
        if (auto* spin = qobject_cast<QSpinBox*>(field))
            QObject::connect(spin, &QSpinBox::valueChanged, [&nChanges] { ++nChanges; });
        TypeRefusedText(field);
        platform::MessageBoxService::ClearHistory();
        const QPointer<QWidget> window(pWindow);
        switch (GetParam().discard) {
        case Discard::kCancelClick: {
            QPushButton* cancel = CancelOf(pWindow);
            ASSERT_NE(nullptr, cancel) << "no Cancel";
            testsupport::ClickAsUser(cancel);
            break;
        }
        case Discard::kEscape: TypeKey(QApplication::focusWidget(), Qt::Key_Escape); break;
        case Discard::kCloseBox: pWindow->close(); break;
        }
        DispatchPosted();
        QApplication::processEvents();
        EXPECT_EQ(std::vector<std::string>{}, BoxesTellingOfTheText());
        EXPECT_TRUE(!window || !window->isVisible()) << "the window stayed open";
        EXPECT_EQ(0, nChanges) << NameOf(field) << " took the text";
    });
}

std::string RowName(const testing::TestParamInfo<DiscardCase>& info)
{
    const char* const kDiscards[] = {"CancelClick", "Escape", "CloseBox"};
    return info.param.opener + "_" + kDiscards[int(info.param.discard)];
}

std::vector<DiscardCase> Rows()
{
    std::vector<DiscardCase> rows;
    for (const TypedNumberHolder& holder : TypedNumberHolders()) {
        if (holder.bCancel)
            rows.push_back({holder.opener, Discard::kCancelClick});
        rows.push_back({holder.opener, Discard::kEscape});
        rows.push_back({holder.opener, Discard::kCloseBox});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(WindowsWithTypedNumbers, CancelDiscardsTypingTest, testing::ValuesIn(Rows()), RowName);

} // namespace canceldiscards
