// A terrain opened while the program runs whose planner map will not load:
// it is refused in one box that names the map and why, and the program goes
// on with the terrain, the planner and the scene it had (a new terrain's
// planner would empty the scene, losing what the user had not saved).
#include "TalvexFixture.h"

#include "app/services/MessageService.h"
#include "editors/MissionPlanner.h"
#include "mission/PhotoOp.h"
#include "platform/win/DropFiles.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainLayerFiles.h"
#include "terrain/TerrainLayerProfile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using platform::MessageBoxService;

class TerrainWithoutMapTest : public testsupport::TalvexFixture {
protected:
    // How the user asks for the file.
    void Open(const std::string& path)
    {
        platform::FileDialogService::QueueAnswer(path);
        Type(Qt::Key_O, Qt::ControlModifier);
    }
    void Drop(const std::string& path)
    {
        SendMessage(m_app->GetHwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(platform::CreateDrop({path})), 0);
    }
    void ChooseOnLayersPage(const std::string& path)
    {
        CTerrainLayerProfile working;
        platform::FileDialogService::QueueAnswer(path);
        ChooseSEMFile(m_app->GetHwnd(), &working);
    }

    std::string WriteTerrain(const std::string& name)
    {
        const std::string path = m_folder.File(name);
        semgen::WriteSemFile(path, semgen::MakeGrid(33, 33, 10.0f, [](int, int) { return 3.0f; }));
        return path;
    }
};

TEST_F(TerrainWithoutMapTest, aTerrainWhoseMapWillNotLoadIsRefusedWithWhyAndTheSceneStays)
{
    CTalvex& app = Make(1);
    // The user's work: a photo-op placed in the scene, not yet saved.
    const std::string scene = m_folder.File("work.mob");
    std::ofstream(scene) << "<Scene><PhotoOp Coords=\"120,130\" DistanceThreshold=\"50\"/></Scene>";
    Drop(scene);
    ASSERT_EQ(1, CPhotoOp::GetCount());
    CPhotoOp* work = CPhotoOp::GetFirstPhotoOp();

    const std::string profile = m_folder.File("plain.tlp");
    std::ofstream(profile) << "<Globals SEMFilename=\"" << WriteTerrain("plain.sem") << "\"/>";
    const auto open = [this](const std::string& path) { Open(path); };
    const auto drop = [this](const std::string& path) { Drop(path); };
    const auto choose = [this](const std::string& path) { ChooseOnLayersPage(path); };
    struct Case {
        const char* what;
        std::string terrain;
        // What stands where its map goes, when anything.
        std::function<void(const std::string& map)> placeMap;
        std::function<void(const std::string&)> ask;
        const char* reason;
    } cases[] = {
        {"opened, no map", WriteTerrain("other.sem"), nullptr, open,
         "No such file or directory"},
        {"dropped, no map", WriteTerrain("dropped.sem"), nullptr, drop,
         "No such file or directory"},
        {"opened, a map that is no picture", WriteTerrain("damaged.sem"),
         [](const std::string& map) { std::ofstream(map) << "BM not a picture"; }, open,
         "it holds no picture the program can read"},
        {"dropped, a folder for a map", WriteTerrain("folder.sem"),
         [](const std::string& map) { std::filesystem::create_directories(map + "/made"); },
         drop, "it is a folder, not a regular file"},
        {"a layer profile, no map", profile, nullptr, open, "No such file or directory"},
        {"the layers page, no map", WriteTerrain("chosen.sem"), nullptr, choose,
         "No such file or directory"},
    };
    const std::string terrain = CTerrain::GetDEMFileName();
    const std::string title = app.GetWindowTitle();
    CMissionPlanner* planner = CMissionPlanner::Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string map = c.terrain.substr(0, c.terrain.rfind('.')) + ".bmp";
        if (c.placeMap)
            c.placeMap(map);
        MessageBoxService::ClearHistory();

        c.ask(c.terrain);

        ASSERT_EQ(1u, MessageBoxService::History().size());
        const std::string& text = MessageBoxService::History()[0].text;
        EXPECT_NE(std::string::npos, text.find(map + ": " + c.reason)) << text;
        EXPECT_NE(std::string::npos, text.find(c.terrain + " is not opened")) << text;
        EXPECT_EQ(terrain, CTerrain::GetDEMFileName());
        EXPECT_EQ(title, app.GetWindowTitle());
        EXPECT_EQ(planner, CMissionPlanner::Get()) << "the planner was made anew";
        ASSERT_EQ(1, CPhotoOp::GetCount()) << "the user's photo-op was lost";
        EXPECT_EQ(work, CPhotoOp::GetFirstPhotoOp());
        EXPECT_EQ(120.0f, work->GetWorldMatrix()->_41);
    }

    // Once its map is there, the same terrain opens.
    MessageBoxService::ClearHistory();
    testsupport::WriteMapImage(m_folder.File("other.bmp"));
    Open(m_folder.File("other.sem"));
    EXPECT_TRUE(MessageBoxService::History().empty());
    EXPECT_STREQ("Brelmora - other.sem", app.GetWindowTitle());
}

} // namespace
