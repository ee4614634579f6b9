// One flight result: the stretch of route a flight flew with independent
// calculations (From, To, in grid units), its bidding mode, and the score
// summed over its aircraft. Results form one list in the order they were
// added and live in memory for the run, until cleared.
#pragma once

class CFlightResult {
public:
    // Appends a result at the tail of the list.
    static void Add(float fFrom, float fTo, int nBiddingMode, float fResult);
    static void DeleteAll();
    static bool Any() { return s_pHead != nullptr; }
    static CFlightResult* GetFirst() { return s_pHead; }
    static int GetCount();

    CFlightResult* GetNext() const { return m_pNext; }
    float GetFrom() const { return m_fFrom; }
    float GetTo() const { return m_fTo; }
    int GetBiddingMode() const { return m_nBiddingMode; }
    float GetResult() const { return m_fResult; }
    // "No bidding", "Average of extremes" or "Average of all".
    static const char* DescribeBiddingMode(int nMode);

    // Unlinks itself from the list.
    ~CFlightResult();
    CFlightResult(const CFlightResult&) = delete;
    CFlightResult& operator=(const CFlightResult&) = delete;

private:
    CFlightResult(float fFrom, float fTo, int nBiddingMode, float fResult);

    CFlightResult* m_pNext = nullptr;
    float m_fFrom;
    float m_fTo;
    int m_nBiddingMode;
    float m_fResult;

    static CFlightResult* s_pHead;
};
