// Every caller of the file reader meets, where its file should be, what is no
// file it can read: a folder, a named pipe, a link to a device, a loop of
// links, a file it may not read, an empty file and one too large for its
// kind. The user is told once, with the reason that fits, in the log or in
// the caller's own box; never in a second line of other words. The callers
// are those that read a named file of the program's data: scenes, convoy
// manifests, animated mesh and mesh records, particle types, missions, the
// controls, the textures of meshes and sound effects.
#include "app/audio/Sound.h"
#include "app/input/ControlSettings.h"
#include "app/log/Log.h"
#include "app/shell/SceneFile.h"
#include "environment/ParticleSystem.h"
#include "environment/ParticleSystemType.h"
#include "mission/Mission.h"
#include "platform/audio/DirectSound.h"
#include "platform/fs/ReadFile.h"
#include "platform/win/MessageBox.h"
#include "routing/ConvoyManifest.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/render/TextureCache.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
using platform::fs::FileKind;

struct Caller {
    const char* name;
    // Where the caller's file is, relative to the working folder.
    const char* file;
    // Reads it as the program does.
    std::function<void(const std::string& file)> read;
};

std::vector<Caller> Callers()
{
    return {
        {"scene", "demo.scn", [](const std::string& file) { CSceneFile::Load(file.c_str(), nullptr); }},
        {"convoy manifest", "Convoy/Trucks.cvy",
         [](const std::string&) {
             CConvoyManifest::LoadAll();
             CConvoyManifest::DeleteAll();
         }},
        {"animated mesh record", "AnimatedMeshes/Walker.amp",
         [](const std::string&) {
             CAnimatedMeshProperties::LoadAll();
             CAnimatedMeshProperties::DeleteAll();
         }},
        {"mesh record", "Models/Barrel.smp",
         [](const std::string&) {
             CMeshProperties::LoadAll();
             CMeshProperties::DeleteAll();
         }},
        {"particle type", "Particle/Fire.par",
         [](const std::string& file) {
             CParticleSystemType type;
             CParticleSystem::CreateFromFile(&type, file.c_str());
         }},
        {"mission", "Missions/TownRecon.mis", [](const std::string& file) { delete new CMission(file.c_str()); }},
        {"mission opened", "Missions/Opened.mis",
         [](const std::string& file) { CMission::Open(nullptr, file.c_str()); }},
        {"controls", "UserControls.xml", [](const std::string& file) { CControlSettings().Load(file.c_str()); }},
        {"mesh texture", "Models/Crate.png",
         [](const std::string& file) { CTextureCache::Acquire(nullptr, file.c_str())->Release(); }},
        // Made at start, before any sound device is there or where none is.
        {"sound effect without a device", "Sounds/Footfall00.wav",
         [](const std::string&) { CSound footfall("Footfall00.wav"); }},
        {"sound effect with a device", "Sounds/Motor.wav",
         [](const std::string&) {
             platform::audio::SetOutputDeviceAvailable(false);
             ASSERT_EQ(S_OK, CSound::InitDirectSound(nullptr));
             {
                 CSound motor("Motor.wav");
                 motor.Play(1, 0, 1);
                 motor.Play(1, 0, 1);
             }
             CSound::ShutdownDirectSound();
             platform::audio::SetOutputDeviceAvailable(true);
         }},
    };
}

struct Form {
    const char* what;
    void (*make)(const std::string& path);
    // In the one line that tells it.
    const char* reason;
    bool (*applies)() = nullptr;
};

void MakeFolder(const std::string& path) { stdfs::create_directories(path + "/inside"); }
void MakeFifo(const std::string& path) { EXPECT_EQ(0, ::mkfifo(path.c_str(), 0600)); }
void LinkToDevice(const std::string& path) { stdfs::create_symlink("/dev/zero", path); }
void MakeLoop(const std::string& path)
{
    stdfs::create_symlink(stdfs::path(path).filename().string() + ".other", path);
    stdfs::create_symlink(stdfs::path(path).filename(), path + ".other");
}
void MakeFileOf(const std::string& path, const char* bytes, mode_t mode)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, mode);
    EXPECT_EQ(ssize_t(std::strlen(bytes)), ::write(fd, bytes, std::strlen(bytes)));
    ::close(fd);
}
void MakeUnreadable(const std::string& path) { MakeFileOf(path, "<x/>", 0000); }
void MakeEmpty(const std::string& path) { MakeFileOf(path, "", 0600); }
// Sparse: one byte more than any XML file or picture may have, without the
// bytes.
void MakeTooLarge(const std::string& path)
{
    MakeEmpty(path);
    stdfs::resize_file(path, std::max(platform::fs::MaxFileBytes(FileKind::kXml),
                                      platform::fs::MaxFileBytes(FileKind::kPicture)) + 1);
}
// Root reads any file, whatever its mode.
bool ModeKeepsOut() { return !testsupport::RunsAsRoot(); }

class RefusedFileCallersTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = stdfs::current_path();
        for (const char* folder : {"Convoy", "AnimatedMeshes", "Models", "Particle", "Missions", "Sounds"})
            stdfs::create_directory(m_folder.Path() / folder);
        stdfs::current_path(m_folder.Path());
        CLog::SayRefusedFiles();
    }
    void TearDown() override
    {
        platform::MessageBoxService::ClearHistory();
        stdfs::current_path(m_previous);
    }

    testsupport::TempFolder m_folder;
    stdfs::path m_previous;
};

TEST_F(RefusedFileCallersTest, everyRefusedFileIsToldOnceWithTheReasonThatFits)
{
    const Form forms[] = {
        {"folder", MakeFolder, "it is a folder"},
        {"named pipe", MakeFifo, "it is a named pipe (fifo)"},
        {"link to a device", LinkToDevice, "it is a device"},
        {"loop of links", MakeLoop, "it is a loop of symbolic links"},
        {"file it may not read", MakeUnreadable, "it may not be read (permission denied)", ModeKeepsOut},
        {"empty file", MakeEmpty, "the file is empty"},
        {"file too large", MakeTooLarge, "the program reads ("},
    };
    for (const Caller& caller : Callers()) {
        for (const Form& form : forms) {
            if (form.applies && !form.applies())
                continue;
            SCOPED_TRACE(std::string(caller.name) + " at a " + form.what);
            const std::string file = caller.file;
            form.make(file);
            testsupport::StartEmptyLog();
            platform::MessageBoxService::ClearHistory();
            caller.read(file);
            std::vector<std::string> told = testsupport::LogLines();
            int withReason = 0;
            for (const std::string& line : told)
                withReason += line.find(form.reason) != std::string::npos ? 1 : 0;
            std::string all;
            for (const std::string& line : told)
                all += line + " | ";
            // A box is logged as it shows: one line tells it either way.
            EXPECT_EQ(1, withReason) << all;
            EXPECT_EQ(1u, told.size()) << all;
            std::error_code error;
            stdfs::remove_all(file, error);
            stdfs::remove(file + ".other", error);
        }
    }
}

} // namespace
