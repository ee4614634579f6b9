// What the height-field tool tests share: a 100 x 100 elevation file with
// 30 m cells, and an editor laid out so that its view shows the whole grid
// at exactly 4 pixels a sample, so a pixel names an exact grid position.
#pragma once

#include "editors/TerrainEditorFixture.h"

#include <functional>

namespace terraintest {

class HeightToolTest : public TerrainEditorTest {
protected:
    static constexpr int kSize = 100;
    static constexpr float kCell = 30.0f;
    static constexpr int kPixelsPerSample = 4;

    void SetUp() override
    {
        TerrainEditorTest::SetUp();
        OpenCells([](int, int) { return 300.0f; });
    }
    void OpenCells(const std::function<float(int, int)>& metres)
    {
        CTerrain::CloseDEMfile();
        m_strTerrain = m_folder.File("cells.sem");
        ASSERT_TRUE(semgen::WriteSemFile(m_strTerrain, semgen::MakeGrid(kSize, kSize, kCell, metres)));
        ASSERT_TRUE(CTerrain::OpenDEMfile(m_strTerrain.c_str()));
        m_before.assign(std::size_t(kSize * kSize), 0);
        const RECT all{0, 0, kSize, kSize};
        CTerrain::ReadHeightRectangle(&all, m_before.data());
    }
    // The editor with a square screen view of 400 pixels over the whole grid.
    CTerrainEditor* MakeWhole()
    {
        const int side = kSize * kPixelsPerSample;
        CTerrainEditor* e = MakeWithMap(side, side);
        const RECT v = e->GetView(), sv = e->GetScreenView();
        EXPECT_EQ(side, sv.right - sv.left);
        EXPECT_EQ(side, sv.bottom - sv.top);
        EXPECT_EQ(0, v.left);
        EXPECT_EQ(0, v.top);
        EXPECT_EQ(kSize, v.right);
        EXPECT_EQ(kSize, v.bottom);
        return e;
    }
    // The pixel whose grid position is exactly (x, y).
    QPoint Pixel(float x, float y) const
    {
        const RECT sv = m_editor->GetScreenView();
        return QPoint(sv.left + int(x * kPixelsPerSample), sv.top + int(y * kPixelsPerSample));
    }
    void SetPanel(const char* height, const char* range, int mode = 0, bool autoSmooth = false)
    {
        m_editor->GetPanel()->SetHeightText(height);
        m_editor->GetPanel()->SetRangeText(range);
        m_editor->GetPanel()->SetMode(mode);
        m_editor->GetPanel()->SetAutoSmooth(autoSmooth);
    }
    void Choose(int tool, int shape)
    {
        m_editor->OnCommand(tool);
        m_editor->GetPanel()->SetShape(shape);
        m_editor->m_nShape = shape;
    }
    // A press at one grid position, a move to another and the release.
    // With kAlt the moves hold Alt down, which arms the rubber stamp.
    static constexpr WPARAM kAlt = 0x20;
    void Drag(float x0, float y0, float x1, float y1, WPARAM flags = 0)
    {
        const QPoint a = Pixel(x0, y0), b = Pixel(x1, y1);
        m_editor->OnMouseMove(flags, a.x(), a.y());
        m_editor->OnLButtonDown(flags, a.x(), a.y());
        m_editor->OnMouseMove(MK_LBUTTON | flags, b.x(), b.y());
        m_editor->OnLButtonUp();
    }
    // How far the file's sample moved from the generated ground, in metres.
    int Change(int x, int y) const { return FileSample(x, y) - m_before[std::size_t(y * kSize + x)]; }
    std::int16_t Before(int x, int y) const { return m_before[std::size_t(y * kSize + x)]; }

    std::vector<std::int16_t> m_before;
};

} // namespace terraintest
