/*
 * Checks video capture and snapshots from three sides: the frame image as raw bytes, the file and
 * setting names as strings, and the finished AVI as read back from disk. Frames reach the AVI in
 * two ways: ProcessFrame grabs them from the null device's window, or a test builds a Source,
 * converts it with MakeFrameImage and hands it to OutputFrameToAVI, which needs no window. The
 * capture settings and state are static, so the fixture sets them before each test and ends any
 * capture afterwards. An AVI is read back only after the capture has ended, because the file
 * appears under its own name only then.
 */
#include "platform/NullDevice.h"
#include "app/services/Timer.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"
#include "app/services/RegistrySettings.h"
#include "support/AviReadback.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "view/CaptureModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>

namespace {

using Image = std::vector<std::uint8_t>;

// Copies four bytes rather than casting the pointer, because header fields such as the ones at 2,
// 18 and 22 are not aligned to four bytes. The value comes out in the machine's own byte order,
// which matches the file's only on a little-endian machine. The image must hold at least offset +
// 4 bytes.
std::uint32_t Field32(const Image& image, int offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, &image[std::size_t(offset)], 4);
    return value;
}

// A source copy of w x h pixels (blue, green, red, unused), top row first.
struct Source {
    int width, height;
    std::vector<std::uint8_t> bgrx;
    // The buffer starts zeroed, so a pixel that Set never touches is black and the fourth byte
    // stays 0.
    Source(int w, int h) : width(w), height(h), bgrx(std::size_t(w) * std::size_t(h) * 4, 0) {}
    void Set(int x, int y, std::uint8_t b, std::uint8_t g, std::uint8_t r)
    {
        // Four bytes a pixel with no gap between rows: in a 64 wide source, pixel (3, 2) starts at
        // byte (2 * 64 + 3) * 4 = 524. The position is not checked against the size.
        std::uint8_t* p = &bgrx[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
};

// The output pixel (x, y), y counted from the top, of a frame image.
const std::uint8_t* Pixel(const Image& image, int x, int y)
{
    // The size is read from the image's own header, so the lookup also holds when the width made
    // differs from the width asked for.
    const int width = int(Field32(image, 18));
    const int height = int(Field32(image, 22));
    // Rows are stored bottom-up, so the top row is the last one: in a 32 x 24 image, pixel (1, 0)
    // starts (23 * 32 + 1) * 3 = 2211 bytes after the header. Leaving out row padding is right
    // only because widths are multiples of four, which makes width * 3 a multiple of four too.
    return &image[CCaptureModule::kBmpHeaderSize + (std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 3];
}

Source Checkerboard(int w, int h)
{
    Source source(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Neighbours along a row or a column always differ, while pixels two apart are equal.
            // The averaging test relies on both: a 2 x 2 block holds two black and two white
            // pixels, and a step of two stays on one colour.
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            source.Set(x, y, v, v, v);
        }
    return source;
}

// Shared ground for the capture tests. CCaptureModule keeps its settings in static members, so
// whatever one test changes would reach the next one if SetUp did not write them all again.
class CaptureTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::StartEmptyLog();
        platform::MessageBoxService::SetScripted(true);
        platform::MessageBoxService::ClearHistory();
        // Window and antialias are the defaults here. With the window flag StartCapture enters
        // kWindowVideo; a test that clears the flags gets kDesktopVideo instead.
        CCaptureModule::m_dwFlags = CCaptureModule::kFlagWindow | CCaptureModule::kFlagAntialias;
        CCaptureModule::m_nWidth = 64;
        CCaptureModule::m_nHeight = 48;
        CCaptureModule::m_nLengthSeconds = 30;
        CCaptureModule::m_strFileName = folder.File("clip.avi");
    }
    void TearDown() override
    {
        // Ends a capture that a failed ASSERT, or a test that stops while recording, has left
        // running.
        CCaptureModule::EndCapture();
        // The split test lowers this static threshold to a few frames. Left that low, it would cut
        // the 901 frame video into parts.
        CCaptureModule::SetSplitThreshold(2000000000);
        // Must happen here, while the null device still exists: the fixture's members are
        // destroyed only after TearDown returns.
        CGameObject::RestoreAllDeviceObjects(nullptr);
        platform::MessageBoxService::ClearHistory();
    }

    // A window of 128 x 96 cleared to one colour, as the null device reads back.
    void OpenWindow(D3DCOLOR color)
    {
        // The window is twice the 64 x 48 video in both directions, so a grabbed frame also goes
        // through scaling.
        device = std::make_unique<nulltest::NullDevice>(128, 96);
        CGameObject::RestoreAllDeviceObjects(device->Get());
        (*device)->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0);
    }

    // Declared first and so destroyed last, after the device and the timer.
    testsupport::TempFolder folder;
    std::unique_ptr<nulltest::NullDevice> device;
    // The tests read the fixed step through this timer: StartCapture sets it to 0.03333 s, and the
    // end of a capture sets it back.
    CTimer master;
};

TEST_F(CaptureTest, framesAreBmpImagesWithWidthsRoundedDownToMultiplesOfFour)
{
    const Source source(16, 16);
    const struct {
        // Rounding down clears the remainder by four: 643 = 4 * 160 + 3 gives 640, while 644
        // stays. Rows of 640 * 3 = 1920 bytes then need no padding.
        int asked, made;
    } cases[] = {{641, 640}, {643, 640}, {644, 644}};
    for (const auto& c : cases) {
        const Image image = CCaptureModule::MakeFrameImage(source.bgrx.data(), 16, 16, c.asked, 10, true);
        // For the first case this is 54 + 640 * 3 * 10 = 19254 bytes. It is an ASSERT because the
        // header reads below index into the image.
        ASSERT_EQ(std::size_t(54 + c.made * 3 * 10), image.size()) << c.asked;
        EXPECT_EQ('B', image[0]);
        EXPECT_EQ('M', image[1]);
        EXPECT_EQ(image.size(), Field32(image, 2));
        // The pixels start after the 14 byte file header and the 40 byte info header.
        EXPECT_EQ(54u, Field32(image, 10));
        EXPECT_EQ(40u, Field32(image, 14));
        EXPECT_EQ(std::uint32_t(c.made), Field32(image, 18));
        EXPECT_EQ(10u, Field32(image, 22)) << "positive: rows stored bottom-up";
        // One 32 bit read covers two 16 bit fields: the plane count at 26 lands in the low half
        // and the bit count at 28 in the high half.
        EXPECT_EQ(24u << 16 | 1u, Field32(image, 26)) << "one plane of 24 bits";
        EXPECT_EQ(std::uint32_t(c.made * 3 * 10), Field32(image, 34));
        EXPECT_EQ(11808u, Field32(image, 38));
    }
}

TEST_F(CaptureTest, areaAveragingGreysACheckerboardWhileNearestPixelsKeepIt)
{
    const Source board = Checkerboard(64, 48);
    // Halving the board makes each output pixel the mean of a 2 x 2 block: (0 + 255 + 255 + 0) / 4
    // = 127.5, which the tolerance of 2 allows to be rounded either way.
    const Image averaged = CCaptureModule::MakeFrameImage(board.bgrx.data(), 64, 48, 32, 24, true);
    for (int y : {0, 11, 22})
        for (int x : {1, 15, 30})
            EXPECT_NEAR(127, Pixel(averaged, x, y)[1], 2) << x << ", " << y;
    const Image nearest = CCaptureModule::MakeFrameImage(board.bgrx.data(), 64, 48, 32, 24, false);
    // Every second source pixel of every second row: all of one colour.
    for (int y : {0, 11, 22})
        for (int x : {1, 15, 30})
            EXPECT_EQ(0, Pixel(nearest, x, y)[1]) << x << ", " << y;

    // The top of the source is the top of the picture, and channels stay apart.
    Source marked(8, 8);
    // Three different values, so that swapped channels would show.
    marked.Set(0, 0, 10, 20, 30);
    const Image same = CCaptureModule::MakeFrameImage(marked.bgrx.data(), 8, 8, 8, 8, false);
    EXPECT_EQ(10, Pixel(same, 0, 0)[0]);
    EXPECT_EQ(20, Pixel(same, 0, 0)[1]);
    EXPECT_EQ(30, Pixel(same, 0, 0)[2]);
    // Source row 7 is black. An image turned upside down would have its 30 here instead of at the
    // top.
    EXPECT_EQ(0, Pixel(same, 0, 7)[2]);
}

TEST_F(CaptureTest, laterPartsReplaceOnlyTheFileNamesOwnExtension)
{
    // Part 1 keeps the name as given. Later parts put _N before the extension, or add _N.avi when
    // there is none. A dot counts as an extension only after the last separator, so the dots in
    // my.videos and v1.0 are left alone, and in a.b.avi only the last dot counts.
    const struct {
        const char* name;
        int part;
        const char* expected;
    } cases[] = {
        {"clip.avi", 1, "clip.avi"},
        {"clip.avi", 2, "clip_2.avi"},
        {"C:\\videos\\clip.avi", 12, "C:\\videos\\clip_12.avi"},
        {"C:\\my.videos\\clip", 2, "C:\\my.videos\\clip_2.avi"},
        {"/tmp/v1.0/clip", 3, "/tmp/v1.0/clip_3.avi"},
        {"clip", 2, "clip_2.avi"},
        {"a.b.avi", 2, "a.b_2.avi"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CCaptureModule::PartFileName(c.name, c.part)) << c.name << " part " << c.part;
    // A name of 304 characters must come out as 306, with nothing cut off at a fixed path length.
    const std::string longName = std::string(300, 'x') + ".avi";
    EXPECT_EQ(std::string(300, 'x') + "_2.avi", CCaptureModule::PartFileName(longName.c_str(), 2));
}

TEST_F(CaptureTest, theVideoNameIsStoredInThisSystemsFormWhetherDefaultOrGiven)
{
    // Settings of the test's own, so the default name is what a first run sees.
    const char* previous = std::getenv("BRELMORA_CONFIG_DIR");
    // The value is copied because the pointer from getenv may stop being valid once setenv changes
    // the same variable.
    const std::string saved = previous ? previous : "";
    setenv("BRELMORA_CONFIG_DIR", folder.Path().c_str(), 1);
    const std::string current = std::filesystem::current_path().string();
    // Backslashes are stored as slashes. The byte E7 alone is not valid UTF-8 and must pass
    // through unchanged; the escape ends before the o, which is no hexadecimal digit.
    const struct {
        const char* given; // nullptr: the first run's default
        std::string stored;
    } cases[] = {
        {nullptr, current + "/default.avi"},
        {"clips\\run.avi", "clips/run.avi"},
        {"clips\\Re\xE7on.avi", "clips/Re\xE7on.avi"},
    };
    // The null case has to come first. Each pass saves a name, so a later LoadSettings would
    // return that name and not the first run's default.
    for (const auto& c : cases) {
        CCaptureModule::LoadSettings();
        if (c.given)
            CCaptureModule::m_strFileName = c.given;
        CCaptureModule::SaveSettings();
        char stored[512] = "";
        // Reads the setting directly, past the module, so that the stored form is checked apart
        // from what LoadSettings makes of it.
        ReadRegistryString("VideoCapture", "FileName", "", stored, sizeof stored);
        EXPECT_EQ(c.stored, stored) << (c.given ? c.given : "default");
        CCaptureModule::LoadSettings();
        EXPECT_EQ(c.stored, CCaptureModule::m_strFileName) << "read back, it names the same file";
    }
    if (previous)
        setenv("BRELMORA_CONFIG_DIR", saved.c_str(), 1);
    else
        unsetenv("BRELMORA_CONFIG_DIR");
}

// Names longer than 260 bytes, stored or made from a deep current folder,
// are read back whole: cut, they would name another file.
TEST_F(CaptureTest, aLongVideoNameStoredOrMadeInADeepFolderIsReadBackWhole)
{
    const char* previous = std::getenv("BRELMORA_CONFIG_DIR");
    const std::string saved = previous ? previous : "";
    setenv("BRELMORA_CONFIG_DIR", folder.Path().c_str(), 1);
    // Two folder names of 200 characters, because one name is usually limited to 255 bytes.
    // Together they take the path well past 260.
    const std::filesystem::path deep = folder.Path() / std::string(200, 'd') / std::string(200, 'e');
    std::filesystem::create_directories(deep);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(deep);

    // Nothing is stored yet in the test's own settings folder, so the name has to be built from
    // the current folder.
    CCaptureModule::LoadSettings();
    EXPECT_EQ((deep / "default.avi").string(), CCaptureModule::m_strFileName) << "the first run's default";
    const std::string stored = (deep / "clip.avi").string();
    WriteRegistryString("VideoCapture", "FileName", stored.c_str());
    CCaptureModule::LoadSettings();
    EXPECT_EQ(stored, CCaptureModule::m_strFileName);

    // The current folder belongs to the whole process, so later tests would otherwise resolve
    // their relative paths in this deep folder.
    std::filesystem::current_path(before);
    if (previous)
        setenv("BRELMORA_CONFIG_DIR", saved.c_str(), 1);
    else
        unsetenv("BRELMORA_CONFIG_DIR");
}

TEST_F(CaptureTest, snapshotNamesAndTimeCodesAreZeroPadded)
{
    // Each number is padded to its own width: four digits for the year, three for the last number
    // (6 becomes 006) and two for the rest.
    EXPECT_EQ("Snapshot_20070102_030405_006.bmp", CCaptureModule::SnapshotFileName(2007, 1, 2, 3, 4, 5, 6));
    // The last pair counts frames at 30 a second, so 29 is still second 0. In the last case 108000
    // frames are one hour, and 1830 / 30 = 61 seconds are the 01:01 after it.
    const struct {
        int frame;
        const char* code;
    } codes[] = {{0, "00:00:00:00"}, {29, "00:00:00:29"}, {900, "00:00:30:00"}, {1800, "00:01:00:00"},
                 {108000 + 1830, "01:01:01:00"}};
    for (const auto& c : codes)
        EXPECT_EQ(c.code, CCaptureModule::TimeCode(c.frame));
}

TEST_F(CaptureTest, aThirtySecondLimitWritesNineHundredAndOneFramesAtAFixedStep)
{
    OpenWindow(0xFF204060);
    CCaptureModule::StartCapture();
    EXPECT_EQ(CCaptureModule::kWindowVideo, CCaptureModule::GetState());
    EXPECT_FLOAT_EQ(0.03333f, master.GetFixedTimeStep());
    int frames = 0;
    // The bound of 1000 keeps the loop from running for ever if the length limit never ends the
    // recording.
    while (CCaptureModule::GetState() != CCaptureModule::kIdle && frames < 1000) {
        CCaptureModule::ProcessFrame();
        ++frames;
    }
    // 30 s at 30 frames a second is 900, and frame 0 comes on top: frames 0 to 900 are written.
    // The call that writes frame 900 also ends the recording, so the number of calls equals the
    // number of frames.
    EXPECT_EQ(901, frames);
    EXPECT_EQ(0.0f, master.GetFixedTimeStep()) << "real time again";
    const std::vector<std::string> log = testsupport::LogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(std::string::npos, log[log.size() - 2].find("00:00:30:00"));
    EXPECT_NE(std::string::npos, log.back().find("End AVI capture"));

    // Asks for the pixels of frame 900, the last one, which exists only if the final frame really
    // reached the file.
    const testsupport::AviReadback avi = testsupport::ReadAvi(folder.File("clip.avi"), 900);
    ASSERT_TRUE(avi.opened);
    EXPECT_DOUBLE_EQ(30.0, avi.framesPerSecond);
    EXPECT_EQ(901, avi.frames);
    EXPECT_EQ(64, avi.width);
    EXPECT_EQ(48, avi.height);
    EXPECT_TRUE(avi.allKeyFrames);
    ASSERT_EQ(std::size_t(64 * 48 * 3), avi.frame.size());
    // Pixels read back as blue, green, red, so the window colour 204060 comes out in reverse.
    EXPECT_EQ(0x60, avi.frame[0]);
    EXPECT_EQ(0x40, avi.frame[1]);
    EXPECT_EQ(0x20, avi.frame[2]);
}

TEST_F(CaptureTest, aKnownFrameReadsBackUprightAndALowerSplitStartsTheNextPart)
{
    // A red top half over a blue bottom half.
    Source source(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            source.Set(x, y, y < 24 ? 0 : 255, 0, y < 24 ? 255 : 0);
    const Image image = CCaptureModule::MakeFrameImage(source.bgrx.data(), 64, 48, 64, 48, false);
    const std::int64_t frameBytes = 64 * 48 * 3;
    // A frame is 64 * 48 * 3 = 9216 bytes, so the threshold is 27648. Two frames make 18432 and
    // stay below it; a third would reach it.
    CCaptureModule::SetSplitThreshold(3 * frameBytes);
    CCaptureModule::m_dwFlags |= CCaptureModule::kFlagNoLimit;
    CCaptureModule::StartCapture();
    for (int i = 0; i < 4; ++i)
        CCaptureModule::OutputFrameToAVI(image);
    // The third frame reaches the threshold and so opens part 2 as its sample 0.
    EXPECT_EQ(2, CCaptureModule::GetFilePart());
    // Part 2 holds the third and fourth frames as samples 0 and 1, so the next sample would be 2.
    EXPECT_EQ(2, CCaptureModule::GetStreamFrame());
    CCaptureModule::EndCapture();

    const testsupport::AviReadback first = testsupport::ReadAvi(folder.File("clip.avi"), 0);
    const testsupport::AviReadback second = testsupport::ReadAvi(folder.File("clip_2.avi"), 0);
    EXPECT_EQ(2, first.frames);
    EXPECT_EQ(2, second.frames);
    ASSERT_EQ(std::size_t(frameBytes), first.frame.size());
    // The read back frame has its top row first, unlike the image handed in. Row 5 lies in the red
    // half and row 40 in the blue one, both well away from the border at 24.
    const std::uint8_t* top = &first.frame[(5 * 64 + 5) * 3];
    const std::uint8_t* bottom = &first.frame[(40 * 64 + 5) * 3];
    EXPECT_EQ(255, top[2]) << "red at the top";
    EXPECT_EQ(0, top[0]);
    EXPECT_EQ(255, bottom[0]) << "blue at the bottom";
    EXPECT_EQ(0, bottom[2]);
}

// A video stopped part way would have cost the one it was recorded over: the
// file keeps the earlier video until the new one is finished, then takes it
// with the bits it had.
TEST_F(CaptureTest, aCaptureOverAnExistingFileReplacesItOnlyOnceTheVideoIsFinished)
{
    const std::string earlier = "RIFF of an earlier video";
    std::ofstream(folder.File("clip.avi"), std::ios::binary) << earlier;
    // Bits that a newly created file would not normally get, so finding them afterwards shows they
    // were carried over.
    std::filesystem::permissions(folder.File("clip.avi"), std::filesystem::perms(0600));
    const Source source(64, 48);
    const Image image = CCaptureModule::MakeFrameImage(source.bgrx.data(), 64, 48, 64, 48, false);
    CCaptureModule::StartCapture();
    for (int i = 0; i < 2; ++i)
        CCaptureModule::OutputFrameToAVI(image);
    // Opened between the frames and EndCapture, when the new video has begun but must not yet show
    // under this name.
    std::ifstream during(folder.File("clip.avi"), std::ios::binary);
    EXPECT_EQ(earlier, std::string(std::istreambuf_iterator<char>(during), {})) << "while the capture runs";

    CCaptureModule::EndCapture();
    EXPECT_EQ(2, testsupport::ReadAvi(folder.File("clip.avi"), 0).frames);
    EXPECT_EQ(std::filesystem::perms(0600),
              std::filesystem::status(folder.File("clip.avi")).permissions() & std::filesystem::perms::mask);
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder.Path()), {})) << "no temporary is left";
    EXPECT_TRUE(platform::MessageBoxService::History().empty());
}

// A path that cannot take a video, or a named pipe, which a finished video
// would have replaced with a plain file: one box with the file and why.
TEST_F(CaptureTest, anUnwritablePathShowsOneMessageAndEndsTheRecording)
{
    OpenWindow(0xFF000000);
    // Nobody opens the other end of the pipe, so opening it as a file could block; the capture has
    // to tell what it is and refuse it.
    ASSERT_EQ(0, ::mkfifo(folder.File("pipe.avi").c_str(), 0666));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder.File("missing/folder/clip.avi"), "No such file or directory"},
        {folder.File("pipe.avi"), "it is a named pipe (fifo), not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        platform::MessageBoxService::ClearHistory();
        CCaptureModule::m_strFileName = c.path;
        CCaptureModule::StartCapture();
        // The first frame fails and ends the recording, so the next two must add no second box.
        for (int i = 0; i < 3; ++i)
            CCaptureModule::ProcessFrame();
        ASSERT_EQ(1u, platform::MessageBoxService::History().size());
        EXPECT_EQ("Error opening AVI file\n\n" + c.path + ": " + c.reason,
                  platform::MessageBoxService::History()[0].text);
        EXPECT_EQ("CTalvex::OutputFrameToAVI()", platform::MessageBoxService::History()[0].caption);
        EXPECT_EQ(CCaptureModule::kIdle, CCaptureModule::GetState());
        EXPECT_EQ(0.0f, master.GetFixedTimeStep());
    }
    EXPECT_TRUE(std::filesystem::is_fifo(folder.File("pipe.avi")));
}

// The stream opens, but refuses the frame's format (rows that would need
// padding): the message names the format, and the recording ends.
TEST_F(CaptureTest, aFormatTheStreamRefusesShowsTheFormatsMessageAndEndsTheRecording)
{
    const Source source(64, 48);
    Image image = CCaptureModule::MakeFrameImage(source.bgrx.data(), 64, 48, 64, 48, false);
    // MakeFrameImage rounds widths to multiples of four, so this width has to be written into the
    // header by hand. Its rows take 62 * 3 = 186 bytes, which is not a multiple of four.
    constexpr std::uint32_t kUnpaddedWidth = 62;
    std::memcpy(&image[18], &kUnpaddedWidth, 4);
    // Shortened to match the new header, 54 + 186 * 48 = 8982 bytes, so that the width is the only
    // thing to refuse.
    image.resize(54 + std::size_t(kUnpaddedWidth) * 3 * 48);
    CCaptureModule::StartCapture();
    CCaptureModule::OutputFrameToAVI(image);
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Error setting AVI stream format", platform::MessageBoxService::History()[0].text);
    EXPECT_EQ("CTalvex::OutputFrameToAVI()", platform::MessageBoxService::History()[0].caption);
    EXPECT_EQ(CCaptureModule::kIdle, CCaptureModule::GetState());
}

// A run paced by the test seam's fixed step, in milliseconds, keeps that
// step once a capture ends; anything but a positive number leaves the clock
// in charge.
TEST_F(CaptureTest, anEndedCaptureGoesBackToTheRunsOwnStep)
{
    // The variable is in milliseconds and the timer in seconds, so 20 gives 0.02. Zero, a negative
    // number and a word all end at 0, the same as no variable.
    const struct {
        const char* stepMs;
        float step;
    } runs[] = {{nullptr, 0.0f}, {"20", 0.02f}, {"0", 0.0f}, {"-50", 0.0f}, {"fast", 0.0f}};
    for (const auto& run : runs) {
        if (run.stepMs)
            setenv("BRELMORA_STEP_MS", run.stepMs, 1);
        else
            unsetenv("BRELMORA_STEP_MS");
        CCaptureModule::StartCapture();
        // The capture's own step wins while it runs, whatever the variable says.
        EXPECT_FLOAT_EQ(0.03333f, master.GetFixedTimeStep());
        CCaptureModule::EndCapture();
        EXPECT_FLOAT_EQ(run.step, master.GetFixedTimeStep()) << (run.stepMs ? run.stepMs : "unset");
    }
    // Other tests expect a step of 0 after a capture, which holds only while this variable is not
    // set.
    unsetenv("BRELMORA_STEP_MS");
}

TEST_F(CaptureTest, aSnapshotIsAnAveragedWindowFrameWrittenWholeAndIgnoredWhileRecording)
{
    OpenWindow(0xFF808080);
    // The video settings would grab the desktop without antialias.
    CCaptureModule::m_dwFlags = 0;
    const std::filesystem::path before = std::filesystem::current_path();
    // The snapshot is written to the current folder, so an empty one makes the search for it
    // exact.
    std::filesystem::current_path(folder.Path());
    CCaptureModule::RequestSnapshot();
    // A request only marks the snapshot as pending; the next ProcessFrame takes it and returns to
    // idle.
    EXPECT_EQ(CCaptureModule::kSnapshotPending, CCaptureModule::GetState());
    CCaptureModule::ProcessFrame();
    EXPECT_EQ(CCaptureModule::kIdle, CCaptureModule::GetState());
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        shots.push_back(entry.path());
    // Set back before the ASSERT below, which would otherwise leave the test with the folder still
    // changed.
    std::filesystem::current_path(before);
    ASSERT_EQ(1u, shots.size());
    EXPECT_EQ(0u, shots[0].filename().string().find("Snapshot_"));
    EXPECT_EQ(".bmp", shots[0].extension().string());
    std::ifstream in(shots[0], std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    const Image file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A snapshot is 640 x 480 whatever the video settings say: 54 + 921600 bytes, though the
    // fixture asks for 64 x 48.
    ASSERT_EQ(std::size_t(54 + 640 * 480 * 3), file.size());
    EXPECT_EQ(640u, Field32(file, 18));
    EXPECT_EQ(480u, Field32(file, 22));
    EXPECT_NEAR(0x80, Pixel(file, 320, 240)[1], 1);

    CCaptureModule::StartCapture();
    // A request while recording leaves the state alone. With the flags at 0 that state is the
    // desktop video.
    CCaptureModule::RequestSnapshot();
    EXPECT_EQ(CCaptureModule::kDesktopVideo, CCaptureModule::GetState());
}

} // namespace
