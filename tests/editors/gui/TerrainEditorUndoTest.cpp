// Undo and redo of the terrain editor's edits, read back from the elevation
// file; the rectangle writes that never leave half an edit behind; and the
// rubber stamp loaded from a bitmap.
#include "editors/TerrainEditorFixture.h"
#include "platform/fs/MappedFile.h"

#include <QFile>
#include <QImage>

namespace {

using namespace terraintest;

// Edits the terrain through the editor and compares the elevation file with the heights the
// terrain was opened with, so an undo counts only once it has reached the file. Most edits raise a
// rectangle by a known amount, which lets a single sample tell how many of them are in place. The
// failure tests make a mapped-file write break off part way and then repeat the call, which must
// succeed. The stamp test goes from a bitmap on disk through the file dialog to the stamp's
// heights.
class TerrainEditorUndoTest : public TerrainEditorTest {
protected:
    void TearDown() override
    {
        // The write failure is set through a static call and would outlast a test that stops
        // early, so it is switched off before the base class cleans up and before the next test
        // writes.
        platform::MappedFile::FailWriteAfter(-1);
        TerrainEditorTest::TearDown();
    }
};

TEST_F(TerrainEditorUndoTest, elevenEditsKeepTheLastTenAndTheOldestStaysDone)
{
    CTerrainEditor* e = Make();
    for (int i = 0; i < 11; ++i)
        RaiseRectangle({10, 10, 20, 20}, 1);
    EXPECT_EQ(10, e->GetUndoCount());
    // Each edit adds 1 to the same samples, so the file counts the edits: 11 now, and 1 left after
    // the ten undos.
    EXPECT_EQ(SampleAt(15, 15) + 11, FileSample(15, 15));
    // The loop relies on every undo succeeding, because a failed one keeps its record and the
    // count would never reach 0.
    while (e->GetUndoCount() > 0)
        e->Undo();
    EXPECT_EQ(SampleAt(15, 15) + 1, FileSample(15, 15)) << "the first edit can no longer be undone";
    EXPECT_EQ(10, e->GetRedoCount());
    EXPECT_FALSE(e->GetWindow()->IsCommandEnabled(CTerrainEditor::kCmdUndo));
    EXPECT_TRUE(e->GetWindow()->IsCommandEnabled(CTerrainEditor::kCmdRedo));
}

TEST_F(TerrainEditorUndoTest, anEditAfterUndoEmptiesRedo)
{
    CTerrainEditor* e = Make();
    RaiseRectangle({10, 10, 20, 20}, 4);
    EXPECT_TRUE(e->GetWindow()->IsCommandEnabled(CTerrainEditor::kCmdUndo));
    EXPECT_FALSE(e->GetWindow()->IsCommandEnabled(CTerrainEditor::kCmdRedo));
    e->Undo();
    EXPECT_EQ(SampleAt(12, 12), FileSample(12, 12));
    EXPECT_TRUE(e->GetWindow()->IsCommandEnabled(CTerrainEditor::kCmdRedo));
    // This rectangle stays clear of (12, 12), even with the margin of five around it, so that
    // sample still tells only about the first edit.
    RaiseRectangle({30, 30, 35, 35}, 2);
    EXPECT_EQ(0, e->GetRedoCount());
    EXPECT_FALSE(e->GetWindow()->IsCommandEnabled(CTerrainEditor::kCmdRedo));
    EXPECT_EQ(0, e->GetCommandState(CTerrainEditor::kCmdRedo));
    e->Redo();
    // Had the first edit survived in the redo stack, this sample would be 4 higher.
    EXPECT_EQ(SampleAt(12, 12), FileSample(12, 12)) << "redo with nothing to redo";
}

TEST_F(TerrainEditorUndoTest, undoThenRedoGivesBackTheEditsHeightsToTheViewsOuterSamples)
{
    CTerrainEditor* e = Make();
    const RECT v = e->GetView();
    // A tool writes the samples on the view's edges too: undo must hold them.
    RaiseRectangle(v, 7);
    // The margin of five finds no room beyond the view, so the saved rectangle is the view itself.
    const RECT saved = e->GetUndoRecord(0)->m_rect;
    EXPECT_EQ(v.left, saved.left);
    EXPECT_EQ(v.top, saved.top);
    EXPECT_EQ(v.right, saved.right);
    EXPECT_EQ(v.bottom, saved.bottom);
    // Right and bottom are exclusive in a RECT, so the last samples lie at right - 1 and bottom -
    // 1.
    const QPoint corners[] = {{v.left, v.top}, {v.right - 1, v.top}, {v.left, v.bottom - 1}, {v.right - 1, v.bottom - 1},
                              {(v.left + v.right) / 2, (v.top + v.bottom) / 2}};
    e->Undo();
    for (const QPoint c : corners)
        EXPECT_EQ(SampleAt(c.x(), c.y()), FileSample(c.x(), c.y())) << c.x() << ", " << c.y();
    // The first entry of the height buffer is the sample at the view's top left corner.
    EXPECT_EQ(SampleAt(v.left, v.top), e->GetHeights()[0]) << "the buffer shows the restored file";
    e->Redo();
    for (const QPoint c : corners)
        EXPECT_EQ(SampleAt(c.x(), c.y()) + 7, FileSample(c.x(), c.y())) << c.x() << ", " << c.y();
}

TEST_F(TerrainEditorUndoTest, theSavedRectangleGrowsByFiveInsideTheView)
{
    CTerrainEditor* e = Make();
    const RECT v = e->GetView();
    ASSERT_GT(v.right - v.left, 30);
    ASSERT_GT(v.bottom - v.top, 30);
    const LONG x = v.left, y = v.top;
    // The first edit has room on all sides. The second sticks out at the left, and its top at y +
    // 3 less 5 would pass the edge, so both stop at the view. The third runs over the right and
    // bottom: its left becomes right - 4 - 5 = right - 9, and its far sides are cut back to the
    // view.
    const struct {
        RECT edit;
        RECT saved;
    } cases[] = {
        {{x + 10, y + 10, x + 20, y + 20}, {x + 5, y + 5, x + 25, y + 25}},
        {{x - 2, y + 3, x + 10, y + 10}, {x, y, x + 15, y + 15}},
        {{v.right - 4, v.bottom - 14, v.right + 6, v.bottom + 16}, {v.right - 9, v.bottom - 19, v.right, v.bottom}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(e->SaveUndoData(c.edit));
        // The newest record has the highest index; record 0 is the oldest.
        const RECT r = e->GetUndoRecord(e->GetUndoCount() - 1)->m_rect;
        EXPECT_EQ(c.saved.left, r.left);
        EXPECT_EQ(c.saved.top, r.top);
        EXPECT_EQ(c.saved.right, r.right);
        EXPECT_EQ(c.saved.bottom, r.bottom);
    }
    const int count = e->GetUndoCount();
    // Grown by five, this rectangle would reach back to right - 4 and overlap the view. It is
    // refused all the same, so an edit has to touch the view before its margin counts.
    EXPECT_FALSE(e->SaveUndoData({v.right + 1, v.top, v.right + 10, v.bottom})) << "the caller must write nothing";
    EXPECT_EQ(count, e->GetUndoCount());
    EXPECT_EQ(std::vector<std::string>{"Undo area is empty"}, BoxTexts());
}

TEST_F(TerrainEditorUndoTest, undoBringsBackTheViewAndTheCameraOfTheEdit)
{
    OpenTerrain([](int x, int y) { return float((x + y) % 50); }, 300);
    CTerrainEditor* e = Make();
    // Zooming in twice makes the view smaller than the terrain, which gives the scrolling below
    // somewhere to go.
    e->Zoom(PixelOf(150, 150).x(), PixelOf(150, 150).y(), 2.0f);
    e->Zoom(PixelOf(150, 150).x(), PixelOf(150, 150).y(), 2.0f);
    const RECT view = e->GetView();
    // The matrix is copied, because the camera's own one changes with the scrolling.
    const D3DXMATRIX camera = *m_camera->GetWorldMatrix();
    RaiseRectangle({140, 140, 150, 150}, 3);
    e->Scroll(false, 6, 0);
    e->Scroll(true, 6, 0);
    ASSERT_EQ(0, e->GetView().left);
    // If the camera had not moved, the comparison after the undo would pass without anything being
    // restored.
    ASSERT_NE(0, std::memcmp(&camera, m_camera->GetWorldMatrix(), sizeof camera)) << "scrolling moved the camera";
    e->Undo();
    EXPECT_EQ(view.left, e->GetView().left);
    EXPECT_EQ(view.top, e->GetView().top);
    EXPECT_EQ(view.right, e->GetView().right);
    EXPECT_EQ(0, std::memcmp(&camera, m_camera->GetWorldMatrix(), sizeof camera));
    // 290 % 50 is 40, the height before the edit raised it to 43.
    EXPECT_EQ((145 + 145) % 50, FileSample(145, 145));
}

TEST_F(TerrainEditorUndoTest, aRectangleWriteFailingPartWayLeavesTheFileAsItWas)
{
    Make();
    const RECT r{4, 4, 14, 14};
    // One value for each sample of the 10 by 10 rectangle, whose right and bottom are exclusive.
    std::vector<std::int16_t> raised(100, 1000);
    platform::MappedFile::FailWriteAfter(4);
    EXPECT_FALSE(CTerrain::WriteHeightRectangle(&r, raised.data()));
    // All 100 samples are checked, since the ones written before the failure are those that have
    // to be put back.
    for (int y = 4; y < 14; ++y)
        for (int x = 4; x < 14; ++x)
            ASSERT_EQ(SampleAt(x, y), FileSample(x, y)) << x << ", " << y;
    EXPECT_TRUE(CTerrain::WriteHeightRectangle(&r, raised.data())) << "the failure passed";
    // (13, 13) is the last sample of the rectangle, so the second write went all the way through.
    EXPECT_EQ(1000, FileSample(13, 13));
}

TEST_F(TerrainEditorUndoTest, anUndoThatCannotBeWrittenKeepsBothStacks)
{
    CTerrainEditor* e = Make();
    RaiseRectangle({10, 10, 20, 20}, 5);
    RaiseRectangle({10, 10, 20, 20}, 5);
    e->Undo();
    platform::MappedFile::FailWriteAfter(2);
    e->Undo();
    // A record may change stacks only after its heights are in the file. Moving it earlier would
    // leave 0 and 2 here, with the ground still 5 too high.
    EXPECT_EQ(1, e->GetUndoCount());
    EXPECT_EQ(1, e->GetRedoCount());
    EXPECT_EQ(SampleAt(15, 15) + 5, FileSample(15, 15));
    ASSERT_EQ(1u, BoxTexts().size());
    EXPECT_EQ("Failed to write the height field", BoxTexts()[0]);
    // The failure strikes once, so the same record can now be written.
    e->Undo();
    EXPECT_EQ(SampleAt(15, 15), FileSample(15, 15)) << "the kept record undoes later";
    EXPECT_EQ(2, e->GetRedoCount());
}

TEST_F(TerrainEditorUndoTest, aBitmapsRedAndGreenMakeTheStampHeights)
{
    CTerrainEditor* e = Make();
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(0, 7, 200));
    // A height is red times 32 plus green divided by 8 without the remainder. Here that is 8160 +
    // 31 = 8191; red 1 with green 16 gives 32 + 2 = 34, and green 7 alone gives 0.
    image.setPixel(0, 0, qRgb(255, 255, 0));
    image.setPixel(2, 1, qRgb(1, 16, 0));
    const std::string path = m_folder.File("stamp.bmp");
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    // The answer has to be queued before the command runs, because the dialog takes it from the
    // queue when it opens.
    platform::FileDialogService::QueueAnswer(path);
    e->OnCommand(CTerrainEditor::kCmdOpenBitmap);
    ASSERT_EQ(3, e->GetStampWidth());
    ASSERT_EQ(2, e->GetStampHeight());
    EXPECT_EQ(8191, e->GetStampData()[0]);
    EXPECT_EQ(0, e->GetStampData()[1]) << "green 7 adds nothing, blue is ignored";
    // Row 1, column 2 of a stamp 3 wide is entry 1 * 3 + 2 = 5. BMP files usually store the bottom
    // row first, and a stamp left upside down would have this value in entry 2.
    EXPECT_EQ(34, e->GetStampData()[5]) << "row 1 of the image is the stamp's row 1";
    EXPECT_EQ("Open Height-field bitmap", platform::FileDialogService::History().back().title);

    // Files that are no good keep the stamp there is.
    const std::string text = m_folder.File("notes.bmp");
    {
        // The inner block closes the file, so its bytes are on disk before the editor opens it.
        QFile file(QString::fromStdString(text));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all, only words");
    }
    QImage empty(4, 4, QImage::Format_RGB32);
    empty.fill(Qt::white);
    const std::string flat = m_folder.File("flat.bmp");
    ASSERT_TRUE(empty.save(QString::fromStdString(flat), "BMP"));
    {
        // A header that claims no columns.
        QFile file(QString::fromStdString(flat));
        // Opening for reading and writing keeps the contents; write-only would empty the file and
        // leave no bitmap to patch.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // In a BMP file the 32-bit width follows the 14-byte file header and the 4-byte size of
        // the info header, so it starts at byte 18.
        file.seek(18);
        const std::int32_t zero = 0;
        file.write(reinterpret_cast<const char*>(&zero), sizeof zero);
    }
    platform::MessageBoxService::ClearHistory();
    platform::FileDialogService::QueueAnswer(text);
    e->OpenBitmap();
    platform::FileDialogService::QueueAnswer(flat);
    e->OpenBitmap();
    // The words fail as a bitmap at all, while the patched file opens and is turned down for its
    // size, hence two different messages in this order.
    EXPECT_EQ((std::vector<std::string>{"Failed to open bitmap", "Inconsistent bitmap dimensions"}), BoxTexts());
    EXPECT_EQ(3, e->GetStampWidth());
    EXPECT_EQ(8191, e->GetStampData()[0]);
}

} // namespace
