// Every way the program reads a file meets a folder, a named pipe, a device
// (named or behind a link), a loop of links, an unreadable file, an empty one
// and a file too large for its kind where the file should be: each is refused
// before it is read, said once with the file and what it is, and nothing
// waits on the pipe. The ways are those of the code: the whole-file reader
// (kept copies, hosts), the XML document (every XML file), the settings
// store, X files, wave files, MIDI songs, textures, shaders, effects, the
// mapped files (terrain, recordings) and the pictures of the windows.
#include "platform/audio/MusicSynth.h"
#include "platform/audio/WaveFile.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/d3dx/XFileReader.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/ReadFile.h"
#include "platform/gfx/effects/D3DXEffectFunctions.h"
#include "platform/gfx/effects/D3DXShader.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"
#include "platform/win/PictureFile.h"
#include "platform/xml/DomDocument.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::fs::FileKind;

struct Reader {
    const char* name;
    FileKind kind;
    // False when the file was not read; *pReason the reason the caller is
    // given, empty where the reader gives none.
    std::function<bool(const std::string& path, std::string* pReason)> read;
};

std::vector<Reader> Readers()
{
    return {
        {"whole file", FileKind::kOther,
         [](const std::string& path, std::string* pReason) {
             std::string bytes;
             return platform::fs::ReadNativeFile(path, &bytes, FileKind::kOther, pReason);
         }},
        {"XML document", FileKind::kXml,
         [](const std::string& path, std::string* pReason) {
             platform::xml::DomDocument document;
             const bool loaded = document.LoadFile(path);
             *pReason = document.GetLoadFailure();
             return loaded;
         }},
        {"settings store", FileKind::kSettings,
         [](const std::string& path, std::string*) {
             // An unreadable store reads as an empty one.
             platform::RegistryFile store(path);
             return store.HasKey("Software");
         }},
        {"X file", FileKind::kMesh,
         [](const std::string& path, std::string*) {
             platform::d3dx::XFileScene scene;
             return platform::d3dx::ReadXFile(path, &scene);
         }},
        {"wave file", FileKind::kSound,
         [](const std::string& path, std::string* pReason) {
             platform::audio::WaveFile wave;
             const bool opened = wave.Open(path);
             *pReason = wave.GetReadFailure();
             return opened;
         }},
        {"MIDI song", FileKind::kMusic,
         [](const std::string& path, std::string*) {
             std::vector<unsigned char> song;
             return platform::audio::MusicSynth::LoadMidiFile(path.c_str(), &song);
         }},
        {"texture", FileKind::kPicture,
         [](const std::string& path, std::string*) {
             LPDIRECT3DTEXTURE9 texture = nullptr;
             return SUCCEEDED(D3DXCreateTextureFromFileA(nullptr, path.c_str(), &texture));
         }},
        {"shader", FileKind::kShader,
         [](const std::string& path, std::string* pReason) {
             LPD3DXBUFFER code = nullptr;
             LPD3DXBUFFER errors = nullptr;
             const HRESULT hr = D3DXCompileShaderFromFileA(path.c_str(), nullptr, nullptr, "main", "vs_1_1", 0, &code,
                                                           &errors, nullptr);
             if (errors) {
                 *pReason = static_cast<const char*>(errors->GetBufferPointer());
                 errors->Release();
             }
             return SUCCEEDED(hr);
         }},
        {"effect", FileKind::kShader,
         [](const std::string& path, std::string*) {
             LPD3DXEFFECT effect = nullptr;
             return SUCCEEDED(
                 D3DXCreateEffectFromFileA(nullptr, path.c_str(), nullptr, nullptr, 0, nullptr, &effect, nullptr));
         }},
        {"terrain mapped for editing", FileKind::kTerrain,
         [](const std::string& path, std::string* pReason) {
             platform::MappedFile file;
             return file.Open(path, platform::MappedFile::Access::ReadWrite, FileKind::kTerrain, pReason);
         }},
        {"recording mapped for playback", FileKind::kRecording,
         [](const std::string& path, std::string* pReason) {
             platform::MappedFile file;
             return file.Open(path, platform::MappedFile::Access::ReadOnly, FileKind::kRecording, pReason);
         }},
        {"window picture", FileKind::kPicture,
         [](const std::string& path, std::string* pReason) {
             return !platform::ReadPictureFile(path, pReason).isNull();
         }},
    };
}

struct Told {
    std::string file;
    std::string reason;
};

class FileReadersTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::fs::SetRefusedFileSink([this](const std::string& file, const std::string& reason) {
            std::lock_guard lock(m_lock);
            m_told.push_back({file, reason});
        });
    }
    void TearDown() override { platform::fs::SetRefusedFileSink(nullptr); }

    std::vector<Told> TakeTold()
    {
        std::lock_guard lock(m_lock);
        return std::move(m_told);
    }

    testsupport::TempFolder m_folder;
    std::mutex m_lock;
    std::vector<Told> m_told;
};

struct Place {
    const char* what;
    // Makes what stands where the file goes, for a reader of the kind.
    std::string (*make)(const std::string& path, FileKind kind);
    // In the reason said.
    const char* said;
    // Whether a file of the kind is refused for it; null for every kind.
    bool (*refusedFor)(FileKind kind) = nullptr;
};

std::string MakeFolder(const std::string& path, FileKind)
{
    std::filesystem::create_directories(path + "/inside");
    return path;
}

std::string MakeFifo(const std::string& path, FileKind)
{
    EXPECT_EQ(0, ::mkfifo(path.c_str(), 0600));
    return path;
}

std::string Device(const std::string&, FileKind) { return "/dev/zero"; }

std::string LinkToDevice(const std::string& path, FileKind)
{
    std::filesystem::create_symlink("/dev/zero", path);
    return path;
}

// Two links that name each other.
std::string MakeLinkLoop(const std::string& path, FileKind)
{
    std::filesystem::create_symlink(path + ".other", path);
    std::filesystem::create_symlink(path, path + ".other");
    return path;
}

std::string MakeUnreadable(const std::string& path, FileKind)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0000);
    EXPECT_EQ(1, ::write(fd, "x", 1));
    ::close(fd);
    return path;
}

// The settings store, kept files and recordings may be empty, and a terrain
// reader says what its header lacks; no XML file, X file, picture, sound,
// song or shader is empty.
bool NeverEmpty(FileKind kind)
{
    return kind != FileKind::kSettings && kind != FileKind::kOther && kind != FileKind::kRecording &&
           kind != FileKind::kTerrain;
}

// Root reads any file, whatever its mode.
bool ModeKeepsOut(FileKind) { return !testsupport::RunsAsRoot(); }

// Sparse: as large as the kind allows and one byte more, without the bytes.
std::string MakeTooLarge(const std::string& path, FileKind kind)
{
    std::filesystem::resize_file(std::filesystem::path(path), platform::fs::MaxFileBytes(kind) + 1);
    return path;
}

std::string MakeEmpty(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ::close(fd);
    return path;
}

TEST_F(FileReadersTest, everyReaderRefusesWhatIsNoFileOfItsKindUnreadAndSaysItOnce)
{
    const Place places[] = {
        {"folder", MakeFolder, "it is a folder, not a regular file"},
        {"named pipe", MakeFifo, "it is a named pipe (fifo), not a regular file"},
        {"device", Device, "it is a device, not a regular file"},
        {"too large", [](const std::string& p, FileKind k) { return MakeTooLarge(MakeEmpty(p), k); },
         "more than any"},
        {"link to a device", LinkToDevice, "it is a device, not a regular file"},
        {"loop of links", MakeLinkLoop, "it is a loop of symbolic links"},
        {"empty file", [](const std::string& p, FileKind) { return MakeEmpty(p); }, "the file is empty", NeverEmpty},
        {"file it may not read", MakeUnreadable, "it may not be read (permission denied)", ModeKeepsOut},
    };
    int n = 0;
    for (const Reader& reader : Readers()) {
        for (const Place& place : places) {
            if (place.refusedFor && !place.refusedFor(reader.kind))
                continue;
            SCOPED_TRACE(std::string(reader.name) + " at a " + place.what);
            const std::string path = place.make(m_folder.File("file" + std::to_string(++n)), reader.kind);
            std::string reason;
            auto read = std::async(std::launch::async, [&] { return reader.read(path, &reason); });
            if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                // A reader waiting in open on the pipe is let go by a writer.
                ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
                ADD_FAILURE() << "still waiting for the file";
            }
            EXPECT_FALSE(read.get());
            const std::vector<Told> told = TakeTold();
            ASSERT_EQ(1u, told.size());
            EXPECT_EQ(path, told[0].file);
            EXPECT_NE(std::string::npos, told[0].reason.find(place.said)) << told[0].reason;
            // Where the reader gives its caller a reason, it is the same.
            if (!reason.empty()) {
                EXPECT_NE(std::string::npos, reason.find(told[0].reason)) << reason;
            }
        }
    }
}

TEST_F(FileReadersTest, aMissingFileIsNoRefusalAndAFileOfItsKindIsRead)
{
    std::string reason;
    std::string bytes;
    EXPECT_FALSE(platform::fs::ReadNativeFile(m_folder.File("missing"), &bytes, FileKind::kXml, &reason));
    EXPECT_EQ("No such file or directory", reason);
    EXPECT_TRUE(TakeTold().empty()) << "a missing file is the caller's to tell";

    const std::string path = MakeTooLarge(MakeEmpty(m_folder.File("largest")), FileKind::kMusic);
    std::filesystem::resize_file(std::filesystem::path(path), platform::fs::MaxFileBytes(FileKind::kMusic));
    EXPECT_TRUE(platform::fs::ReadNativeFile(path, &bytes, FileKind::kMusic, &reason)) << reason;
    EXPECT_EQ(platform::fs::MaxFileBytes(FileKind::kMusic), bytes.size());
    EXPECT_TRUE(TakeTold().empty());
}

// A caller that says the refusal itself (in a box, in its own line) is given
// the reason, and the reader says nothing more.
TEST_F(FileReadersTest, aCallerThatSaysTheRefusalIsGivenItsReasonAndItIsSaidNoMore)
{
    const std::string path = MakeLinkLoop(m_folder.File("loop.xml"), FileKind::kXml);
    std::string bytes, reason;
    bool bSaid = true;
    {
        platform::fs::CallerSaysRefusals callerSays;
        EXPECT_FALSE(platform::fs::ReadNativeFile(path, &bytes, FileKind::kXml, &reason, &bSaid));
    }
    EXPECT_FALSE(bSaid);
    EXPECT_NE(std::string::npos, reason.find("it is a loop of symbolic links")) << reason;
    EXPECT_TRUE(TakeTold().empty());
    EXPECT_FALSE(platform::fs::ReadNativeFile(path, &bytes, FileKind::kXml, &reason, &bSaid));
    EXPECT_TRUE(bSaid);
    EXPECT_EQ(1u, TakeTold().size());
}

} // namespace
