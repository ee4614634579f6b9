// The stand-in engine's project file: plain text, one statement a line.
//
//     # A comment.
//     behavior Main
//         action 128 "Hello world"   the program's action 128 with one text
//         wait 10                    the entity rests for ten updates
//         predicate 128              asks the program's predicate 128
//     end
//
// A behaviour runs its steps in order and has finished after its last one.
// Reading stops at the first fault and says which line holds it.
#pragma once

#include <string>
#include <vector>

struct SimbionStep {
    enum Kind { kAction, kPredicate, kWait };
    Kind kind = kAction;
    // The action's or predicate's id, or the updates to wait.
    int nValue = 0;
    // An action's text argument.
    std::string strText;
};

struct SimbionBehavior {
    std::string strName;
    std::vector<SimbionStep> steps;
};

class CSimbionProject {
public:
    static constexpr int kMaxWait = 100000;
    static constexpr int kMaxSteps = 10000;
    // Names are looked up one by one: a project of hundreds of thousands
    // would take hours to read.
    static constexpr int kMaxBehaviors = 1000;

    // False with *pstrError naming the line and the fault; the project is
    // then empty.
    bool Parse(const std::string& strText, std::string* pstrError);
    bool LoadFile(const char* pszPath, std::string* pstrError);
    // Null when there is no such behaviour.
    const SimbionBehavior* Find(const char* pszName) const;
    const std::vector<SimbionBehavior>& GetBehaviors() const { return m_behaviors; }

private:
    bool ParseLine(const std::string& strLine, SimbionBehavior** ppOpen, std::string* pstrFault);

    std::vector<SimbionBehavior> m_behaviors;
};
