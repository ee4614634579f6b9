/*
 * Keeps one receiver's reports in a doubly linked list whose ends lie in the aircraft.
 * Constructing a record links it in and deleting it unlinks it, so Find and DeleteAll need no list
 * handling of their own.
 */
#include "aircraft/PositionReport.h"

#include "aircraft/DroneAircraft.h"

CPositionReport::CPositionReport(CDroneAircraft* pReceiver, int nSenderSerial)
    : m_pReceiver(pReceiver), m_nSenderSerial(nSenderSerial)
{
    CDroneAircraft::Reports& list = pReceiver->GetReports();
    m_pPrev = list.pLast;
    (list.pLast ? list.pLast->m_pNext : list.pFirst) = this;
    list.pLast = this;
}

// Where a neighbour is missing, the list's own end is corrected instead.
CPositionReport::~CPositionReport()
{
    CDroneAircraft::Reports& list = m_pReceiver->GetReports();
    (m_pPrev ? m_pPrev->m_pNext : list.pFirst) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : list.pLast) = m_pPrev;
}

CPositionReport* CPositionReport::Find(CDroneAircraft* pReceiver, int nSenderSerial, bool bCreate)
{
    for (CPositionReport* p = pReceiver->GetReports().pFirst; p; p = p->m_pNext)
        if (p->m_nSenderSerial == nSenderSerial)
            return p;
    return bCreate ? new CPositionReport(pReceiver, nSenderSerial) : nullptr;
}

const CPositionReport* CPositionReport::Find(const CDroneAircraft* pReceiver, int nSenderSerial)
{
    for (const CPositionReport* p = pReceiver->GetReports().pFirst; p; p = p->m_pNext)
        if (p->m_nSenderSerial == nSenderSerial)
            return p;
    return nullptr;
}

void CPositionReport::DeleteAll(CDroneAircraft* pReceiver)
{
    // The destructor moves pFirst on to the next record, which is what ends this loop.
    while (CPositionReport* p = pReceiver->GetReports().pFirst)
        delete p;
}
