// The record of a program run's trials: who was tested, each trial's error
// count, and every utterance with its confidence and the system's spoken
// answers. Recording is on once a tester is registered; the record extends
// the results file when the speech dialogue ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

class CTrialResults {
public:
    struct CResultEvent {
        std::optional<std::string> input;
        float confidence = 0;
        std::optional<std::string> output;
        int advanced = 0;
    };
    struct CTrialRecord {
        std::vector<CResultEvent> events;
        int errors = 0;
    };
    struct CTesterRecord {
        std::vector<CTrialRecord> trials;
        std::optional<std::string> pseudonym;
    };

    CTrialResults();

    bool IsRecording() const { return m_bRecording; }
    // A new tester (or the first one, while it has no pseudonym yet) with a
    // first trial and an empty result event: recording starts.
    void AddTester(const char* pszPseudonym);
    // A second input starts a new result event after the current one.
    void RecordInput(const char* pszText, float fConfidence);
    // Several answers to one input are kept as "a, b".
    void RecordOutput(const char* pszFileName);
    void MarkAdvanced();
    // Stores the error count in the current trial and opens the next one.
    void CloseTrial(int nErrors);

    // Extends the file's "Results" root with one "Tester" element per
    // tester. Nothing happens before a tester is registered. A missing file
    // is made with its root; a file that cannot be read or has another root
    // is kept as it is and the results go to a new file beside it
    // ("Results-1.xml", ...). The log says where the results went.
    void Write(const char* pszFileName) const;

    const std::vector<CTesterRecord>& GetTesters() const { return m_testers; }

private:
    CTesterRecord& Tester() { return m_testers.back(); }
    CTrialRecord& Trial() { return Tester().trials.back(); }
    CResultEvent& Event() { return Trial().events.back(); }

    // The current tester, trial and result event are always the last ones.
    std::vector<CTesterRecord> m_testers;
    bool m_bRecording = false;
};
