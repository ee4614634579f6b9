// A board held before an observer on foot, through the whole program on
// OpenGL: the observer looks down at the ground a few metres ahead, holds a
// board up and fires the test missile, which bursts at their feet. The
// fire rises between the eye and the ground, nearer than the board's own
// depth (held low, the board lies beyond the ground ahead), and must stay
// hidden behind every board all the same. The pictures are kept, when the
// test fails, for a person to look at.
#include "aircraft/gl/DemoPictureFixture.h"
#include "app/services/MessageService.h"
#include "app/shell/CommandIds.h"
#include "environment/ParticleSystem.h"
#include "platform/input/KeyState.h"
#include "platform/win/WindowMessages.h"
#include "support/KeptPictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

using demopicture::Picture;
using demopicture::WritePng;

int CountFireSystems()
{
    int count = 0;
    for (CParticleSystem* p = CParticleSystem::GetFirstParticleSystem(); p; p = p->GetNextParticleSystem())
        count += std::string(p->GetTypeName()) == "Fire.par";
    return count;
}

class HeldBoardFirePictureTest : public demopicture::DemoPictureTest {
protected:
    void Command(int id) { SendMessage(m_app->GetHwnd(), WM_COMMAND, WPARAM(id), 0); }

    // On foot (Ctrl+R), keypad 1 held 1.2 s: the eye looks at the ground a
    // few metres ahead.
    void WalkOutAndLookDown()
    {
        Command(cmd::kToggleRomad);
        platform::input::SetKeyDown(VK_NUMPAD0 + 1, true);
        for (int frame = 0; frame < 2; ++frame)
            Frame(0.6);
        platform::input::SetKeyDown(VK_NUMPAD0 + 1, false);
    }
};

struct HeldBoard {
    int command;
    const char* name;
};
const HeldBoard kBoards[] = {{cmd::kNineLine, "nineline"}, {cmd::kGrgMap, "map"}, {cmd::kHandset, "handset"}};

TEST_F(HeldBoardFirePictureTest, theTestMissilesFireAtAnObserversFeetStaysBehindEveryHeldBoard)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo("tessivar.scn"));
    WalkOutAndLookDown();
    const Picture bare = Frame(0.05);
    std::vector<Picture> held;
    for (const HeldBoard& board : kBoards) {
        Command(board.command);
        held.push_back(Frame(0.05));
        Command(board.command);
    }

    // The brief in the hand as the missile goes, as the user held it.
    Command(kBoards[0].command);
    const int fires = CountFireSystems();
    Command(cmd::kTestMissile);
    Frame(0.05);
    ASSERT_GT(CountFireSystems(), fires) << "the missile did not burst";
    // The flash and the flames are over: the fire burns on at the
    // observer's feet, as still as the board.
    Frame(3);

    for (std::size_t b = 0; b < std::size(kBoards); ++b) {
        SCOPED_TRACE(kBoards[b].name);
        if (b > 0)
            Command(kBoards[b].command);
        const Picture burning = Frame(0.05);
        Command(kBoards[b].command);
        const std::string name = kBoards[b].name;
        WritePng(testsupport::PictureFile("held_" + name + ".png"), held[b]);
        WritePng(testsupport::PictureFile("burning_" + name + ".png"), burning);

        int boardPixels = 0, fireOnBoard = 0, fireBeside = 0;
        for (std::size_t i = 0; i < bare.pixels.size(); ++i) {
            const bool changed = demopicture::Differs(burning.pixels[i], held[b].pixels[i]);
            if (demopicture::Differs(held[b].pixels[i], bare.pixels[i])) {
                ++boardPixels;
                fireOnBoard += changed;
            } else {
                fireBeside += changed;
            }
        }
        std::printf("%s: board %d, fire on it %d, beside it %d\n", kBoards[b].name, boardPixels, fireOnBoard,
                    fireBeside);
        ASSERT_GT(boardPixels, int(bare.pixels.size() / 40)) << "no board in the picture";
        ASSERT_GT(fireBeside, int(bare.pixels.size() / 100)) << "the fire is not in the picture";
        EXPECT_LT(fireOnBoard, boardPixels / 100) << "the fire shows over the board";
    }
}

} // namespace
