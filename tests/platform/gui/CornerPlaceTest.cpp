// A dialog that first opens in its parent's bottom-right corner keeps its
// title bar on the screen: over a parent at the screen's top less tall than
// the dialog it is moved down onto the screen, and nowhere else.
#include "platform/win/PlaceKeepingWindow.h"
#include "support/OnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(CornerPlaceTest, aDialogTallerThanItsParentAtTheScreensTopOpensWithItsTitleOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* parent;
        int top, height;
        bool inTheCorner;
    } cases[] = {
        {"short, at the screen's top", screen.top() + 10, 120, false},
        {"tall enough", screen.top() + 10, 400, true},
    };
    for (const auto& c : cases) {
        QWidget parent;
        parent.setGeometry(screen.left() + 100, c.top, 500, c.height);
        parent.show();
        testsupport::WaitUntilOnScreen(&parent);
        POINT place = platform::kNotPlaced;
        auto* dialog = new platform::PlaceKeepingWindow(&parent, Qt::Tool, &place);
        dialog->setMinimumSize(200, 250);
        dialog->show();
        dialog->MoveToPlace(&parent);
        testsupport::WaitUntilOnScreen(dialog);
        const QRect frame = dialog->frameGeometry();
        EXPECT_GE(frame.top(), screen.top()) << c.parent;
        EXPECT_EQ(parent.geometry().right(), frame.right()) << c.parent;
        EXPECT_EQ(c.inTheCorner, parent.geometry().bottom() == frame.bottom()) << c.parent;
        delete dialog;
    }
}

} // namespace
