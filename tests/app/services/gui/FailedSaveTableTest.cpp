// Every file the program writes at exit or on a command, saved where it
// cannot be: over a file the user may not write, into a folder the user may
// not write, onto a full disk. Each time the file keeps its bytes and its
// permission bits, no temporary file is left beside it, exactly one box and
// one log line name the file with the reason, the exit's one box names the
// files written at exit, and the run's own log file goes on to its last line.
// Files written as a stream while something runs (a recording, a video
// capture) go, like every save, into a temporary file that replaces the file
// only once whole, or the one box and log line name the file and the
// reason; a full disk leaves the file that stood there whole, and a video
// it stops says so.
//
// Root may write any file, so as root (as in CI) the program runs this test
// again as an ordinary user over folders it prepared as root. A full disk is
// a small file system mounted and filled here when this process may mount
// one, else the file layer's failure hook.
#include "aircraft/Flight.h"
#include "app/archive/MessageArchive.h"
#include "app/archive/PlayControls.h"
#include "app/input/UserControls.h"
#include "app/log/Log.h"
#include "app/script/Scenario.h"
#include "app/services/RegistrySettings.h"
#include "app/services/SaveFailures.h"
#include "app/shell/SceneFile.h"
#include "editors/ProfileCurveDialog.h"
#include "editors/TerrainEditRefusal.h"
#include "editors/TerrainEditor.h"
#include "environment/ParticleSystem.h"
#include "environment/ParticleSystemType.h"
#include "mission/Mission.h"
#include "platform/fs/AtomicFile.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "routing/ConvoyManifest.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"
#include "speech/TrialResults.h"
#include "support/FileBytes.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainLayerFiles.h"
#include "terrain/TerrainLayerProfile.h"
#include "vehicles/RaceRosterDialog.h"
#include "view/CaptureModule.h"
#include "wheelchair/WheelchairPhysics.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace failedsavetable {
namespace {

namespace fs = std::filesystem;
using platform::MessageBoxService;

// Set in the copy of this program that runs as the ordinary user: the folder
// the cases were prepared in.
constexpr const char* kPreparedFolderVariable = "BRELMORA_FAILED_SAVE_CASES";
constexpr const char* kJudgedMarker = "failed-save cases judged: ";

enum class Failure { kProtectedFile, kReadOnlyFolder, kFullDisk };

struct FailureMode {
    Failure failure;
    const char* folder;
    // The words of the reason that the box and the log must show.
    const char* reason;
    // The file's permission bits, which must stay as they are.
    fs::perms mode;
};

const FailureMode kModes[] = {
    {Failure::kProtectedFile, "protected-file", "write-protected", fs::perms(0444)},
    {Failure::kReadOnlyFolder, "read-only-folder", "Permission denied", fs::perms(0644)},
    {Failure::kFullDisk, "full-disk", "No space left on device", fs::perms(0640)},
};

// The file saved is a symbolic link to a file kept elsewhere, as people keep
// settings and missions in one place: the save goes to the file the link
// names, or is refused as that file's own failure would be.
enum class Linked { kWritable, kProtectedFile, kReadOnlyFolder, kDangling };

struct LinkMode {
    Linked linked;
    const char* folder;
    // Empty when the save works.
    const char* reason;
};

const LinkMode kLinkModes[] = {
    {Linked::kWritable, "link", ""},
    {Linked::kProtectedFile, "link-to-protected-file", "write-protected"},
    {Linked::kReadOnlyFolder, "link-into-read-only-folder", "Permission denied"},
    {Linked::kDangling, "dangling-link", ""},
};

// The bits of the file a link names, which a save through it keeps.
constexpr fs::perms kLinkedFileMode = fs::perms(0640);

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n";

// A scratch folder of the user that runs the cases, for what must work.
fs::path ScratchFolder()
{
    static testsupport::TempFolder folder;
    return folder.Path();
}

// A run of failed settings writes is told once, until a write works again:
// each case starts after one that worked.
void WriteSettingsThatWork()
{
    setenv("BRELMORA_CONFIG_DIR", ScratchFolder().c_str(), 1);
    WriteRegistryDword("Main Window", "Left", 1);
}

void SaveSettings(const fs::path& file)
{
    setenv("BRELMORA_CONFIG_DIR", file.parent_path().c_str(), 1);
    WriteRegistryDword("Main Window", "Left", 2);
    setenv("BRELMORA_CONFIG_DIR", ScratchFolder().c_str(), 1);
}

void SaveControls(const fs::path&)
{
    CUserControls* controls = CUserControls::Create(nullptr);
    controls->GetSettings()->m_fEnvelopeAttackTime = 2.5f;
    delete controls;
}

void SaveAnimatedRecord(const fs::path&)
{
    auto* record = new CAnimatedMeshProperties("Walker");
    record->m_fBrightness = 0.75f;
    CAnimatedMeshProperties::DeleteAll();
}

void SaveMeshRecord(const fs::path&)
{
    new CMeshProperties("Probe.x");
    CMeshProperties::DeleteAll();
}

void SaveConvoyManifest(const fs::path&)
{
    new CConvoyManifest("Trucks", 2.0f);
    CConvoyManifest::DeleteAll();
}

void SaveRaceRoster(const fs::path&)
{
    OpenRaceRosterDialog(nullptr);
    GetRaceRosterDialog()->SaveRoster();
    CloseRaceRosterDialog();
    QApplication::processEvents();
}

void SaveTrialResults(const fs::path& file)
{
    CTrialResults results;
    results.AddTester("Tester");
    results.Write(file.c_str());
}

void StartLog(const std::string& rootAttributes)
{
    const std::string scenario = (ScratchFolder() / "log.scn").string();
    std::ofstream(scenario) << "<Brelmora " << rootAttributes << "/>";
    CScenario::Destroy();
    ASSERT_EQ(0, CScenario::Create(scenario.c_str()));
    InitLog();
}

// The run's own log file, in the scratch folder: a failed save must not end it.
fs::path SessionLogFile() { return ScratchFolder() / "session.log"; }

void StartSessionLog()
{
    StartLog("Logfile=\"" + SessionLogFile().string() + "\"");
    CScenario::Destroy();
}

void LogIntoLogFile(const fs::path& file)
{
    StartLog("Logfile=\"" + file.string() + "\"");
    // Every line tries the file again, and none may bring another box.
    LogPrint("a line for the log file");
    LogPrint("another line for the log file");
    // Starting another log here would also empty it, and lose the failure
    // the case is judged on: file logging ends when the next case starts
    // its own log.
    CScenario::Destroy();
}

void SaveConsoleLog(const fs::path& file)
{
    LogPrint("a line to save");
    platform::FileDialogService::QueueAnswer(file.string());
    SaveLogFile(true);
}

void SaveScenario(const fs::path& file)
{
    CScenario::Destroy();
    ASSERT_EQ(0, CScenario::Create(file.c_str()));
    platform::FileDialogService::QueueAnswer(file.string());
    CScenario::SaveAs();
    CScenario::Destroy();
}

// The terrain editor writes the elevation file in place as the user edits:
// it is refused for a file that may not be written, and says why.
void EditHeightMap(const fs::path& file)
{
    CTerrain::SetMeshCacheOption(0);
    ASSERT_TRUE(CTerrain::OpenDEMfile(file.c_str()));
    TellTerrainEditRefused(nullptr);
    CTerrain::CloseDEMfile();
    CTerrain::SetMeshCacheOption(1);
}

std::string SmallHeightMap()
{
    DEMHEADER header{};
    std::memcpy(header.szMagic, "BRELMDEM", sizeof header.szMagic);
    header.nColumns = 2;
    header.nRows = 2;
    header.fCellSize = 30.0f;
    return std::string(reinterpret_cast<const char*>(&header), sizeof header) + std::string(8, '\0');
}

void SaveProfileCurve(const fs::path& file)
{
    CTerrainEditor::SetProfileLoadPending(false);
    CProfileCurveDialog::Create(nullptr);
    platform::FileDialogService::QueueAnswer(file.string());
    CProfileCurveDialog::Get()->SaveFile();
    CProfileCurveDialog::Destroy();
    QApplication::processEvents();
}

// What the exit does to a log file it still cannot write.
void EndLog(const fs::path&) { ShutdownLog(); }

void SaveMission(const fs::path& file)
{
    (new CMission)->Save(file.c_str());
    CGameObject::DeleteAll();
}

void SaveScene(const fs::path& file) { CSceneFile::Save(file.c_str()); }

void SaveTerrainLayers(const fs::path& file)
{
    CTerrainLayerProfile profile;
    platform::FileDialogService::QueueAnswer(file.string());
    SaveTerrainLayerProfile(nullptr, &profile);
}

void SaveSnapshot(const fs::path&)
{
    std::vector<std::uint8_t> image(CCaptureModule::kBmpHeaderSize + 12, 0);
    image[0] = 'B';
    image[1] = 'M';
    image[2] = std::uint8_t(image.size());
    CCaptureModule::SaveSnapshot(image);
}

void SaveParticleFile(const fs::path& file)
{
    CParticleSystemType type;
    CParticleSystem::WriteTypeFile(&type, file.c_str());
    // A saved file leaves a record of its name behind the one saved.
    while (CParticleSystemType* record = type.GetNext())
        delete record;
}

void SaveWheelchairPhysics(const fs::path& file) { CWheelchairPhysics::Save(file.c_str()); }

void SaveTerrainTexture(const fs::path& file) { CTerrain::CreateTrackTexture(file.c_str()); }

// More than a full disk's last free page takes, so that a stream meets it.
constexpr int kStreamedRecords = 100;

// As the play controls record: the record button's command, records as
// the run goes on, the stop button's command.
void RecordArchive(const fs::path& file)
{
    CPlayControls::Open(nullptr);
    CPlayControls::GetFileField()->setText(QString::fromStdString(file.string()));
    CPlayControls::OnCommand(CPlayControls::kRecord);
    const std::vector<BYTE> payload(100, 7);
    for (int i = 0; i < kStreamedRecords; ++i)
        CMessageArchive::WriteRecord(CMessageArchive::kMessageEnd + 1, CArchiveReader::kKindValue, i,
                                     payload.data(), WORD(payload.size()));
    CPlayControls::OnCommand(CPlayControls::kStop);
    CPlayControls::Close();
    QApplication::processEvents();
}

void CaptureVideo(const fs::path& file)
{
    CCaptureModule::m_strFileName = file.string();
    CCaptureModule::m_dwFlags = CCaptureModule::kFlagWindow | CCaptureModule::kFlagNoLimit;
    CCaptureModule::StartCapture();
    const std::vector<std::uint8_t> source(64 * 48 * 4, 0x80);
    const std::vector<std::uint8_t> image = CCaptureModule::MakeFrameImage(source.data(), 64, 48, 64, 48, false);
    // As the frames come: none after a failure has ended the capture.
    for (int i = 0; i < kStreamedRecords / 10 && CCaptureModule::GetState() != CCaptureModule::kIdle; ++i)
        CCaptureModule::OutputFrameToAVI(image);
    CCaptureModule::EndCapture();
}

constexpr const char* kHeightMapPath = "Terrain/terrainedit.sem";

struct SavedFile {
    const char* what;
    // Under the case's folder, which is the working folder while it saves.
    const char* path;
    std::string bytes;
    void (*save)(const fs::path& file);
    // How the exit writes it again, for a file written at exit; its failure
    // goes into the exit's one box.
    void (*exit)(const fs::path& file) = nullptr;
};

const std::vector<SavedFile>& SavedFiles()
{
    static const std::vector<SavedFile> files = {
        {"settings", "settings/registry.txt", "[Software\\\\Fenzik\\\\Brelmora\\\\Main Window]\ndword\tLeft\t0\n",
         SaveSettings, SaveSettings},
        {"controls", "UserControls.xml",
         std::string(kXmlHead) + "<UserControls Flags=\"1\" EnvelopeAttackTime=\"1\"/>\n", SaveControls, SaveControls},
        {"animated record", "AnimatedMeshes/Walker.amp",
         std::string(kXmlHead) + "<AnimatedMesh MeshName=\"Walker.x\" Class=\"1\" ScalingFactor=\"1\"/>\n",
         SaveAnimatedRecord, SaveAnimatedRecord},
        {"mesh record", "Models/Probe.smp",
         std::string(kXmlHead) + "<MeshProperties MeshName=\"Probe\" ScalingFactor=\"1\"/>\n", SaveMeshRecord,
         SaveMeshRecord},
        {"convoy manifest", "Convoy/Trucks.cvy", std::string(kXmlHead) + "<ConvoyManifest Name=\"Trucks\"/>\n",
         SaveConvoyManifest, SaveConvoyManifest},
        {"race roster", "RaceRoster.xml",
         std::string(kXmlHead) + "<RaceRoster><Player Name=\"Truck\"/><Opponents/></RaceRoster>\n", SaveRaceRoster},
        {"trial results", "results/Results.xml", std::string(kXmlHead) + "<Results/>\n", SaveTrialResults,
         SaveTrialResults},
        {"log file", "logs/run.log", "the previous run\r\n", LogIntoLogFile, EndLog},
        {"console's saved log", "saved/SavedLog.txt", "an earlier save\r\n", SaveConsoleLog},
        {"scenario", "scenarios/demo.scn", std::string(kXmlHead) + "<Brelmora/>\n", SaveScenario},
        {"height map", kHeightMapPath, SmallHeightMap(), EditHeightMap},
        {"profile curve", "curves/default.spc",
         std::string(kXmlHead) + "<ProfileCurve AutoSmoothPasses=\"3\" PointValues=\"0,1\"/>\n", SaveProfileCurve},
        {"mission", "missions/route.mis", std::string(kXmlHead) + "<Mission Type=\"0\"/>\n", SaveMission},
        {"scene", "scenes/demo.mob", std::string(kXmlHead) + "<Scene/>\n", SaveScene},
        {"terrain layers", "terrain/hills.tlp", std::string(kXmlHead) + "<Globals/>\n", SaveTerrainLayers},
        {"particle system", "particles/Smoke.par", std::string(kXmlHead) + "<ParticleSystem/>\n", SaveParticleFile},
        {"wheelchair physics", "AnimatedMeshes/WheelchairPhysics.xml",
         std::string(kXmlHead) + "<WheelchairPhysics/>\n", SaveWheelchairPhysics,
         SaveWheelchairPhysics},
        {"terrain texture", "terrain/hills_tex.bmp", "BM an earlier texture", SaveTerrainTexture},
        // A snapshot is a new file named after the moment: no file of that
        // name can stand there before.
        {"snapshot", "", "", SaveSnapshot},
    };
    return files;
}

// Files written as a stream, record by record or frame by frame: no
// temporary file can stand in for them while the run goes on.
struct StreamedFile {
    SavedFile saved;
    // Of the box that tells a failure, which names the file in its text.
    const char* caption;
    // What the box says was left when a full disk stopped it part way;
    // null for a stream that a full disk stops before its first byte.
    const char* leftWhenStopped = nullptr;
};

const std::vector<StreamedFile>& StreamedFiles()
{
    static const std::vector<StreamedFile> files = {
        {{"recording", "runs/run.evt", "TALVEX_MESSAGE_ARCHIVE of an earlier run", RecordArchive},
         "Message archive"},
        {{"capture", "captures/clip.avi", "RIFF of an earlier capture", CaptureVideo},
         "CTalvex::OutputFrameToAVI()", "clip.avi is as it was before."},
    };
    return files;
}

bool IsSnapshot(const SavedFile& saved) { return saved.bytes.empty(); }

bool IsHeightMap(const SavedFile& saved) { return std::string(saved.what) == "height map"; }

bool Applies(const SavedFile& saved, const FailureMode& mode)
{
    if (IsSnapshot(saved))
        return mode.failure != Failure::kProtectedFile;
    // Edited in place: neither a folder that takes no new file nor a disk
    // with no room for one stops it.
    if (IsHeightMap(saved))
        return mode.failure == Failure::kProtectedFile;
    return true;
}

// A snapshot is a new file, and the height map is edited in place through
// whatever names it: no link stands where either is saved. Loading the
// scenario to save it needs the file the link names.
bool Applies(const SavedFile& saved, const LinkMode& mode)
{
    if (IsSnapshot(saved) || IsHeightMap(saved))
        return false;
    return !(saved.save == SaveScenario && mode.linked == Linked::kDangling);
}

// Every stream meets every case.
template <typename Mode>
bool Applies(const StreamedFile&, const Mode&)
{
    return true;
}

template <typename Mode>
fs::path CaseFolder(const fs::path& root, const SavedFile& saved, const Mode& mode)
{
    std::string name = std::string(mode.folder) + "-" + saved.what;
    for (char& c : name)
        c = c == ' ' ? '-' : c;
    return root / name;
}

// The file's folder: the one a failure mode makes unwritable.
fs::path FolderOf(const fs::path& caseFolder, const SavedFile& saved)
{
    return (caseFolder / saved.path).parent_path();
}

bool IsMountPoint(const fs::path& folder)
{
    struct stat inner {}, outer {};
    return ::stat(folder.c_str(), &inner) == 0 && ::stat(folder.parent_path().c_str(), &outer) == 0 &&
           inner.st_dev != outer.st_dev;
}

// Leaves no room on the file system of folder.
void FillUp(const fs::path& folder)
{
    std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
    ASSERT_NE(nullptr, filler);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
}

class PreparedCases {
public:
    // owner: who runs the cases; root keeps what they may not write.
    PreparedCases(const fs::path& root, uid_t owner) : m_root(root), m_owner(owner) {}
    ~PreparedCases()
    {
        for (const fs::path& mounted : m_mounted)
            ::umount2(mounted.c_str(), MNT_DETACH);
        // What was made read-only must go with the temporary folder.
        std::error_code error;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_root, error))
            if (entry.is_directory(error))
                fs::permissions(entry.path(), fs::perms(0755), error);
    }

    void Prepare(const SavedFile& saved, const FailureMode& mode)
    {
        const fs::path caseFolder = CaseFolder(m_root, saved, mode);
        const fs::path folder = FolderOf(caseFolder, saved);
        fs::create_directories(folder);
        GiveAway(caseFolder);
        GiveAway(folder);
        if (mode.failure == Failure::kFullDisk && ::geteuid() == 0 &&
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0) {
            m_mounted.push_back(folder);
            GiveAway(folder);
        }
        if (!IsSnapshot(saved)) {
            const fs::path file = caseFolder / saved.path;
            std::ofstream(file, std::ios::binary) << saved.bytes;
            fs::permissions(file, mode.mode);
            if (mode.failure != Failure::kProtectedFile)
                GiveAway(file);
        }
        if (IsMountPoint(folder))
            FillUp(folder);
        if (mode.failure == Failure::kReadOnlyFolder)
            fs::permissions(folder, fs::perms(0555));
    }

    // The link stands where the program saves; the file it names lies in
    // the case's folder "kept".
    void Prepare(const SavedFile& saved, const LinkMode& mode)
    {
        const fs::path caseFolder = CaseFolder(m_root, saved, mode);
        const fs::path folder = FolderOf(caseFolder, saved);
        const fs::path kept = caseFolder / "kept";
        fs::create_directories(folder);
        fs::create_directories(kept);
        for (const fs::path& made : {caseFolder, folder, kept})
            GiveAway(made);
        const fs::path file = kept / fs::path(saved.path).filename();
        fs::create_symlink(file, caseFolder / saved.path);
        if (mode.linked == Linked::kDangling)
            return;
        std::ofstream(file, std::ios::binary) << saved.bytes;
        // Long ago, so that a file written again shows it.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
        fs::permissions(file, mode.linked == Linked::kProtectedFile ? fs::perms(0444) : kLinkedFileMode);
        if (mode.linked != Linked::kProtectedFile)
            GiveAway(file);
        if (mode.linked == Linked::kReadOnlyFolder)
            fs::permissions(kept, fs::perms(0555));
    }

    template <typename Mode>
    void Prepare(const StreamedFile& streamed, const Mode& mode)
    {
        Prepare(streamed.saved, mode);
    }

private:
    void GiveAway(const fs::path& path)
    {
        if (::geteuid() == 0) {
            ASSERT_EQ(0, ::chown(path.c_str(), m_owner, m_owner)) << path;
        }
    }

    fs::path m_root;
    uid_t m_owner;
    std::vector<fs::path> m_mounted;
};

std::set<std::string> Listing(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

bool Holds(const std::string& text, const std::string& name, const std::string& reason)
{
    return text.find(name) != std::string::npos && text.find(reason) != std::string::npos;
}

int CountHolding(const std::vector<std::string>& texts, const std::string& name, const std::string& reason)
{
    return int(std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& text) { return Holds(text, name, reason); }));
}

// The captions of the boxes that name the file with the reason.
std::vector<std::string> CaptionsHolding(const std::string& name, const std::string& reason)
{
    std::vector<std::string> captions;
    for (const platform::MessageBoxRecord& box : MessageBoxService::History())
        if (Holds(box.text, name, reason))
            captions.push_back(box.caption);
    return captions;
}

std::vector<std::string> BoxTexts()
{
    std::vector<std::string> texts;
    for (const platform::MessageBoxRecord& box : MessageBoxService::History())
        texts.push_back(box.text);
    return texts;
}

std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += "\n  " + text;
    return joined;
}

// Runs one way of saving in the case's folder as its working folder, with
// the full disk's hook where no small file system was mounted.
void SaveIn(const fs::path& caseFolder, bool bHook, void (*save)(const fs::path&), const fs::path& file)
{
    WriteSettingsThatWork();
    const fs::path previous = fs::current_path();
    fs::current_path(caseFolder);
    if (bHook)
        platform::FailWritesForTesting(ENOSPC);
    save(file);
    platform::FailWritesForTesting(0);
    fs::current_path(previous);
}

// The caption of a failed save's box: the log's boxes carry its save
// dialog's, every other save the same one.
std::string CaptionOf(const SavedFile& saved)
{
    return saved.save == LogIntoLogFile || saved.save == SaveConsoleLog ? "Save Log File" : kSaveFailedCaption;
}

// The failure shown in exactly one box (at exit, the exit's one box) under
// its caption, and logged, both with the file and the reason. Returns the
// log lines that name them so far.
int ExpectToldOnce(const std::string& name, const std::string& reason, int nLoggedBefore, const char* pszWhen,
                   const std::string& caption = kSaveFailedCaption)
{
    SCOPED_TRACE(pszWhen);
    const std::vector<std::string> boxes = BoxTexts();
    EXPECT_EQ(1, CountHolding(boxes, name, reason)) << name << " with the reason, in the boxes:" << Joined(boxes);
    // The height map is refused before any edit, which is no failed save.
    if (name != fs::path(kHeightMapPath).filename().string()) {
        for (const std::string& shown : CaptionsHolding(name, reason))
            EXPECT_EQ(caption, shown) << name;
    }
    const std::vector<std::string> log = testsupport::LogLines();
    const int nLogged = CountHolding(log, name, reason);
    EXPECT_LT(nLoggedBefore, nLogged) << name << " with the reason, in the log:" << Joined(log);
    return nLogged;
}

// Saves one file where it cannot be saved, on a command and, for a file
// written at exit, as the exit does, and judges what is left.
void JudgeCase(const fs::path& root, const SavedFile& saved, const FailureMode& mode)
{
    SCOPED_TRACE(std::string(saved.what) + ", " + mode.folder);
    const fs::path caseFolder = CaseFolder(root, saved, mode);
    const fs::path folder = FolderOf(caseFolder, saved);
    const fs::path file = caseFolder / saved.path;
    const std::set<std::string> before = Listing(folder);
    StartSessionLog();
    const bool bHook = mode.failure == Failure::kFullDisk && !IsMountPoint(folder);
    const std::string name = IsSnapshot(saved) ? "Snapshot_" : file.filename().string();
    // Trial results never wait for a file that can be written: they go to
    // a new file beside the protected one, and the log says so.
    const bool bResultsBeside = std::string(saved.what) == "trial results" && mode.failure == Failure::kProtectedFile;

    MessageBoxService::ClearHistory();
    SaveIn(caseFolder, bHook, saved.save, file);
    int nLogged = 0;
    if (bResultsBeside) {
        EXPECT_TRUE(BoxTexts().empty()) << Joined(BoxTexts());
        EXPECT_EQ(1, CountHolding(testsupport::LogLines(), name, "is write-protected"));
    } else {
        nLogged = ExpectToldOnce(name, mode.reason, 0, "on a command", CaptionOf(saved));
    }
    if (saved.exit && !bResultsBeside) {
        MessageBoxService::ClearHistory();
        BeginGatheringFailedSaves();
        SaveIn(caseFolder, bHook, saved.exit, file);
        EndGatheringFailedSaves();
        ExpectToldOnce(name, mode.reason, nLogged, "at exit");
        const std::vector<platform::MessageBoxRecord> boxes = MessageBoxService::History();
        EXPECT_TRUE(boxes.size() == 1 && boxes[0].caption == "Save failed") << Joined(BoxTexts());
    }

    std::set<std::string> expected = before;
    if (bResultsBeside) {
        expected.insert("Results-1.xml");
        EXPECT_NE(std::string::npos, testsupport::ReadFileBytes((folder / "Results-1.xml").string()).find("Tester"));
    }
    EXPECT_EQ(expected, Listing(folder)) << "nothing new is left in the folder";
    if (!IsSnapshot(saved)) {
        EXPECT_EQ(saved.bytes, testsupport::ReadFileBytes(file.string()));
        EXPECT_EQ(mode.mode, fs::status(file).permissions() & fs::perms::mask);
    }
    // The log file case has a log of its own instead.
    if (saved.save != LogIntoLogFile) {
        LogPrint("the run goes on");
        const std::string session = testsupport::ReadFileBytes(SessionLogFile().string());
        EXPECT_TRUE(Holds(session, name, bResultsBeside ? "is write-protected" : mode.reason)) << session;
        EXPECT_TRUE(session.size() >= 17 && session.compare(session.size() - 17, 17, "the run goes on\r\n") == 0)
            << "the run's log file ends at its last line:\n" << session;
    }
}

// Saves one file through a link: the link stays a link, and either the file
// it names was written again with its bits, or it is as it was and one box
// and the log name the file with the reason.
void JudgeCase(const fs::path& root, const SavedFile& saved, const LinkMode& mode)
{
    SCOPED_TRACE(std::string(saved.what) + ", " + mode.folder);
    const fs::path caseFolder = CaseFolder(root, saved, mode);
    const fs::path link = caseFolder / saved.path;
    const fs::path kept = caseFolder / "kept";
    const fs::path file = kept / link.filename();
    const std::set<std::string> linkFolderBefore = Listing(link.parent_path());
    std::set<std::string> keptBefore = Listing(kept);
    std::error_code error;
    const fs::file_time_type writtenBefore = fs::last_write_time(file, error);
    StartSessionLog();
    const std::string name = link.filename().string();
    const bool bWorks = std::string(mode.reason).empty();
    // As for a protected file itself: the results go to a new file beside it.
    const bool bResultsBeside =
        std::string(saved.what) == "trial results" && mode.linked == Linked::kProtectedFile;

    MessageBoxService::ClearHistory();
    SaveIn(caseFolder, false, saved.save, link);
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    std::set<std::string> linkFolderAfter = Listing(link.parent_path());
    if (bResultsBeside) {
        EXPECT_EQ(1u, linkFolderAfter.erase("Results-1.xml")) << "the results beside the link";
    }
    EXPECT_EQ(linkFolderBefore, linkFolderAfter) << "nothing new beside the link";
    if (bWorks) {
        // The file dialog's question before replacing a file is no failure.
        for (const platform::MessageBoxRecord& box : MessageBoxService::History())
            EXPECT_EQ("Confirm Save As", box.caption) << box.text;
        EXPECT_NE(writtenBefore, fs::last_write_time(file, error)) << "the file the link names is written";
        EXPECT_FALSE(testsupport::ReadFileBytes(file.string()).empty());
        if (mode.linked == Linked::kWritable) {
            EXPECT_EQ(kLinkedFileMode, fs::status(file).permissions() & fs::perms::mask);
        }
        keptBefore.insert(file.filename().string());
    } else {
        if (!bResultsBeside) {
            ExpectToldOnce(name, mode.reason, 0, "on a command", CaptionOf(saved));
        }
        EXPECT_EQ(saved.bytes, testsupport::ReadFileBytes(file.string()));
        EXPECT_EQ(writtenBefore, fs::last_write_time(file, error));
    }
    EXPECT_EQ(keptBefore, Listing(kept)) << "nothing else beside the file the link names";
}

// The file that holds the bytes: the one saved, or the one its link names.
fs::path HeldIn(const fs::path&, const fs::path& named, const FailureMode&) { return named; }

fs::path HeldIn(const fs::path& caseFolder, const fs::path& named, const LinkMode&)
{
    return caseFolder / "kept" / named.filename();
}

bool IsFullDisk(const FailureMode& mode) { return mode.failure == Failure::kFullDisk; }

bool IsFullDisk(const LinkMode&) { return false; }

// Writes one stream where a file stands or a link points: the link stays a
// link and the file keeps its bits, and either the stream is in the file
// or one box and one log line name the file with the reason, and the file
// keeps its bytes.
template <typename Mode>
void JudgeCase(const fs::path& root, const StreamedFile& streamed, const Mode& mode)
{
    const SavedFile& saved = streamed.saved;
    SCOPED_TRACE(std::string(saved.what) + ", " + mode.folder);
    const fs::path caseFolder = CaseFolder(root, saved, mode);
    const fs::path named = caseFolder / saved.path;
    const fs::path file = HeldIn(caseFolder, named, mode);
    // The failure hook stops only the program's own writes: a stream that
    // a library writes meets a full disk only on a disk really full.
    if (IsFullDisk(mode) && !IsMountPoint(named.parent_path()))
        return;
    const bool bLinked = fs::is_symlink(named);
    const std::set<std::string> namedFolderBefore = Listing(named.parent_path());
    std::set<std::string> heldFolderBefore = Listing(file.parent_path());
    std::error_code error;
    const bool bExisted = fs::exists(file, error);
    const fs::perms bits = fs::status(file, error).permissions() & fs::perms::mask;
    const std::string name = named.filename().string();
    // A stream is refused, and fails, where a save would.
    const std::string reason = mode.reason;
    StartSessionLog();

    MessageBoxService::ClearHistory();
    SaveIn(caseFolder, false, saved.save, named);
    EXPECT_EQ(bLinked, fs::is_symlink(named)) << "the link stays a link";
    // A link that names no file yet makes it.
    heldFolderBefore.insert(file.filename().string());
    EXPECT_EQ(heldFolderBefore, Listing(file.parent_path())) << "nothing else beside the file";
    if (bLinked) {
        EXPECT_EQ(namedFolderBefore, Listing(named.parent_path())) << "nothing new beside the link";
    }
    if (bExisted) {
        EXPECT_EQ(bits, fs::status(file, error).permissions() & fs::perms::mask) << "the file keeps its bits";
    }
    const std::string bytes = testsupport::ReadFileBytes(file.string());
    if (reason.empty()) {
        // The question before recording over a file is no failure.
        for (const platform::MessageBoxRecord& box : MessageBoxService::History())
            EXPECT_NE(std::string::npos, box.text.find("Overwrite?")) << box.text;
        EXPECT_GT(bytes.size(), saved.bytes.size()) << "the stream is in the file";
        return;
    }
    ExpectToldOnce(name, reason, 0, "while streaming", streamed.caption);
    EXPECT_EQ(1, CountHolding(testsupport::LogLines(), name, reason)) << Joined(testsupport::LogLines());
    EXPECT_EQ(saved.bytes, bytes) << "the old file stays whole until the new one is";
    if (IsFullDisk(mode) && streamed.leftWhenStopped) {
        EXPECT_EQ(1, CountHolding(BoxTexts(), name, streamed.leftWhenStopped)) << Joined(BoxTexts());
    }
}

template <typename Row, typename Mode, std::size_t N>
int JudgeEvery(const fs::path& root, const std::vector<Row>& rows, const Mode (&modes)[N])
{
    int nJudged = 0;
    for (const Row& row : rows) {
        for (const Mode& mode : modes) {
            if (Applies(row, mode)) {
                JudgeCase(root, row, mode);
                ++nJudged;
            }
        }
    }
    return nJudged;
}

int JudgeAll(const fs::path& root)
{
    const int nJudged = JudgeEvery(root, SavedFiles(), kModes) + JudgeEvery(root, SavedFiles(), kLinkModes)
        + JudgeEvery(root, StreamedFiles(), kModes) + JudgeEvery(root, StreamedFiles(), kLinkModes);
    // No later line may go on writing a case's log file.
    testsupport::StartEmptyLog();
    return nJudged;
}

TEST(FailedSaveTable, everySavedFileKeepsItsBytesAndPermissionsAndIsNamedWithTheReason)
{
    if (const char* prepared = std::getenv(kPreparedFolderVariable)) {
        // The ordinary user's run, started by the test below as root.
        const int nJudged = JudgeAll(prepared);
        std::printf("%s%d\n", kJudgedMarker, nJudged);
        return;
    }
    testsupport::TempFolder temporary;
    const bool bRoot = testsupport::RunsAsRoot();
    if (bRoot) {
        const std::string why = testsupport::WhyNoUnprivilegedRun();
        if (!why.empty())
            GTEST_SKIP() << "root may write any file, and no ordinary user can run this test: " << why;
        fs::permissions(temporary.Path(), fs::perms(0755));
    }
    PreparedCases cases(temporary.Path(), bRoot ? testsupport::kUnprivilegedId : ::geteuid());
    int nCases = 0;
    auto prepare = [&](const auto& rows) {
        for (const auto& row : rows) {
            for (const FailureMode& mode : kModes) {
                if (Applies(row, mode)) {
                    ASSERT_NO_FATAL_FAILURE(cases.Prepare(row, mode));
                    ++nCases;
                }
            }
            for (const LinkMode& mode : kLinkModes) {
                if (Applies(row, mode)) {
                    ASSERT_NO_FATAL_FAILURE(cases.Prepare(row, mode));
                    ++nCases;
                }
            }
        }
    };
    ASSERT_NO_FATAL_FAILURE(prepare(SavedFiles()));
    ASSERT_NO_FATAL_FAILURE(prepare(StreamedFiles()));
    if (!bRoot) {
        EXPECT_EQ(nCases, JudgeAll(temporary.Path()));
        return;
    }
    std::string output;
    const int code = testsupport::RunThisTestUnprivileged(
        "FailedSaveTable.everySavedFileKeepsItsBytesAndPermissionsAndIsNamedWithTheReason", kPreparedFolderVariable,
        temporary.Path().string(), &output);
    EXPECT_EQ(0, code) << output;
    EXPECT_NE(std::string::npos, output.find(kJudgedMarker + std::to_string(nCases))) << output;
}

} // namespace
} // namespace failedsavetable
