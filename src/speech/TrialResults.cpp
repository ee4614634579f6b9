#include "speech/TrialResults.h"

#include "app/log/Log.h"
#include "app/xml/XmlDocument.h"
#include "platform/fs/Path.h"

#include <filesystem>
#include <string>

namespace {

constexpr const char* kRootName = "Results";

void AppendTester(CXmlDocument& xml, XMLNODE root, const CTrialResults::CTesterRecord& tester)
{
    XMLNODE testerNode = xml.AddElement(root, "Tester", nullptr);
    xml.ReleaseNode(xml.AddElement(testerNode, "Psedunym", tester.pseudonym.value_or("").c_str()));
    for (const CTrialResults::CTrialRecord& trial : tester.trials) {
        XMLNODE trialNode = xml.AddElement(testerNode, "Trial", nullptr);
        xml.ReleaseNode(xml.AddIntElement(trialNode, "Errors", trial.errors));
        for (const CTrialResults::CResultEvent& event : trial.events) {
            XMLNODE eventNode = xml.AddElement(trialNode, "Event", nullptr);
            xml.ReleaseNode(xml.AddElement(eventNode, "Input", event.input.value_or("").c_str()));
            xml.ReleaseNode(xml.AddFloatElement(eventNode, "Confidence", event.confidence));
            xml.ReleaseNode(xml.AddElement(eventNode, "Output", event.output.value_or("").c_str()));
            // Marks the utterance that moved the dialogue on to its next stage.
            if (event.advanced)
                xml.ReleaseNode(xml.AddElement(eventNode, "Advanced", nullptr));
            xml.ReleaseNode(eventNode);
        }
        xml.ReleaseNode(trialNode);
    }
    xml.ReleaseNode(testerNode);
}

// The document to extend: the file as it is, or a new one with a root when
// there is no file yet. Null when the file exists but cannot be used, so
// that an experimenter's damaged file is never overwritten.
XMLNODE OpenResults(CXmlDocument& xml, const char* pszFileName)
{
    std::error_code error;
    if (!std::filesystem::exists(platform::fs::ToNativePath(pszFileName), error))
        return xml.AddElement(nullptr, kRootName, nullptr);
    if (xml.Load(pszFileName) != 0) {
        LogPrint((std::string("Trial results not written: \"") + pszFileName + "\" cannot be read").c_str());
        return nullptr;
    }
    XMLNODE root = xml.GetRootElement();
    if (root == INVALID_XMLNODE || !root) {
        LogPrint((std::string("Trial results not written: \"") + pszFileName + "\" has no root element").c_str());
        return nullptr;
    }
    return root;
}

} // namespace

CTrialResults::CTrialResults() : m_testers(1) {}

void CTrialResults::AddTester(const char* pszPseudonym)
{
    if (Tester().pseudonym)
        m_testers.emplace_back();
    Tester().pseudonym = pszPseudonym;
    Tester().trials.emplace_back();
    Trial().events.emplace_back();
    m_bRecording = true;
}

void CTrialResults::RecordInput(const char* pszText, float fConfidence)
{
    if (!m_bRecording)
        return;
    if (Event().input)
        Trial().events.emplace_back();
    Event().input = pszText;
    Event().confidence = fConfidence;
}

void CTrialResults::RecordOutput(const char* pszFileName)
{
    if (!m_bRecording)
        return;
    std::optional<std::string>& output = Event().output;
    output = output ? *output + ", " + pszFileName : std::string(pszFileName);
}

void CTrialResults::MarkAdvanced()
{
    if (m_bRecording)
        Event().advanced = 1;
}

void CTrialResults::CloseTrial(int nErrors)
{
    if (!m_bRecording)
        return;
    Trial().errors = nErrors;
    Tester().trials.emplace_back();
    Trial().events.emplace_back();
}

void CTrialResults::Write(const char* pszFileName) const
{
    if (!m_testers.front().pseudonym)
        return;
    CXmlDocument xml;
    XMLNODE root = OpenResults(xml, pszFileName);
    if (!root)
        return;
    for (const CTesterRecord& tester : m_testers)
        AppendTester(xml, root, tester);
    xml.ReleaseNode(root);
    if (xml.Save(pszFileName) != 0)
        LogPrint((std::string("Trial results not written: saving \"") + pszFileName + "\" failed").c_str());
}
