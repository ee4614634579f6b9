// What the planner tests share: a flat terrain of 65 x 65 grid units, a
// grey map image of a chosen size beside it (with its roads layer, unless a
// test leaves it out), a planner made from that terrain's path and laid out
// in a client area of a chosen size, scripted boxes and dialogs, and a
// clean slate after each test.
#pragma once

#include "editors/MissionPlanner.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/NullDevice.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"
#include "semgen/Shapes.h"
#include "semgen/SemWriter.h"
#include "support/LogLines.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace plannertest {

class PlannerTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::MessageBoxService::SetScripted(true);
        platform::MessageBoxService::ClearHistory();
        platform::FileDialogService::SetScripted(true);
        platform::FileDialogService::ClearHistory();
        testsupport::StartEmptyLog();
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        semgen::ElevationGrid grid;
        ASSERT_TRUE(semgen::MakeShape("flat", &grid));
        m_strTerrain = m_folder.File("flat.sem");
        ASSERT_TRUE(semgen::WriteSemFile(m_strTerrain, grid));
        ASSERT_TRUE(CTerrain::OpenDEMfile(m_strTerrain.c_str()));
    }
    void TearDown() override
    {
        CMissionPlanner::Destroy();
        CGameObject::DeleteAll();
        CGameObject::SetSelected(nullptr);
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::FrameMoveAll(0, 0, 1);
        CTerrain::CloseDEMfile();
        platform::MessageBoxService::ClearHistory();
    }

    void WriteMap(int width, int height, bool withRoads = true)
    {
        QImage map(width, height, QImage::Format_RGB32);
        map.fill(QColor(0x80, 0x80, 0x80));
        ASSERT_TRUE(map.save(QString::fromStdString(m_folder.File("flat.bmp")), "BMP"));
        if (!withRoads)
            return;
        QImage roads(width, height, QImage::Format_RGB32);
        roads.fill(Qt::white);
        roads.setPixelColor(width / 2, height / 2, Qt::black);
        ASSERT_TRUE(roads.save(QString::fromStdString(m_folder.File("flatLines.bmp")), "BMP"));
    }

    // A planner over a map of that size, laid out in that client size.
    CMissionPlanner* Make(int mapWidth, int mapHeight, int clientWidth, int clientHeight, bool withRoads = true)
    {
        WriteMap(mapWidth, mapHeight, withRoads);
        CMissionPlanner* planner = CMissionPlanner::Create(nullptr, m_strTerrain.c_str(), false);
        planner->Layout(clientWidth, clientHeight);
        return planner;
    }

    // The client pixel of a world point, on a map at zoom 1 with no scroll.
    static QPoint PixelOf(const CMissionPlanner* p, float x, float y)
    {
        const RECT area = p->GetMapArea();
        const float perUnitX = float(p->GetDestSize().width()) / float(CTerrain::GetDEMcolumns());
        const float perUnitY = float(p->GetDestSize().height()) / float(CTerrain::GetDEMrows());
        return QPoint(int(area.left + p->GetDestOffset().x + x * perUnitX + 0.5f),
                      int(area.top + p->GetDestOffset().y + y * perUnitY + 0.5f));
    }

    static void Click(CMissionPlanner* p, QPoint at)
    {
        p->OnLButtonDown(at.x(), at.y());
        p->OnLButtonUp();
    }

    static void Drag(CMissionPlanner* p, QPoint from, QPoint to)
    {
        p->OnLButtonDown(from.x(), from.y());
        p->OnMouseMove(MK_LBUTTON, to.x(), to.y());
        p->OnLButtonUp();
    }

    nulltest::NullDevice m_device;
    testsupport::TempFolder m_folder;
    std::string m_strTerrain;
};

} // namespace plannertest
