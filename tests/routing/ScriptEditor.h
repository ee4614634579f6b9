// A scenario whose script holds one event, with its script editor open:
// while it is, launches and threat clouds made by hand become events.
#pragma once

#include "app/script/Scenario.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace routingtest {

inline void OpenScriptEditor(const testsupport::TempFolder& folder)
{
    const std::string path = folder.File("scripted.scn");
    std::ofstream(path) << "<Brelmora><Script><LaunchMission Time=\"10\" Name=\"a.mis\"/></Script></Brelmora>";
    ASSERT_EQ(0, CScenario::Create(path.c_str()));
    CScenario::OpenScriptWindow();
    ASSERT_EQ(2, CScenario::GetScriptState());
}

} // namespace routingtest
