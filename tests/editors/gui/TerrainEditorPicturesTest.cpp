// The terrain editor as a new user first sees it: every toolbar button and
// slider button shows its picture, the whole toolbar fits the window, the
// Height and Range fields show their values whole, and the zoom and pan
// cursors are the program's own.
#include "editors/EditorCursors.h"
#include "editors/EditorToolbar.h"
#include "editors/TerrainEditorFixture.h"
#include "support/WidgetPictures.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>

namespace {

using namespace terraintest;
using E = CTerrainEditor;
using P = CTerrainToolPanel;

class TerrainEditorPicturesTest : public TerrainEditorTest {
protected:
    // The editor over a planner-sized window, shown as the planner shows it.
    CTerrainEditor* Shown()
    {
        m_host->resize(kPlannerWidth, kPlannerHeight);
        m_host->show();
        CTerrainEditor* e = Make(kPlannerWidth, kPlannerHeight);
        e->Show(true);
        QApplication::processEvents();
        return e;
    }
    static constexpr int kPlannerWidth = 512;
    static constexpr int kPlannerHeight = 560;
};

TEST_F(TerrainEditorPicturesTest, everyToolbarButtonShowsAPictureAndTheRowFits)
{
    CTerrainEditor* e = Shown();
    auto* toolbar = e->GetWindow()->findChild<CEditorToolbar*>();
    ASSERT_NE(nullptr, toolbar);
    int buttons = 0;
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator())
            continue;
        ++buttons;
        auto* button = qobject_cast<QToolButton*>(toolbar->ButtonFor(action));
        ASSERT_NE(nullptr, button) << action->toolTip().toStdString();
        EXPECT_TRUE(button->isVisible() && toolbar->rect().contains(button->geometry()))
            << action->toolTip().toStdString() << ": cut off the row";
        EXPECT_TRUE(testsupport::ShowsPicture(button)) << action->toolTip().toStdString();
    }
    EXPECT_EQ(14, buttons);
}

TEST_F(TerrainEditorPicturesTest, heightAndRangeShowTheirWholeValuesAndTheSliderButtonsTheirIcons)
{
    CTerrainEditor* e = Shown();
    P* panel = e->GetPanel();
    // Frame and inner margins of a line edit come on top of its text.
    constexpr int kEditFrame = 8;
    for (QLineEdit* edit : {panel->GetHeightEdit(), panel->GetRangeEdit()}) {
        EXPECT_EQ("5.000000", edit->text().toStdString()) << "stored settings come back in \"%f\" form";
        for (const char* value : {"5.000000", "-20.000000", "40.000000"})
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(value) + kEditFrame, edit->width()) << value;
    }
    for (int button : {P::kHeightSliderButton, P::kRangeSliderButton}) {
        EXPECT_TRUE(testsupport::ShowsPicture(panel->GetSliderButton(button))) << button;
        const qint64 closed = panel->GetSliderButton(button)->icon().cacheKey();
        panel->ToggleSlider(button);
        EXPECT_NE(closed, panel->GetSliderButton(button)->icon().cacheKey()) << "the open slider's icon";
        panel->ToggleSlider(button);
    }
}

TEST_F(TerrainEditorPicturesTest, theZoomAndPanCursorsAreTheProgramsPictures)
{
    for (int id : {editorcursor::kZoomIn, editorcursor::kZoomOut, editorcursor::kZoomLimit, editorcursor::kPan}) {
        const QCursor cursor = editorcursor::Load(id);
        EXPECT_EQ(Qt::BitmapCursor, cursor.shape()) << id;
        EXPECT_GT(testsupport::InkPixels(cursor.pixmap().toImage()), 40) << id;
    }
    CTerrainEditor* e = Make();
    e->OnMButtonDown(10, 10);
    EXPECT_EQ(editorcursor::kPan, e->GetCursorId());
    e->OnMButtonUp();
    e->OnCommand(E::kToolZoomOut);
    EXPECT_EQ(editorcursor::kZoomOut, e->GetCursorId());
    e->OnCommand(E::kToolPoint);
    EXPECT_EQ(editorcursor::kCrossHair, e->GetCursorId());
}

} // namespace
