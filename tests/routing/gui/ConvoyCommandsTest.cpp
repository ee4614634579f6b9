// The application's convoy commands: the spoken commands (message 0x813F)
// on the selected convoy, and "Scrub all missions".
#include "app/gui/TalvexFixture.h"

#include "app/AppMessages.h"
#include "app/CommandIds.h"
#include "app/MessageService.h"
#include "routing/ConvoyVehicle.h"
#include "scene/MeshProperties.h"
#include "routing/PathFollower.h"
#include "support/LogLines.h"

#include <algorithm>

namespace {

class ConvoyCommandsTest : public testsupport::TalvexFixture {
protected:
    void Voice(int command) { SendMessage(m_app->GetHwnd(), WM_APP_VOICE_COMMAND, WPARAM(command), 0); }
    static int Logged(const std::string& word)
    {
        const std::vector<std::string> lines = testsupport::LogLines();
        return int(std::count(lines.begin(), lines.end(), word));
    }
};

TEST_F(ConvoyCommandsTest, spokenCommandsAreLoggedAndActOnlyOnTheSelectedConvoy)
{
    Make(1);
    auto* follower = new CPathFollower(nullptr, 0, 4.0f, "Spoken");
    testsupport::StartEmptyLog();
    Voice(4);
    Voice(4);
    Voice(5);
    EXPECT_EQ(2, Logged("Faster"));
    EXPECT_EQ(1, Logged("Slower"));
    EXPECT_FLOAT_EQ(1.25f * 1.25f * 0.8f, follower->GetSpeedFactor());
    Voice(6);
    EXPECT_EQ(1, Logged("Stop"));
    EXPECT_FALSE(follower->IsRunning());
    Voice(2);
    EXPECT_EQ(1, Logged("Forward"));
    EXPECT_TRUE(follower->IsRunning());
    Voice(3);
    EXPECT_EQ(1, Logged("Back"));
    for (int command : {0, 1, 7})
        Voice(command);
    EXPECT_EQ(1, Logged("Left"));
    EXPECT_EQ(1, Logged("Right"));
    EXPECT_EQ(1, Logged("Straight"));
    // Without a selected convoy the words are only logged.
    CPathFollower::Select(nullptr);
    const float factor = follower->GetSpeedFactor();
    Voice(4);
    Voice(6);
    EXPECT_EQ(3, Logged("Faster"));
    EXPECT_EQ(2, Logged("Stop"));
    EXPECT_FLOAT_EQ(factor, follower->GetSpeedFactor());
    EXPECT_TRUE(follower->IsRunning());
    const int lines = int(testsupport::LogLines().size());
    Voice(9);
    EXPECT_EQ(lines, int(testsupport::LogLines().size())) << "no such command";
}

TEST_F(ConvoyCommandsTest, scrubAllMissionsEndsEveryConvoyWithTrucks)
{
    Make(1);
    EXPECT_FALSE(m_app->GetCommandState(cmd::kScrubMissions) & CTalvex::kCommandEnabled);
    auto* record = new CMeshProperties("Crate.x");
    auto* convoy = new CPathFollower(nullptr, 0, 4.0f, "Trucks");
    new CConvoyVehicle(record, convoy, 0);
    new CConvoyVehicle(record, convoy, 6);
    EXPECT_TRUE(m_app->GetCommandState(cmd::kScrubMissions) & CTalvex::kCommandEnabled);
    SendMessage(m_app->GetHwnd(), WM_COMMAND, cmd::kScrubMissions, 0);
    EXPECT_EQ(0, CConvoyVehicle::GetCount());
    EXPECT_EQ(0, CPathFollower::GetCount());
}

} // namespace
