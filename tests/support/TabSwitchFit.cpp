/*
 * Checks that changing tabs neither grows a window more than the new page needs nor pushes its
 * frame further off the screen. Each ordered pair of enabled tabs is tried: the window is shrunk
 * on the first, switched to the second, and its size and frame are measured again. Faults gather
 * as readable lines, and the tab and size found at the start are put back at the end.
 */
#include "support/TabSwitchFit.h"

#include "platform/win/FramePlace.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <sstream>

namespace testsupport {

namespace {

std::string Text(const QSize& size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

std::string Text(const QRect& rect)
{
    std::ostringstream text;
    text << rect.x() << "," << rect.y() << " " << Text(rect.size());
    return text.str();
}

void Choose(QTabBar* pTabs, int nTab)
{
    pTabs->setCurrentIndex(nTab);
    // A size the page asks of the window is the window manager's to give.
    WaitUntilOnScreen(pTabs);
}

// What the page shown asks of the window at the least.
QSize Needed(const QWidget* pWindow)
{
    return pWindow->layout() ? pWindow->layout()->totalMinimumSize() : pWindow->minimumSizeHint();
}

QRect Frame(const QWidget* pWindow) { return {platform::FrameTopLeft(pWindow), platform::FrameSize(pWindow)}; }

QRect WorkArea(const QRect& frame)
{
    // No screen holds the centre of a frame placed far outside; the primary screen then stands in.
    // With no screen at all the frame is its own area, which makes the overshoot 0.
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : frame;
}

// How far the frame reaches past the screen's work area, all edges added:
// a window the test placed partly off the screen is judged on what the
// switch adds to that.
int Overshoot(const QRect& frame)
{
    const QRect area = WorkArea(frame);
    // Each edge is held at 0 or more, so room on one side cannot cancel an excess on another: 30
    // past the left and 10 past the bottom give 40.
    return std::max(0, area.left() - frame.left()) + std::max(0, area.top() - frame.top()) +
           std::max(0, frame.right() - area.right()) + std::max(0, frame.bottom() - area.bottom());
}

void JudgeSwitch(QWidget* pWindow, QTabBar* pTabs, int nFrom, int nTo, std::vector<std::string>* faults)
{
    Choose(pTabs, nFrom);
    // Qt holds a window at its minimum size, so asking for 1 x 1 gives the smallest the first page
    // allows.
    pWindow->resize(1, 1);
    WaitUntilOnScreen(pWindow);
    const QSize shrunk = pWindow->size();
    const int overshootBefore = Overshoot(Frame(pWindow));
    Choose(pTabs, nTo);
    const std::string name = pWindow->windowTitle().toStdString() + ": shrunk on \"" +
                             pTabs->tabText(nFrom).toStdString() + "\", then \"" + pTabs->tabText(nTo).toStdString() +
                             "\"";
    const QSize size = pWindow->size();
    // Width and height are taken apart: shrunk to 300x200 with a page needing 250x260, the window
    // may be 300x260. The need is read after the switch, so it is the second page's.
    const QSize allowed = shrunk.expandedTo(Needed(pWindow));
    if (size.width() > allowed.width() || size.height() > allowed.height())
        faults->push_back(name + ": grows to " + Text(size) + ", more than " + Text(allowed));
    const QRect frame = Frame(pWindow);
    if (Overshoot(frame) > overshootBefore)
        faults->push_back(name + ": its frame " + Text(frame) + " leaves the screen's " + Text(WorkArea(frame)));
}

} // namespace

std::vector<std::string> TabSwitchFaults(QWidget* pWindow, QTabBar* pTabs)
{
    std::vector<std::string> faults;
    const int nOpened = pTabs->currentIndex();
    const QSize opened = pWindow->size();
    for (int nFrom = 0; nFrom < pTabs->count(); ++nFrom)
        for (int nTo = 0; nTo < pTabs->count(); ++nTo)
            if (nTo != nFrom && pTabs->isTabEnabled(nFrom) && pTabs->isTabEnabled(nTo))
                JudgeSwitch(pWindow, pTabs, nFrom, nTo, &faults);
    Choose(pTabs, nOpened);
    // The size comes after the tab, as another page's larger minimum could refuse it.
    pWindow->resize(opened);
    WaitUntilOnScreen(pWindow);
    return faults;
}

} // namespace testsupport
