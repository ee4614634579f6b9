// The platform's scroll bar tells its owner the requests a user's hand
// makes, and never a thumb track that no thumb position follows: the wheel,
// the arrows and the trough are moves with their end at once, and a drag
// ends when the thumb is let go or can no longer be (the bar hidden or
// disabled, its window blocked by a modal one).
#include "platform/win/ScrollBar.h"
#include "support/ScrollBarHand.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::ClickPart;
using testsupport::GrabAndDragThumb;
using testsupport::ReleaseThumb;
using testsupport::WheelNotch;

// The requests told, one letter each: l/L line up/down, p/P page up/down,
// t thumb track, T thumb position, h/H top/bottom, e end.
std::string Letters(const std::vector<int>& requests)
{
    std::string letters;
    for (int request : requests)
        letters += "lLpPTthHe"[request];
    return letters;
}

class ScrollBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_window.resize(200, 300);
        m_bar = new platform::ScrollBar(Qt::Vertical, &m_window);
        m_bar->setGeometry(180, 0, 20, 300);
        m_bar->setRange(0, 1000);
        m_bar->setPageStep(100);
        m_bar->setValue(500);
        m_bar->SetNotify([this](int request, int) { m_told.push_back(request); });
        m_window.show();
        QApplication::processEvents();
    }
    std::string Told()
    {
        std::string told = Letters(m_told);
        m_told.clear();
        return told;
    }

    QWidget m_window;
    platform::ScrollBar* m_bar = nullptr;
    std::vector<int> m_told;
};

TEST_F(ScrollBarTest, everyMoveOfTheHandEndsAndOnlyAHeldThumbTracks)
{
    struct Case {
        const char* input;
        std::function<void(platform::ScrollBar*)> act;
        const char* told;
    } cases[] = {
        {"a wheel notch towards the user", [](platform::ScrollBar* b) { WheelNotch(b, true); }, "Te"},
        {"a wheel notch away", [](platform::ScrollBar* b) { WheelNotch(b, false); }, "Te"},
        {"a click on the lower arrow",
         [](platform::ScrollBar* b) { ClickPart(b, QStyle::SC_ScrollBarAddLine); }, "Le"},
        {"a click on the upper arrow", [](platform::ScrollBar* b) { ClickPart(b, QStyle::SC_ScrollBarSubLine); },
         "le"},
        {"a click in the trough below the thumb",
         [](platform::ScrollBar* b) { ClickPart(b, QStyle::SC_ScrollBarAddPage); }, "Pe"},
        {"a drag of the thumb and its release",
         [](platform::ScrollBar* b) {
             GrabAndDragThumb(b, 40);
             ReleaseThumb(b);
         },
         "ttTe"},
        {"a drag while the bar is hidden",
         [](platform::ScrollBar* b) {
             GrabAndDragThumb(b, 40);
             b->hide();
             ReleaseThumb(b);
             b->show();
         },
         "ttTe"},
        {"a drag while its owner hides the bar, the bar's signals blocked",
         [](platform::ScrollBar* b) {
             GrabAndDragThumb(b, 40);
             {
                 const QSignalBlocker quiet(b);
                 b->hide();
             }
             ReleaseThumb(b);
             b->show();
         },
         "ttTe"},
        {"a drag while the bar is disabled",
         [](platform::ScrollBar* b) {
             GrabAndDragThumb(b, 40);
             b->setEnabled(false);
             ReleaseThumb(b);
             b->setEnabled(true);
         },
         "ttTe"},
        {"a drag while a modal window opens",
         [this](platform::ScrollBar* b) {
             GrabAndDragThumb(b, 40);
             QDialog modal(&m_window);
             modal.setModal(true);
             modal.show();
             QApplication::processEvents();
             modal.hide();
             QApplication::processEvents();
         },
         "ttTe"},
    };
    for (const Case& c : cases) {
        m_bar->setValue(500);
        Told();
        c.act(m_bar);
        EXPECT_EQ(c.told, Told()) << c.input;
        EXPECT_FALSE(m_bar->isSliderDown()) << c.input;
    }
}

// The bar's context menu: "Scroll here" moves the thumb without an action of
// Qt's own, and is told as the thumb's position all the same.
TEST_F(ScrollBarTest, aChoiceFromTheBarsMenuIsToldWithItsEnd)
{
    struct Case {
        int nItem;
        const char* told;
        int value;
    } cases[] = {{0, "Te", -1}, {1, "he", 0}, {2, "He", 1000}};
    for (const Case& c : cases) {
        m_bar->setValue(500);
        Told();
        // The menu runs its own loop: the choice is made from inside it.
        QTimer::singleShot(0, [&c] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(nullptr, menu);
            QList<QAction*> items;
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    items << action;
            menu->setActiveAction(items.value(c.nItem));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu, &enter);
        });
        const QPoint at = testsupport::PartOfBar(m_bar, QStyle::SC_ScrollBarAddPage) + QPoint(0, 40);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_bar->mapToGlobal(at));
        QApplication::sendEvent(m_bar, &event);
        EXPECT_EQ(c.told, Told()) << "item " << c.nItem;
        if (c.value >= 0)
            EXPECT_EQ(c.value, m_bar->value()) << "item " << c.nItem;
        else
            EXPECT_GT(m_bar->value(), 500) << "scrolled to below the thumb";
    }
}

TEST_F(ScrollBarTest, aThumbLetGoOfEarlyStillTellsWhereItStayed)
{
    GrabAndDragThumb(m_bar, 40);
    const int dragged = m_bar->sliderPosition();
    EXPECT_NE(500, dragged);
    std::vector<int> positions;
    m_bar->SetNotify([&positions](int, int position) { positions.push_back(position); });
    m_bar->hide();
    EXPECT_EQ((std::vector<int>{dragged, dragged}), positions) << "the position, then the end";
}

} // namespace
