// The camera tests' fixture with real terrain: a generated elevation file
// in the test's own folder, closed again after each test.
#pragma once

#include "view/CameraFixture.h"

#include "semgen/SemWriter.h"
#include "terrain/Terrain.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace cameratest {

class CameraTerrainFixture : public CameraControlsTest {
protected:
    void TearDown() override
    {
        CTerrain::CloseDEMfile();
        CameraControlsTest::TearDown();
    }
    // Heights in metres of a square grid by column and row; grid units are
    // metres over the cell size. Column c lies at x = c - 0.5.
    void OpenGround(int size, float cellSize, const std::function<float(int, int)>& metresAt)
    {
        const std::string path = m_folder.File("ground.sem");
        ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(size, size, cellSize, metresAt)));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    }
    // The same, by column alone.
    void OpenGround(int size, float cellSize, const std::function<float(int)>& metresAtColumn)
    {
        OpenGround(size, cellSize, [&](int column, int) { return metresAtColumn(column); });
    }
};

} // namespace cameratest
