/*
 * Implements the events of an adaptive task's schedule: their list operations, their drawing and
 * the table of conditions that can trigger them. The list is linked through pNext, and deleting an
 * event deletes what follows it, so an event has to be unlinked before it alone is deleted.
 * Sorting relinks the same objects and copies none. GraphLevelY and GraphLevelAt convert between
 * levels and pixel heights on one scale of ten equal bands.
 */
#include "aircraft/AutonomyEvent.h"

#include "platform/win/ShownText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <algorithm>

// Each default threshold lies inside the range that EventTriggers gives for it.
AUTONOMYEVENT::AUTONOMYEVENT()
    : name("Event"), nLevel(1), dwTriggers(0), nKnownThreatTime(60), nSuspectedThreatTime(60), nInactivityTime(60),
      nNoDirectiveTime(60), nAcceptances(5), nRejections(5), nDialogTimeouts(3), nSpeechFailurePercent(30),
      fPosition(0), rcLabel{0, 0, 0, 0}, ptAnchor{0, 0}, pNext(nullptr)
{
}

AUTONOMYEVENT::~AUTONOMYEVENT()
{
    // Iteratively, so that a long list cannot exhaust the stack.
    AUTONOMYEVENT* pRest = pNext;
    while (pRest) {
        AUTONOMYEVENT* pAfter = pRest->pNext;
        // Cut off first, so that the destructor run by the delete finds no successor and does not
        // recurse.
        pRest->pNext = nullptr;
        delete pRest;
        pRest = pAfter;
    }
}

void AUTONOMYEVENT::Draw(QPainter* pPainter, const QRect& client, int* pLevel)
{
    const int x = int(float(client.width()) * fPosition);
    // The label sits at the level in force before this event; since *pLevel then takes the event's
    // own level, events have to be drawn in schedule order.
    ptAnchor = {x, GraphLevelY(*pLevel, client.height())};
    const QFontMetrics metrics(pPainter->font());
    const QString text = platform::ShownText(name);
    const int nWidth = metrics.horizontalAdvance(text) + 10, nHeight = metrics.height() + 4;
    rcLabel = {x - nWidth / 2, ptAnchor.y - nHeight / 2, x - nWidth / 2 + nWidth, ptAnchor.y - nHeight / 2 + nHeight};
    const QRect box(rcLabel.left, rcLabel.top, nWidth, nHeight);
    pPainter->save();
    pPainter->setPen(QPen(Qt::black, 1));
    pPainter->setBrush(Qt::white);
    pPainter->drawRect(box.adjusted(0, 0, -1, -1));
    pPainter->drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    pPainter->restore();
    *pLevel = nLevel;
}

int CompareEventPositions(const AUTONOMYEVENT* pA, const AUTONOMYEVENT* pB)
{
    if (pA->fPosition < pB->fPosition)
        return -1;
    return pA->fPosition > pB->fPosition ? 1 : 0;
}

AUTONOMYEVENT* SortEventsByPosition(AUTONOMYEVENT* pHead)
{
    std::vector<AUTONOMYEVENT*> events;
    for (AUTONOMYEVENT* p = pHead; p; p = p->pNext)
        events.push_back(p);
    // A stable sort, so events at equal positions keep their order in the list.
    std::stable_sort(events.begin(), events.end(),
                     [](const AUTONOMYEVENT* a, const AUTONOMYEVENT* b) { return CompareEventPositions(a, b) < 0; });
    for (size_t i = 0; i < events.size(); ++i)
        events[i]->pNext = i + 1 < events.size() ? events[i + 1] : nullptr;
    return events.empty() ? nullptr : events.front();
}

void UnlinkEvent(AUTONOMYEVENT** ppHead, AUTONOMYEVENT* pEvent)
{
    // pp points at the link that leads to the current event, so removing the head needs no special
    // case. If the event is not in the list, nothing changes.
    for (AUTONOMYEVENT** pp = ppHead; *pp; pp = &(*pp)->pNext) {
        if (*pp == pEvent) {
            *pp = pEvent->pNext;
            // Otherwise deleting the event would take the rest of the list with it.
            pEvent->pNext = nullptr;
            return;
        }
    }
}

// Level 5 in a graph 100 pixels tall gives (0.5 + 0.05) * 100 = 55, and GraphLevelAt turns 55 back
// into 10 - 5 = 5.
int GraphLevelY(int nLevel, int nHeight) { return int((float(10 - nLevel) / 10.0f + 0.05f) * float(nHeight)); }

int GraphLevelAt(int y, int nHeight)
{
    // A height of 0 counts as 1 to avoid dividing by zero. At the bottom edge, y = nHeight gives
    // level 0, which the clamp lifts to 1.
    const int nLevel = 10 - int(float(y) / float(std::max(nHeight, 1)) * 10.0f);
    return std::clamp(nLevel, 1, 10);
}

const std::vector<EventTrigger>& EventTriggers()
{
    // Rows without a threshold have a null member pointer and zeros for the ids and limits, so
    // test the pointer before using them.
    static const std::vector<EventTrigger> triggers = {
        {0x1, "KnobUp", 1464, "Operator explicitly raises automation level", nullptr, 0, 0, 0, 0},
        {0x2, "KnobDn", 1572, "Operator explicitly lowers automation level", nullptr, 0, 0, 0, 0},
        {0x4, "Danger", 1628, "seconds until convoy encounters known threat", &AUTONOMYEVENT::nKnownThreatTime, 1640,
         1387, 0, 300},
        {0x8, "Alarm", 1629, "seconds until convoy encounters suspected threat", &AUTONOMYEVENT::nSuspectedThreatTime,
         1638, 1076, 0, 300},
        {0x10, "TooLate", 1630, "UAV will not precede convoy", nullptr, 0, 0, 0, 0},
        {0x20, "Refuel", 1631, "UAV requires return to recovery site", nullptr, 0, 0, 0, 0},
        {0x40, "DeadMan", 1632, "seconds of total operator inactivity", &AUTONOMYEVENT::nInactivityTime, 1639, 1077, 1,
         600},
        {0x80, "Passiv", 1633, "seconds without operator directives in this field", &AUTONOMYEVENT::nNoDirectiveTime,
         1641, 1078, 1, 600},
        {0x100, "Okays", 1634, "consecutive Acceptances", &AUTONOMYEVENT::nAcceptances, 1642, 1079, 1, 10},
        {0x200, "Rejects", 1635, "consecutive Rejections", &AUTONOMYEVENT::nRejections, 1643, 1080, 1, 10},
        {0x400, "TimeOut", 1636, "consecutive dialog timeouts", &AUTONOMYEVENT::nDialogTimeouts, 1644, 1081, 1, 10},
        {0x800, "Mumble", 1637, "percent failure of speech recognition", &AUTONOMYEVENT::nSpeechFailurePercent, 1645,
         1082, 1, 100},
    };
    return triggers;
}
