/*
 * Records archives to real files in a temporary folder, plays them back, and compares the bytes,
 * the values a probe object receives, the mode and the log lines. Time is set by hand:
 * ArchiveProbe::SetTime fixes the simulation time and the elapsed time, and a Tick makes the
 * archive act on them. The archive is reached through static calls, so its state outlives a test
 * and the fixture has to close it. The usual path is Open for recording, a changed value, Tick and
 * Close, then Open for playback and Tick until the mode returns to closed.
 */
#include "ArchiveProbe.h"
#include "app/archive/ArchiveReader.h"
#include "app/archive/MessageArchive.h"
#include "app/log/Log.h"
#include "platform/uuid/Uuid.h"
#include "scene/objects/GameObject.h"
#include "support/LogLines.h"
#include "support/NoFileToRead.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

std::vector<BYTE> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites four bytes in place and does not grow the vector, so at + 4 must not exceed its size.
// memcpy copes with offsets that are not aligned for a float.
void PutFloat(std::vector<BYTE>& bytes, std::size_t at, float value)
{
    std::memcpy(&bytes[at], &value, sizeof value);
}

// Reads two bytes, low byte first; at + 1 must lie inside the vector. The shift binds tighter than
// the or, so the bytes 6A 00 give 0x6A | 0 = 106.
WORD WordAt(const std::vector<BYTE>& bytes, std::size_t at)
{
    return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8);
}

// gtest builds a new fixture for each test, which gives it its own folder and probe. What survives
// from test to test is static, the archive and the probe's clock, and TearDown sets that back.
class MessageArchiveTest : public testing::Test {
protected:
    void SetUp() override { testsupport::StartEmptyLog(); }
    void TearDown() override
    {
        // Close comes first, so that a recording or playback left open ends while the probe still
        // exists. The play state is reset separately because a test may set it after the archive
        // has closed.
        CMessageArchive::Close();
        CMessageArchive::SetPlayState(CMessageArchive::kStateClosed);
        // Deleting null does nothing, so a test that destroys the probe itself just has to set the
        // pointer to null.
        delete m_probe;
        ArchiveProbe::SetTime(0, 0);
    }

    // Records the values 10, 20, 30 at the times 1, 2, 3 and ends at 4.
    std::string RecordThreeValues()
    {
        const std::string path = m_folder.File("three.evt");
        ArchiveProbe::SetTime(1, 0);
        m_probe->value = 10;
        // Opening writes a record of the current value at once, so time 1 and value 10 must be set
        // before it. With two more records and the end record the file has 22 + 3 * 106 + 14 = 354
        // bytes.
        EXPECT_EQ(1, CMessageArchive::Open(CMessageArchive::kModeRecording, path.c_str()));
        for (float t : {2.0f, 3.0f}) {
            ArchiveProbe::SetTime(t, 1);
            m_probe->value = t * 10;
            CMessageArchive::Tick();
        }
        // Time moves on but the value stays 30, so this tick adds no record. Close then stamps the
        // end record with 4, which playback reports as its end time.
        ArchiveProbe::SetTime(4, 1);
        CMessageArchive::Tick(); // unchanged: nothing new
        CMessageArchive::Close();
        return path;
    }

    // Ticks at the given elapsed time until the archive closes or n ticks.
    void Play(int nState, float fElapsed, int n)
    {
        CMessageArchive::SetPlayState(nState);
        ArchiveProbe::SetTime(0, fElapsed);
        // Callers pass 100 where they expect the archive to close by itself. The count bounds the
        // loop, so a playback that does not end leads to a failed check instead of a hang.
        for (int i = 0; i < n && CMessageArchive::GetMode() == CMessageArchive::kModePlayback; ++i)
            CMessageArchive::Tick();
    }

    testsupport::TempFolder m_folder;
    ArchiveProbe* m_probe = new ArchiveProbe;
};

// A recording onto a named pipe would have put a plain file in its place
// once it ended: it is refused for what the file is, which stays a pipe.
TEST_F(MessageArchiveTest, aRecordingOntoANamedPipeIsRefusedAndThePipeStays)
{
    const std::string path = m_folder.File("pipe.evt");
    // Nothing reads from this pipe, and an ordinary open for writing would block until a reader
    // came. The kind of file therefore has to be known before such an open.
    ASSERT_EQ(0, ::mkfifo(path.c_str(), 0666));
    testsupport::StartEmptyLog();
    EXPECT_EQ(0, CMessageArchive::Open(CMessageArchive::kModeRecording, path.c_str()));
    EXPECT_EQ(CMessageArchive::kModeClosed, CMessageArchive::GetMode());
    EXPECT_EQ(std::vector<std::string>{"ERROR opening archive file " + path
                                       + ": it is a named pipe (fifo), not a regular file"},
              testsupport::LogLines());
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

TEST_F(MessageArchiveTest, aStartAndStopHoldsTheMagicTheForcedRecordAndTheEndRecord)
{
    const std::string path = m_folder.File("layout.evt");
    ArchiveProbe::SetTime(5, 0);
    ASSERT_EQ(1, CMessageArchive::Open(CMessageArchive::kModeRecording, path.c_str()));
    // A second Open while recording reports success but must not start over: another magic or
    // record would show in the size check below.
    EXPECT_EQ(1, CMessageArchive::Open(CMessageArchive::kModeRecording, path.c_str()));
    ArchiveProbe::SetTime(7, 2);
    CMessageArchive::Close();

    const std::vector<BYTE> bytes = ReadAll(path);
    // An object record is 12 bytes of header, 16 of identifier, 76 of payload and 2 of trailer,
    // 106 in all; the end record has no payload, 12 + 2 = 14. The ASSERT guards the indexing that
    // follows.
    ASSERT_EQ(22u + 106u + 14u, bytes.size());
    EXPECT_EQ("TALVEX_MESSAGE_ARCHIVE", std::string(bytes.begin(), bytes.begin() + 22));
    // The object's record: header, identifier, 76 bytes, trailer.
    EXPECT_EQ(106, WordAt(bytes, 22));
    // The header's second word tells the kind of record: 1 for an object's record, 2 for the end
    // record further down.
    EXPECT_EQ(1, WordAt(bytes, 24));
    float time;
    std::memcpy(&time, &bytes[26], 4);
    EXPECT_EQ(5.0f, time);
    EXPECT_EQ(3, WordAt(bytes, 30));
    EXPECT_EQ(0, WordAt(bytes, 32));
    EXPECT_EQ(0, std::memcmp(m_probe->GetUUID(false), &bytes[34], 16));
    EXPECT_EQ(106, WordAt(bytes, 22 + 104)) << "the trailer repeats the length";
    // The end record at the stop time.
    const std::size_t end = 22 + 106;
    EXPECT_EQ(14, WordAt(bytes, end));
    EXPECT_EQ(2, WordAt(bytes, end + 2));
    std::memcpy(&time, &bytes[end + 4], 4);
    EXPECT_EQ(7.0f, time);
    EXPECT_EQ(0, WordAt(bytes, end + 8));
    EXPECT_EQ(14, WordAt(bytes, end + 12));
}

TEST_F(MessageArchiveTest, playbackDeliversForwardOnceAndBackwardWhatWasInEffectBefore)
{
    const std::string path = RecordThreeValues();
    ASSERT_EQ(1, CMessageArchive::Open(CMessageArchive::kModePlayback, path.c_str()));
    EXPECT_EQ(1.0f, CMessageArchive::GetStartTime());
    EXPECT_EQ(4.0f, CMessageArchive::GetEndTime());

    Play(CMessageArchive::kStatePaused, 0.5f, 3);
    EXPECT_EQ((std::vector<float>{10}), m_probe->played) << "the first record is due at once";
    Play(CMessageArchive::kStatePlaying, 0.5f, 3); // to 2.5
    EXPECT_EQ((std::vector<float>{10, 20}), m_probe->played);
    m_probe->played.clear();
    // Going back past 2 s brings the value of 1 s once and does not repeat 20. The 100 ticks are a
    // bound; the archive is expected to close before they run out.
    Play(CMessageArchive::kStateRewind, 0.5f, 100);
    EXPECT_EQ((std::vector<float>{10}), m_probe->played)
        << "back over the record of 2 s, the one of 1 s is in effect; before 1 s none is";
    EXPECT_EQ(CMessageArchive::kModeClosed, CMessageArchive::GetMode())
        << "falling below the first record's time ends playback";
    EXPECT_EQ(CMessageArchive::kStateClosed, CMessageArchive::GetPlayState());
}

TEST_F(MessageArchiveTest, atEveryTimeTheLastRecordAtOrBeforeItIsInEffectWhicheverWayPlaybackCame)
{
    // Still for 30 s, then two moves, then still again until 60 s.
    const std::string path = m_folder.File("sparse.evt");
    ArchiveProbe::SetTime(0, 0);
    m_probe->value = 0;
    ASSERT_EQ(1, CMessageArchive::Open(CMessageArchive::kModeRecording, path.c_str()));
    for (float t : {30.0f, 31.0f}) {
        ArchiveProbe::SetTime(t, 1);
        m_probe->value = t;
        CMessageArchive::Tick();
    }
    ArchiveProbe::SetTime(60, 1);
    CMessageArchive::Close();

    ASSERT_EQ(1, CMessageArchive::Open(CMessageArchive::kModePlayback, path.c_str()));
    CMessageArchive::SetPlayState(CMessageArchive::kStatePaused);
    struct Case {
        float time;
        float inEffect;
    };
    // The visits jump both ways and land before, on and after the recorded times. From 45 to 21
    // two records are passed backwards and the value of 0 s must return; at exactly 30 the record
    // of 30 s already counts.
    const Case visits[] = {
        {5, 0}, {29.9f, 0}, {30, 30}, {30.5f, 30}, {45, 31}, {21, 0}, {31, 31}, {30.99f, 30},
        {0.5f, 0}, {59, 31}, {30, 30}, {29.99f, 0}, {31.5f, 31}, {0, 0},
    };
    for (const Case& visit : visits) {
        CMessageArchive::SetPlaybackTime(visit.time);
        CMessageArchive::Tick();
        // The list is not cleared between visits. When a visit crosses no record, as from 5 to
        // 29.9, the last entry is still the value in effect, so back() fits either case.
        ASSERT_FALSE(m_probe->played.empty());
        EXPECT_EQ(visit.inEffect, m_probe->played.back()) << "at " << visit.time;
    }
    EXPECT_EQ(CMessageArchive::kModePlayback, CMessageArchive::GetMode());
}

TEST_F(MessageArchiveTest, fastForwardRunsAtTwiceTheRateAndStopsAtTheEnd)
{
    const std::string path = RecordThreeValues();
    ASSERT_EQ(1, CMessageArchive::Open(CMessageArchive::kModePlayback, path.c_str()));
    // Each tick adds 0.25 * 2 = 0.5 s, so two ticks lead from 1 to exactly 2 s, where the record
    // of 2 s is already due.
    Play(CMessageArchive::kStateFastForward, 0.25f, 2);
    EXPECT_EQ(2.0f, CMessageArchive::GetPlaybackTime());
    EXPECT_EQ((std::vector<float>{10, 20}), m_probe->played);
    Play(CMessageArchive::kStateFastForward, 0.25f, 100);
    EXPECT_EQ((std::vector<float>{10, 20, 30}), m_probe->played);
    EXPECT_EQ(4.0f, CMessageArchive::GetPlaybackTime());
    EXPECT_EQ(CMessageArchive::kModeClosed, CMessageArchive::GetMode());
    EXPECT_EQ(CMessageArchive::kStateClosed, CMessageArchive::GetPlayState());
}

TEST_F(MessageArchiveTest, theTimeTextAndPositionMeasureFromTheStartInWholeSeconds)
{
    const std::string path = RecordThreeValues(); // 1 s to 4 s
    ASSERT_EQ(1, CMessageArchive::Open(CMessageArchive::kModePlayback, path.c_str()));
    struct Case {
        int state;
        float playbackTime;
        const char* text;
        int position;
    };
    // Position is in thousandths of the span from 1 to 4 s, cut to a whole number: 3.5 gives 2.5 /
    // 3 * 1000 = 833. Seconds are cut too, so 2.99 - 1 = 1.99 shows 0:01. The closed state shows
    // 0:00 whatever the time. A time past the end is not limited: 75.5 / 3 * 1000 gives 25166.
    const Case cases[] = {
        {CMessageArchive::kStateClosed, 3.5f, "0:00", 833},
        {CMessageArchive::kStatePlaying, 1.0f, "0:00", 0},
        {CMessageArchive::kStatePaused, 2.99f, "0:01", 663},
        {CMessageArchive::kStateRewind, 4.0f, "0:03", 1000},
        {CMessageArchive::kStateFastForward, 76.5f, "1:15", 25166},
    };
    for (const Case& c : cases) {
        CMessageArchive::SetPlayState(c.state);
        CMessageArchive::SetPlaybackTime(c.playbackTime);
        EXPECT_EQ(c.text, CMessageArchive::GetTimeText()) << c.playbackTime;
        EXPECT_EQ(c.position, CMessageArchive::GetPosition()) << c.playbackTime;
    }
    CMessageArchive::SetPosition(500);
    EXPECT_FLOAT_EQ(2.5f, CMessageArchive::GetPlaybackTime());

    CMessageArchive::Close();
    ArchiveProbe::SetTime(10, 0);
    ASSERT_EQ(1, CMessageArchive::Open(CMessageArchive::kModeRecording, path.c_str()));
    CMessageArchive::SetPlayState(CMessageArchive::kStateRecording);
    // From the start at 10 to 131.5 are 121.5 s, cut to 2:01. The text follows the clock without a
    // tick.
    ArchiveProbe::SetTime(131.5f, 1);
    EXPECT_EQ("2:01", CMessageArchive::GetTimeText()) << "recording counts simulation time";
}

TEST_F(MessageArchiveTest, anArchiveWithoutRecordsHasPositionZero)
{
    const std::string path = m_folder.File("empty.evt");
    WriteAll(path, std::vector<BYTE>(CArchiveReader::kMagic, CArchiveReader::kMagic + 22));
    ASSERT_EQ(1, CMessageArchive::Open(CMessageArchive::kModePlayback, path.c_str()));
    CMessageArchive::SetPlaybackTime(0.5f);
    EXPECT_EQ(0, CMessageArchive::GetPosition()) << "start and end coincide: nothing to divide by";
}

TEST_F(MessageArchiveTest, aRecordForAnObjectThatIsGoneIsLoggedAndPlaybackGoesOn)
{
    const std::string path = RecordThreeValues();
    const std::string id = platform::UuidToText(*m_probe->GetUUID(false));
    delete m_probe;
    m_probe = nullptr;
    testsupport::StartEmptyLog();
    ASSERT_EQ(1, CMessageArchive::Open(CMessageArchive::kModePlayback, path.c_str()));
    Play(CMessageArchive::kStatePlaying, 0.5f, 100);
    const std::vector<std::string> lines = testsupport::LogLines();
    // Three records lead to three lines, which shows that playback went on after the first one
    // found no object.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("ERROR: Can't find object for UUID " + id, lines[2]);
}

TEST_F(MessageArchiveTest, filesWithoutAWholeMagicAreRefusedWithTheirReason)
{
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        const char* message;
    };
    const std::string magic = "TALVEX_MESSAGE_ARCHIVE";
    std::vector<Case> cases = {
        {"empty", {}, "ERROR: File mapping failed for %s: the file is empty"},
        {"other magic", std::vector<BYTE>(magic.begin(), magic.end()),
         "ERROR: Invalid header on file %s: it does not begin as a message archive"},
    };
    cases[1].bytes[0] = 'X';
    // Tries the first 1 to 21 bytes of the magic: content that matches as far as it goes must not
    // pass for a whole one. Length 0 has its own message above.
    for (std::size_t n = 1; n <= 21; ++n)
        cases.push_back({"short", std::vector<BYTE>(magic.begin(), magic.begin() + n),
                         "ERROR: Invalid header on file %s: it does not begin as a message archive"});
    const std::string path = m_folder.File("bad.evt");
    for (const Case& c : cases) {
        WriteAll(path, c.bytes);
        testsupport::StartEmptyLog();
        EXPECT_EQ(0, CMessageArchive::Open(CMessageArchive::kModePlayback, path.c_str())) << c.what;
        EXPECT_EQ(CMessageArchive::kModeClosed, CMessageArchive::GetMode());
        char expected[512];
        std::snprintf(expected, sizeof expected, c.message, path.c_str());
        EXPECT_EQ(std::vector<std::string>{expected}, testsupport::LogLines())
            << c.what << " of " << c.bytes.size() << " bytes";
    }
    testsupport::StartEmptyLog();
    const std::string missing = m_folder.File("missing.evt");
    EXPECT_EQ(0, CMessageArchive::Open(CMessageArchive::kModePlayback, missing.c_str()));
    EXPECT_EQ(std::vector<std::string>{"ERROR opening archive file " + missing + ": No such file or directory"},
              testsupport::LogLines());

    WriteAll(path, std::vector<BYTE>(magic.begin(), magic.end()));
    EXPECT_EQ(1, CMessageArchive::Open(CMessageArchive::kModePlayback, path.c_str()))
        << "the magic alone is an archive without records";
    Play(CMessageArchive::kStatePlaying, 0.1f, 1);
    EXPECT_EQ(CMessageArchive::kModeClosed, CMessageArchive::GetMode()) << "and ends at once";
}

// What stands where a recording to play should be and is no file to read
// is told once with its reason, in the archive's own line (the play
// controls tell it in their box alone).
TEST_F(MessageArchiveTest, aRecordingThatIsNoFileToReadIsToldOnceWithItsReason)
{
    CLog::SayRefusedFiles();
    const std::string path = m_folder.File("refused.evt");
    for (const testsupport::NoFileToRead& c : testsupport::kNoFileToRead) {
        SCOPED_TRACE(c.what);
        c.make(path);
        testsupport::StartEmptyLog();
        EXPECT_EQ(0, CMessageArchive::Open(CMessageArchive::kModePlayback, path.c_str()));
        const std::vector<std::string> logged = testsupport::LogLines();
        ASSERT_EQ(1u, logged.size()) << testing::PrintToString(logged);
        EXPECT_NE(std::string::npos, logged[0].find(c.reason)) << logged[0];

        std::filesystem::remove_all(path);
    }
}

TEST_F(MessageArchiveTest, playbackOfADamagedArchiveStopsBeforeTheDamageWithALogLine)
{
    const std::vector<BYTE> good = ReadAll(RecordThreeValues());
    ASSERT_EQ(22u + 3 * 106 + 14, good.size());
    // The second record starts at 22 + 106 = 128, the byte that the expected log line names. The
    // first record stays whole and playable.
    const std::size_t second = 22 + 106;
    struct Case {
        const char* what;
        void (*damage)(std::vector<BYTE>& bytes, std::size_t at);
    };
    // Offsets count from the start of the record: length at 0, time at 4, payload from 28, trailer
    // at 104. The field of view is the last four bytes of the payload, 72 to 75.
    const Case cases[] = {
        {"zero length", [](std::vector<BYTE>& b, std::size_t at) { b[at] = b[at + 1] = 0; }},
        {"length past the end", [](std::vector<BYTE>& b, std::size_t at) { b[at] = 0xFF; b[at + 1] = 0xFF; }},
        {"trailer that does not match", [](std::vector<BYTE>& b, std::size_t at) { b[at + 104] = 105; }},
        {"payload shorter than the camera reads",
         [](std::vector<BYTE>& b, std::size_t at) {
             // Length and trailer agree here, 12 + 16 + 10 + 2 = 40 with the trailer at 38, so the
             // short payload is the one thing wrong. The length's high byte is already 0, since
             // 106 fits in one byte.
             b[at] = 40; // header, identifier, 10 bytes of payload
             b[at + 38] = 40;
             b[at + 39] = 0;
         }},
        {"cut off in the middle", [](std::vector<BYTE>& b, std::size_t at) { b.resize(at + 50); }},
        {"time that is no number", [](std::vector<BYTE>& b, std::size_t at) { PutFloat(b, at + 4, NAN); }},
        {"infinite time", [](std::vector<BYTE>& b, std::size_t at) { PutFloat(b, at + 4, INFINITY); }},
        {"matrix that is no number", [](std::vector<BYTE>& b, std::size_t at) { PutFloat(b, at + 28 + 20, NAN); }},
        {"infinite field of view",
         [](std::vector<BYTE>& b, std::size_t at) { PutFloat(b, at + 28 + 72, -INFINITY); }},
    };
    const std::string path = m_folder.File("damaged.evt");
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = good;
        c.damage(bytes, second);
        WriteAll(path, bytes);
        testsupport::StartEmptyLog();
        m_probe->played.clear();
        ASSERT_EQ(1, CMessageArchive::Open(CMessageArchive::kModePlayback, path.c_str())) << c.what;
        // The end record with its 4 s lies behind the damage, so the end time falls back to that
        // of the last whole record.
        EXPECT_EQ(1.0f, CMessageArchive::GetEndTime()) << c.what;
        Play(CMessageArchive::kStatePlaying, 0.5f, 100);
        EXPECT_EQ((std::vector<float>{10}), m_probe->played) << c.what;
        EXPECT_EQ(CMessageArchive::kModeClosed, CMessageArchive::GetMode()) << c.what;
        ASSERT_EQ(1u, testsupport::LogLines().size()) << c.what;
        EXPECT_EQ("ERROR: Archive file " + path + " is damaged after byte 128; only the records "
                  "before it play", testsupport::LogLines()[0]) << c.what;
        // The time shown never comes from the damaged record.
        CMessageArchive::SetPlayState(CMessageArchive::kStatePaused);
        // The paused state matters here: a closed one shows 0:00 whatever the time, and would hide
        // a wrong time.
        EXPECT_EQ("0:00", CMessageArchive::GetTimeText()) << c.what;
    }
}

// Files of this process may not grow past a limit: at the start the magic
// does not fit and the open fails, leaving an earlier recording of that name
// as it was; later the third record is written only in part. Either way one
// line names the file and the reason.
TEST_F(MessageArchiveTest, aWriteFailureStopsRecordingAndLeavesAReadableArchive)
{
    const std::string path = m_folder.File("full.evt");
    const std::string earlier = "TALVEX_MESSAGE_ARCHIVE of an earlier run";
    // A limit of 10 is too small for the 22 bytes of magic. With 300, the magic and two records
    // take 234 bytes and a third would need 340, so it breaks off. The end record fits once that
    // piece is gone: 234 + 14 = 248.
    const struct {
        const char* what;
        rlim_t limit;
        bool bEarlier; // a recording of that name stands there before
        int opened;
        std::string line;
        std::size_t size;
    } cases[] = {
        {"at the start", 10, false, 0, "ERROR opening archive file " + path + ": File too large", 0},
        {"at the start, over an earlier recording", 10, true, 0,
         "ERROR opening archive file " + path + ": File too large", 0},
        {"on the way", 300, false, 1,
         "Message box \"Message archive\": Error writing archive file\n\n" + path
             + ": File too large\n\nThe recording stopped; what was recorded before is kept.",
         22u + 2 * 106 + 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        if (c.bEarlier)
            std::ofstream(path, std::ios::binary) << earlier;
        testsupport::StartEmptyLog();
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        // A write past the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored the write fails with EFBIG instead, which reads "File too large".
        auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Lowers the soft limit alone. A process without privileges could not raise a lowered hard
        // limit again afterwards.
        rlimit small = previous;
        small.rlim_cur = c.limit;
        setrlimit(RLIMIT_FSIZE, &small);
        ArchiveProbe::SetTime(1, 0);
        const int opened = CMessageArchive::Open(CMessageArchive::kModeRecording, path.c_str());
        // The ticks run even when the open failed, and the one at 4 s comes after the third record
        // has stopped the recording. Neither may add a second log line.
        for (float t : {2.0f, 3.0f, 4.0f}) {
            ArchiveProbe::SetTime(t, 1);
            m_probe->value = t;
            CMessageArchive::Tick();
        }
        const int mode = CMessageArchive::GetMode();
        // Limit and handler are put back before the checks, so an ASSERT that leaves the test
        // early does not leave them in force for later tests.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_EQ(c.opened, opened);
        EXPECT_EQ(CMessageArchive::kModeClosed, mode);
        EXPECT_EQ(std::vector<std::string>{c.line}, testsupport::LogLines());
        if (!c.opened) {
            EXPECT_EQ("File too large", CMessageArchive::GetOpenFailure());
            EXPECT_EQ(c.bEarlier, std::filesystem::exists(path)) << "no file is made";
            if (c.bEarlier) {
                const std::vector<BYTE> kept = ReadAll(path);
                EXPECT_EQ(earlier, std::string(kept.begin(), kept.end()));
            }
            // Counting the folder's entries also shows that no temporary file stays behind: one
            // entry with an earlier recording, none without.
            EXPECT_EQ(c.bEarlier ? 1 : 0, std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}));
            continue;
        }
        const std::vector<BYTE> bytes = ReadAll(path);
        // The reader judges the bytes directly. A torn third record left in the file would make it
        // report damage.
        CArchiveReader reader;
        ASSERT_TRUE(reader.Open(bytes.data(), bytes.size(), nullptr));
        EXPECT_FALSE(reader.IsDamaged());
        EXPECT_EQ(c.size, bytes.size()) << "two whole records and the end record";
        EXPECT_EQ(2, WordAt(bytes, bytes.size() - 12));
    }
}

} // namespace
