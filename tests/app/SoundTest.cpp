/*
 * Checks the one program-wide list of sounds: constructing a CSound appends it, deleting it takes
 * it out, and DeleteAll empties the list. Because the list is shared and already holds entries
 * made before main, the first test compares against a snapshot taken at its start.
 */
#include "app/Sound.h"
#include "view/RangeFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Paths()
{
    std::vector<std::string> paths;
    for (CSound* sound = CSound::GetFirst(); sound; sound = sound->GetNext())
        paths.push_back(sound->GetPath());
    return paths;
}

TEST(Sound, theRangeFindersSoundsExistBeforeTheProgramStartsAndEverySoundIsListedInOrder)
{
    ASSERT_NE(nullptr, CRangeFinder::GetSnapSound());
    EXPECT_STREQ(".\\Sounds\\Charging.wav", CRangeFinder::GetChargingSound()->GetPath());
    const std::vector<std::string> before = Paths();

    auto* boom = new CSound("Boom.wav");
    auto* skid = new CSound("Skid.wav");
    std::vector<std::string> expected = before;
    expected.push_back(".\\Sounds\\Boom.wav");
    expected.push_back(".\\Sounds\\Skid.wav");
    EXPECT_EQ(expected, Paths());
    // Without audio output nothing plays, and the caller hears of it.
    EXPECT_EQ(E_FAIL, boom->Play(1.0f, 0.0f, 0));
    EXPECT_EQ(E_FAIL, boom->SetVolume(0.5f));
    delete boom;
    // Boom is second from the end, with Skid behind it, so end() - 2 is the entry that must
    // vanish.
    expected.erase(expected.end() - 2);
    EXPECT_EQ(expected, Paths());
    delete skid;
}

TEST(Sound, deleteAllEmptiesTheListIncludingSoundsMadeBeforeTheEntry)
{
    new CSound("Last.wav");
    CSound::DeleteAll();
    EXPECT_EQ(nullptr, CSound::GetFirst());
}

} // namespace
