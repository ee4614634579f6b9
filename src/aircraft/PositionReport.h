// What one aircraft, the receiver, last heard from another, the sender.
//
// The receiver owns its records in a list and keeps each while it lives,
// even after the sender is gone. A record knows its sender by serial
// number, never reused, so an aircraft made later in a deleted one's memory
// never inherits the deleted one's records. The report time is the
// receiver's flight time at delivery, so a record's age is never negative,
// whichever flight sent it. Main thread only.
#pragma once

#include "platform/math/D3DXMath.h"

class CDroneAircraft;

class CPositionReport {
public:
    // Appends a record for the sender at the end of the receiver's list.
    CPositionReport(CDroneAircraft* pReceiver, int nSenderSerial);
    ~CPositionReport();
    CPositionReport(const CPositionReport&) = delete;
    CPositionReport& operator=(const CPositionReport&) = delete;

    // The receiver's record for the sender; a new one when none exists and
    // bCreate is set, otherwise null.
    static CPositionReport* Find(CDroneAircraft* pReceiver, int nSenderSerial, bool bCreate);
    static const CPositionReport* Find(const CDroneAircraft* pReceiver, int nSenderSerial);
    static void DeleteAll(CDroneAircraft* pReceiver);

    CPositionReport* GetNext() const { return m_pNext; }
    int GetSenderSerial() const { return m_nSenderSerial; }

    // The receiver's flight time when the report arrived.
    float fTime = 0;
    // The serial number of the sender's flight when it sent.
    int nSenderFlightSerial = -1;
    D3DXVECTOR3 vPosition{0, 0, 0};
    // Grid units per second.
    D3DXVECTOR3 vVelocity{0, 0, 0};
    D3DXVECTOR3 vRadii{1, 1, 1};
    // The sender's own route distance and its rate, route units per second.
    double dRouteDistance = 0;
    float fDistanceRate = 0;

private:
    CDroneAircraft* m_pReceiver;
    int m_nSenderSerial;
    CPositionReport* m_pPrev = nullptr;
    CPositionReport* m_pNext = nullptr;
};
