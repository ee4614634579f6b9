// Parameter values under test: a callback object that counts every text it
// allocates and frees, and a record of every failed check.
#pragma once

#include "simbion/SimbionCallbacks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace testsupport {

// Leaves the real allocation and freeing to CSimbionCallbacks and only keeps the books, so tests
// run on the program's own storage code.
class CountingCallbacks : public CSimbionCallbacks {
public:
    void OnAction(int, int, const AI_ParamList&) override {}
    AI_Param OnPredicate(int, int, const AI_ParamList&) override { return AI_Param(); }

    void* AllocateParamData(int nType, int nLength) override
    {
        void* storage = CSimbionCallbacks::AllocateParamData(nType, nLength);
        // A null result is not counted, as no free would follow to balance it.
        if (storage) {
            m_live.insert(storage);
            ++m_nAllocations;
        }
        return storage;
    }

    void FreeParamData(AI_Param* pValue) override
    {
        // The books are updated before the base class frees the text, because GetString must still
        // point at live storage here. A second free, or one of foreign text, erases nothing and
        // fails the test.
        if (pValue->GetType() == kAI_String) {
            // Freed once, and only what we made.
            EXPECT_EQ(1u, m_live.erase(pValue->GetString())) << pValue->GetString();
            ++m_nFrees;
        }
        CSimbionCallbacks::FreeParamData(pValue);
    }

    std::set<const void*> m_live;
    int m_nAllocations = 0;
    int m_nFrees = 0;
};

class ParamFixture : public testing::Test {
protected:
    void SetUp() override
    {
        s_reports.clear();
        AI_Param::SetCallbacks(&m_callbacks);
        AI_Param::SetReportFunction(Record);
    }

    void TearDown() override
    {
        EXPECT_TRUE(m_callbacks.m_live.empty()) << m_callbacks.m_live.size() << " texts were never freed";
        // AI_Param holds these class-wide, so they must be dropped before m_callbacks is destroyed
        // with the fixture.
        AI_Param::SetCallbacks(nullptr);
        AI_Param::SetReportFunction(nullptr);
    }

    static void Record(const char* pszSource, const char* pszCondition)
    {
        s_reports.push_back(std::string(pszSource) + ": " + pszCondition);
    }

    // Static because Record is called as a plain function with no fixture object; SetUp clears
    // what an earlier test left.
    static inline std::vector<std::string> s_reports;
    CountingCallbacks m_callbacks;
};

} // namespace testsupport
