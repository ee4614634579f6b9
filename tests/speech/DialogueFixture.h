// A speech dialogue over a logic file of the test's own, in a fresh working
// folder, with speech off: the tests drive it with events as the console
// would, and read what it said from the trial record.
#pragma once

#include "scene/objects/GameObject.h"
#include "speech/SpeechDialogue.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// Sets the simulation clock that the frame update keeps.
class CSpeechClock : public CGameObject {
public:
    static void SetTime(float fTime) { SetSimulationTime(fTime, 0, 1); }
};

class DialogueFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::create_directories(m_folder.Path() / "speech");
        std::filesystem::current_path(m_folder.Path());
        CGameObject::SetGameMode(1);
        CSpeechClock::SetTime(0);
        testsupport::StartEmptyLog();
    }

    void TearDown() override
    {
        m_pDialogue.reset();
        CSpeechDialogue::SetSapiEnabled(false);
        std::filesystem::current_path(m_previousFolder);
    }

    static void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    // The dialogue of the logic file, with a tester registered (so that
    // every response it plays is recorded) and its top-level statements run,
    // as switching speech on would.
    CSpeechDialogue& Start(const std::string& logic)
    {
        WriteFile("speech/speechlogic.xml", logic);
        m_pDialogue = std::make_unique<CSpeechDialogue>(nullptr);
        m_pDialogue->AddUser("Tester");
        m_pDialogue->RunLogic();
        return *m_pDialogue;
    }

    // Every response played since the tester was registered, "a, b, ...".
    std::string Spoken() const
    {
        std::string all;
        for (const auto& trial : m_pDialogue->GetResults().GetTesters().back().trials)
            for (const auto& event : trial.events)
                if (event.output)
                    all += (all.empty() ? "" : ", ") + *event.output;
        return all;
    }

    // The names of the states around the dialogue's position, outermost first.
    std::string Position() const
    {
        std::string path;
        for (const CLogicNode* pNode = m_pDialogue->GetLogic()->GetCurrent(); pNode; pNode = pNode->m_pParent)
            if (pNode->GetName() == "State" && pNode->FindAttribute("name"))
                path = path.empty() ? *pNode->FindAttribute("name") : *pNode->FindAttribute("name") + "/" + path;
        return path;
    }

    int Event(const char* pszType, const char* pszWhat = nullptr, const char* pszWhich = nullptr)
    {
        return m_pDialogue->DispatchEvent(pszType, pszWhat, pszWhich, true);
    }

    static bool Logged(const std::string& line)
    {
        const auto lines = testsupport::LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    testsupport::TempFolder m_folder;
    std::filesystem::path m_previousFolder;
    std::unique_ptr<CSpeechDialogue> m_pDialogue;
};
