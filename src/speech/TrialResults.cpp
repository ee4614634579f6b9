/*
 * Keeps the run's trials in memory as nested lists of testers, trials and events, and writes them
 * to an XML file on request. AddTester must come first: it opens a trial and an event and turns
 * recording on, and until then the other recording calls do nothing. RecordInput, RecordOutput and
 * MarkAdvanced fill the last event, and CloseTrial moves on to a new trial. Write passes each
 * tester to AppendTester, extending the file or choosing a free name beside it.
 */
#include "speech/TrialResults.h"

#include "app/log/Log.h"
#include "app/services/KeptFile.h"
#include "app/services/SaveFailures.h"
#include "app/xml/XmlDocument.h"
#include "app/xml/XmlFileDamage.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/NativeName.h"
#include "platform/fs/Path.h"

#include <filesystem>
#include <string>

namespace {

constexpr const char* kRootName = "Results";

// Each node handle is released once its children are added; the root is left to the caller. A
// missing pseudonym, input or output is written as an empty text.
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

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The documents take the program's names, and its lines show them: a name of
// this system given to them as it is would name another file.
std::string ProgramName(const std::string& nativePath) { return platform::fs::ShownNativeName(nativePath); }

std::string Absolute(const std::string& nativePath)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(nativePath, error);
    return error ? nativePath : absolute.string();
}

} // namespace

// One blank tester gives Tester() a record from the start. It has no trials yet, so Trial() and
// Event() are valid only after AddTester, which is why the other recording calls test m_bRecording
// first.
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
    // An event that so far holds only an output takes this input itself, so an answer spoken
    // before the first input shares its event.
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
    // Checking the first tester is enough, since AddTester fills that record before it adds
    // others.
    if (!m_testers.front().pseudonym)
        return;
    // An experimenter's file that cannot be extended is never overwritten:
    // the run's results go to a new file beside it instead of being lost.
    std::string path = platform::fs::ToNativePath(pszFileName);
    CXmlDocument existing;
    CXmlDocument created;
    CXmlDocument* pXml = &created;
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        // An empty text means that the file can be extended, and its document is then used through
        // existing. The write check comes first, so a protected file is not handed to
        // XmlFileDamage.
        const std::string damage = platform::MayReplaceFile(path)
                                       ? XmlFileDamage(&existing, ProgramName(path), kRootName)
                                       : "is write-protected";
        if (damage.empty()) {
            pXml = &existing;
        } else {
            // Changed before the save, so the later messages name the new file, while this one
            // names the requested file.
            path = FreeNameBeside(path);
            LogPrint(("Trial results: " + Quoted(pszFileName) + " " + damage + "; it is kept as it is").c_str());
        }
    }
    const bool bNewFile = pXml == &created;
    XMLNODE root = bNewFile ? created.AddElement(nullptr, kRootName, nullptr) : existing.GetRootElement();
    for (const CTesterRecord& tester : m_testers)
        AppendTester(*pXml, root, tester);
    pXml->ReleaseNode(root);
    const std::string where = Quoted(ProgramName(Absolute(path)));
    // The box, logged as every box is, names the file and the reason.
    if (pXml->Save(ProgramName(path).c_str()) != 0)
        ReportFailedSave(ProgramName(Absolute(path)));
    else
        LogPrint(("Trial results written to " + where + (bNewFile ? ", a new file" : "")).c_str());
}
