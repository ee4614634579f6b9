/*
 * Keeps flight results in a singly linked list of heap objects. Add walks to the end to append,
 * and the destructor takes a result out of the list.
 */
#include "aircraft/FlightResult.h"

CFlightResult* CFlightResult::s_pHead = nullptr;

CFlightResult::CFlightResult(float fFrom, float fTo, int nBiddingMode, float fResult)
    : m_fFrom(fFrom), m_fTo(fTo), m_nBiddingMode(nBiddingMode), m_fResult(fResult)
{
}

CFlightResult::~CFlightResult()
{
    // Walking the links rather than the nodes lets the head and a middle node be unlinked by the
    // same assignment.
    for (CFlightResult** pp = &s_pHead; *pp; pp = &(*pp)->m_pNext) {
        if (*pp == this) {
            *pp = m_pNext;
            break;
        }
    }
}

void CFlightResult::Add(float fFrom, float fTo, int nBiddingMode, float fResult)
{
    CFlightResult** pp = &s_pHead;
    while (*pp)
        pp = &(*pp)->m_pNext;
    *pp = new CFlightResult(fFrom, fTo, nBiddingMode, fResult);
}

void CFlightResult::DeleteAll()
{
    // Each delete moves s_pHead on through the destructor, which is what ends the loop.
    while (s_pHead)
        delete s_pHead;
}

int CFlightResult::GetCount()
{
    int n = 0;
    for (const CFlightResult* p = s_pHead; p; p = p->m_pNext)
        ++n;
    return n;
}

const char* CFlightResult::DescribeBiddingMode(int nMode)
{
    switch (nMode) {
    case 0: return "No bidding";
    case 1: return "Average of extremes";
    case 2: return "Average of all";
    default: return "";
    }
}
