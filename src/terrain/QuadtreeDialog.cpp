/*
 * Puts two sliders over the terrain's quadtree tolerance and ceiling and shows what the resulting
 * trees cost beside the plain sample arrays. The terrain holds the parameters: opening reads them
 * into the sliders, and a finished slider move sends both back, after which the sums over the
 * drawn tiles are shown again. The window and its controls are reached through static pointers,
 * which must be null whenever no dialog exists, as the window's pointer doubles as the open flag.
 */
#include "terrain/QuadtreeDialog.h"

#include "platform/win/FramePlace.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/TrackbarPosition.h"
#include "platform/win/Window.h"
#include "terrain/Quadtree.h"
#include "terrain/Terrain.h"
#include "terrain/WindowDragPause.h"

#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace {

// The sliders' upper ends in whole metres; Build uses each both for the range and for placing the
// thumb.
constexpr int kMostTolerance = 1000;
constexpr int kMostCeiling = 10000;
constexpr const char* kLabelFormats[2] = {"Resolution: %1 meters", "Ceiling: %1 meters"};
// The order is shared with the control numbers from kNodes up and with the values array in
// RefreshStatistics; change all three together.
constexpr const char* kStatisticNames[4] = {"Quadtree nodes:", "Quadtree bytes:", "Array samples:",
                                            "Array bytes:"};

QString Name(int nControl) { return QString::number(nControl); }

} // namespace

// However it closes, the dialog forgets its controls.
class QuadtreeDialogWidget : public QWidget {
public:
    explicit QuadtreeDialogWidget(QWidget* pOwner) : QWidget(pOwner, Qt::Dialog), m_pause(this)
    {
        // Without this, closing would only hide the window, and Open would then return at its
        // first test.
        setAttribute(Qt::WA_DeleteOnClose);
    }
    ~QuadtreeDialogWidget() override;
    CWindowDragPause m_pause;
};

QWidget* CQuadtreeDialog::s_pDialog = nullptr;
platform::Trackbar* CQuadtreeDialog::s_pSliders[2] = {};
QLabel* CQuadtreeDialog::s_pLabels[2] = {};
QLabel* CQuadtreeDialog::s_pStatistics[4] = {};

// Also runs when a destroyed owner takes the dialog with it. The body runs before QWidget deletes
// the children, so the static pointers are null before the controls go.
QuadtreeDialogWidget::~QuadtreeDialogWidget() { CQuadtreeDialog::Forget(); }

void CQuadtreeDialog::Open(HWND hOwner)
{
    if (s_pDialog)
        return;
    QWidget* owner = platform::WidgetFromHandle(hOwner);
    Build(owner);
    ShowLabels();
    RefreshStatistics();
    // Sized once the labels hold their text, and before the frame is measured for placing.
    s_pDialog->adjustSize();
    platform::FitForOpening(s_pDialog);
    // At the owner's bottom right corner, placed before it shows.
    if (owner) {
        const QRect frame = platform::FrameRect(owner);
        const QSize own = platform::FrameSize(s_pDialog);
        // QRect::right() is the last column inside: for an owner frame from 0 to 799 and a dialog
        // 300 wide, x is 499.
        const QPoint corner(frame.right() - own.width(), frame.bottom() - own.height());
        platform::PlaceFrameTopLeft(s_pDialog, corner);
    }
    s_pDialog->show();
}

void CQuadtreeDialog::Close()
{
    // The destructor already calls Forget, and deleting null does nothing, so closing twice is
    // harmless.
    delete s_pDialog;
    Forget();
}

void CQuadtreeDialog::Forget()
{
    s_pDialog = nullptr;
    std::fill(std::begin(s_pSliders), std::end(s_pSliders), nullptr);
    std::fill(std::begin(s_pLabels), std::end(s_pLabels), nullptr);
    std::fill(std::begin(s_pStatistics), std::end(s_pStatistics), nullptr);
}

void CQuadtreeDialog::Build(QWidget* pOwner)
{
    s_pDialog = new QuadtreeDialogWidget(pOwner);
    s_pDialog->setWindowTitle("Quadtree Parameters");
    auto* grid = new QGridLayout(s_pDialog);
    const int ranges[2] = {kMostTolerance, kMostCeiling};
    const int positions[2] = {platform::TrackbarPositionOf(CTerrain::GetQuadtreeTolerance(), 0, kMostTolerance),
                              platform::TrackbarPositionOf(CTerrain::GetQuadtreeCeiling(), 0, kMostCeiling)};
    for (int i = 0; i < 2; ++i) {
        // Line size 0; the ceiling's page size is the platform's own.
        auto* slider = new platform::Trackbar(Qt::Horizontal, s_pDialog);
        slider->setObjectName(Name(kToleranceSlider + i));
        // The range goes before the value, since Qt clamps a value to the range in force.
        slider->setRange(0, ranges[i]);
        slider->setValue(positions[i]);
        slider->SetLineSize(0);
        if (i == 0)
            slider->SetPageSize(10);
        s_pSliders[i] = slider;
        s_pLabels[i] = new QLabel(s_pDialog);
        s_pLabels[i]->setObjectName(Name(kToleranceLabel + i));
        grid->addWidget(s_pLabels[i], 2 * i, 0, 1, 2);
        grid->addWidget(slider, 2 * i + 1, 0, 1, 2);
        // A drag shows where the thumb is; the trees are rebuilt only when
        // it is let go, or on a page step. Line steps, Home and End leave the
        // thumb where it is.
        slider->SetNotify([i](int nCode, int) {
            // The codes run page up 2, page down 3, thumb position 4, so the range test covers
            // just these; thumb track is 5.
            if (nCode == TB_THUMBTRACK)
                ShowLabel(i);
            else if (nCode >= TB_PAGEUP && nCode <= TB_THUMBPOSITION)
                ApplyParameters();
        }, kTrackbarPageAndThumb);
    }
    for (int i = 0; i < 4; ++i) {
        // Rows 0 to 3 hold the two label and slider pairs, so the statistics start at row 4.
        grid->addWidget(new QLabel(platform::ShownText(kStatisticNames[i]), s_pDialog), 4 + i, 0);
        s_pStatistics[i] = new QLabel(s_pDialog);
        s_pStatistics[i]->setObjectName(Name(kNodes + i));
        grid->addWidget(s_pStatistics[i], 4 + i, 1);
    }
}

void CQuadtreeDialog::ShowLabel(int nSlider)
{
    // sliderPosition() follows the thumb during a drag, when value() may still be the old one.
    if (s_pLabels[nSlider])
        s_pLabels[nSlider]->setText(platform::ShownText(kLabelFormats[nSlider]).arg(s_pSliders[nSlider]->sliderPosition()));
}

void CQuadtreeDialog::ShowLabels()
{
    ShowLabel(0);
    ShowLabel(1);
}

void CQuadtreeDialog::ApplyParameters()
{
    if (!s_pDialog)
        return;
    ShowLabels();
    // Both values go out, so moving one slider also sets the other parameter to its slider's whole
    // metres.
    CTerrain::SetQuadtreeParameters(float(s_pSliders[0]->value()), float(s_pSliders[1]->value()));
    RefreshStatistics();
}

QUADTREESTATS CQuadtreeDialog::ComputeStatistics()
{
    QUADTREESTATS stats{};
    for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile()) {
        if (!(p->GetFlags() & CTerrain::kFlagDrawn))
            continue;
        if (!p->GetQuadtree())
            p->BuildQuadtree();
        // A tile still without a tree adds nothing to the tree sums, but its samples count below.
        if (const QUADTREE* tree = p->GetQuadtree()) {
            stats.nNodes += tree->GetNodeCount();
            stats.nTreeBytes += tree->GetSizeCount();
        }
        const RECT* b = p->GetBlock();
        // Block edges are inclusive: 100 cells a side give 101 x 101 = 10201 samples, or 40804
        // bytes as 4-byte floats.
        const int samples = (b->right - b->left + 1) * (b->bottom - b->top + 1);
        stats.nSamples += samples;
        stats.nArrayBytes += samples * 4;
    }
    return stats;
}

void CQuadtreeDialog::RefreshStatistics()
{
    // Returning before the sums also keeps a call without a dialog from building trees.
    if (!s_pDialog)
        return;
    const QUADTREESTATS stats = ComputeStatistics();
    const int values[4] = {stats.nNodes, stats.nTreeBytes, stats.nSamples, stats.nArrayBytes};
    for (int i = 0; i < 4; ++i)
        s_pStatistics[i]->setText(QString::number(values[i]));
}
