// Dialogue logic files of any bytes, run on a fixed list of events: the
// interpreter must neither crash nor run away, whatever the file jumps to,
// nests or leaves out. The file is read from a working folder of its own,
// where the trial results are written and removed again.
#include "FuzzFolder.h"
#include "speech/SpeechDialogue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

void SetFuzzSimulationTime(float fTime);

namespace {

void EnterWorkingFolder()
{
    static bool bEntered = false;
    if (bEntered)
        return;
    // Removed when the process ends, with the trial results in it.
    fuzzsupport::EnterScratchFolder("speech-logic");
    std::filesystem::create_directory("speech");
    bEntered = true;
}

void Dispatch(CSpeechDialogue& dialogue, const char* pszType, const char* pszWhat, const char* pszWhich)
{
    dialogue.DispatchEvent(pszType, pszWhat, pszWhich, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnterWorkingFolder();
    std::ofstream(std::string("speech/speechlogic.xml"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    SetFuzzSimulationTime(0);
    {
        CSpeechDialogue dialogue(nullptr);
        dialogue.AddUser("Fuzz");
        dialogue.RunLogic();
        dialogue.GetHeardEvents().Append("Heard", "Turn", "Left");
        dialogue.GetHeardEvents().Append("ErrorCode", "Mispronounciation", "1");
        Dispatch(dialogue, "Heard", "Turn", "Left");
        Dispatch(dialogue, "Heard", nullptr, nullptr);
        Dispatch(dialogue, "ErrorCode", "MisHeard", "Stage1");
        Dispatch(dialogue, "Evaluation", "Perfect", nullptr);
        Dispatch(dialogue, "Go", "Inner", nullptr);
        bool bAll = false;
        dialogue.CollectActiveRules(&bAll);
        dialogue.EchoState();
        dialogue.SkipState();
        SetFuzzSimulationTime(1000);
        dialogue.CheckTimer();
        dialogue.ActivateRules();
        Dispatch(dialogue, "Heard", "Page", "3");
    }
    std::filesystem::remove("Results.xml");
    return 0;
}
