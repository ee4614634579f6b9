// One event of an adaptive task's schedule: from its place on the task's
// time line on, the task runs at the event's level of automation. The events
// of a task form a singly linked list owned by the autonomy profile.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

class QPainter;
class QRect;

struct AUTONOMYEVENT {
    AUTONOMYEVENT();
    // Deletes the next event, and so the rest of the list.
    ~AUTONOMYEVENT();
    AUTONOMYEVENT(const AUTONOMYEVENT&) = delete;
    AUTONOMYEVENT& operator=(const AUTONOMYEVENT&) = delete;

    // Places the label on the level line just before the event's step and
    // draws it; *pLevel is the level before the event and becomes its level.
    void Draw(QPainter* pPainter, const QRect& client, int* pLevel);

    std::string name;
    int nLevel;
    DWORD dwTriggers;
    int nKnownThreatTime;      // seconds
    int nSuspectedThreatTime;  // seconds
    int nInactivityTime;       // seconds
    int nNoDirectiveTime;      // seconds
    int nAcceptances;
    int nRejections;
    int nDialogTimeouts;
    int nSpeechFailurePercent;
    float fPosition; // 0 to 1 along the graph
    // Graph client pixels, recomputed at every paint.
    RECT rcLabel;
    POINT ptAnchor;
    AUTONOMYEVENT* pNext;
};

// The longest name the event options dialog reads back.
constexpr int kMaxEventNameRead = 49;

// Orders two events by position, ascending: -1, 0 or +1.
int CompareEventPositions(const AUTONOMYEVENT* pA, const AUTONOMYEVENT* pB);
// Sorts a list by position and relinks it in that order; returns the head.
AUTONOMYEVENT* SortEventsByPosition(AUTONOMYEVENT* pHead);
// Takes the event out of the list (without deleting it).
void UnlinkEvent(AUTONOMYEVENT** ppHead, AUTONOMYEVENT* pEvent);

// The graph's geometry: the middle of level L's band, and the level of a
// height, for a graph nHeight pixels tall.
int GraphLevelY(int nLevel, int nHeight);
int GraphLevelAt(int y, int nHeight);

// A condition that can trigger an event, the keyword that names the event
// when it is switched on, and the threshold it uses, if any.
struct EventTrigger {
    DWORD dwBit;
    const char* keyword;
    int nCheckId;
    const char* label;
    int AUTONOMYEVENT::*threshold; // null: none
    int nEditId;
    int nSpinId;
    int nMin;
    int nMax;
};
const std::vector<EventTrigger>& EventTriggers();
