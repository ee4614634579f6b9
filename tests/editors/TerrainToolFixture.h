// What the height-field tool tests share: the editor fixture over a 64 x 64
// terrain of 30 m cells, flat at 300 m (10 grid units) unless a test shapes
// it, with a tool, shape and panel values chosen per test, and the mouse
// gestures that apply them.
#pragma once

#include "app/services/AppMessages.h"
#include "editors/TerrainEditorFixture.h"

#include <functional>

namespace terraintest {

constexpr float kCellMetres = 30.0f;
constexpr std::int16_t kFlatMetres = 300;

class TerrainToolTest : public TerrainEditorTest {
protected:
    void SetUp() override
    {
        TerrainEditorTest::SetUp();
        OpenCells([](int, int) { return float(kFlatMetres); });
    }
    void OpenCells(const std::function<float(int, int)>& metres, float cellMetres = kCellMetres)
    {
        CTerrain::CloseDEMfile();
        m_strTerrain = m_folder.File("cells.sem");
        ASSERT_TRUE(semgen::WriteSemFile(m_strTerrain, semgen::MakeGrid(kGrid, kGrid, cellMetres, metres)));
        ASSERT_TRUE(CTerrain::OpenDEMfile(m_strTerrain.c_str()));
    }
    // An editor with that tool and shape and those panel values; Auto smooth
    // off unless asked.
    CTerrainEditor* MakeTool(int tool, int shape, const char* height, const char* range, int mode = 0,
                             bool autoSmooth = false)
    {
        CTerrainEditor* e = Make();
        e->GetPanel()->SetShape(shape);
        e->OnCommand(tool);
        e->GetPanel()->SetHeightText(height);
        e->GetPanel()->SetRangeText(range);
        e->GetPanel()->SetMode(mode);
        e->GetPanel()->SetAutoSmooth(autoSmooth);
        return e;
    }
    // The mouse over the window pixel nearest to grid position (x, y).
    QPoint MoveTo(float x, float y, WPARAM flags = 0)
    {
        const QPoint p = PixelAt(x, y);
        m_editor->OnMouseMove(flags, p.x(), p.y());
        return p;
    }
    QPoint PixelAt(float x, float y) const
    {
        const RECT sv = m_editor->GetScreenView();
        const RECT& v = m_editor->GetView();
        return QPoint(sv.left + int(std::lround((x - float(v.left)) * float(sv.right - sv.left) / float(v.right - v.left))),
                      sv.top + int(std::lround((y - float(v.top)) * float(sv.bottom - sv.top) / float(v.bottom - v.top))));
    }
    // The grid position the editor reads at the pixel nearest to (x, y).
    D3DXVECTOR2 GridAt(float x, float y) const
    {
        const QPoint p = PixelAt(x, y);
        D3DXVECTOR2 g(0, 0);
        m_editor->ScreenToGrid(p.x(), p.y(), &g.x, &g.y);
        return g;
    }
    void ClickAt(float x, float y)
    {
        const QPoint p = MoveTo(x, y);
        m_editor->OnLButtonDown(MK_LBUTTON, p.x(), p.y());
        m_editor->OnLButtonUp();
    }
    // A press at a, a move to b with the button held, and the release.
    void DragFromTo(D3DXVECTOR2 a, D3DXVECTOR2 b)
    {
        const QPoint from = MoveTo(a.x, a.y);
        m_editor->OnLButtonDown(MK_LBUTTON, from.x(), from.y());
        MoveTo(b.x, b.y, MK_LBUTTON);
        m_editor->OnLButtonUp();
    }
    // The buffer's sample, which must match the file's after every edit.
    std::int16_t Buffer(int x, int y) const
    {
        const RECT& v = m_editor->GetView();
        return m_editor->GetHeights()[(y - v.top) * (v.right - v.left) + (x - v.left)];
    }
    std::int16_t Sample(int x, int y) const
    {
        EXPECT_EQ(FileSample(x, y), Buffer(x, y)) << "buffer and file at " << x << ", " << y;
        return FileSample(x, y);
    }
};

} // namespace terraintest
