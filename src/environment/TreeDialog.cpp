/*
 * Runs the one dialog that edits a tree's parameters while the tree regrows. The table kRows
 * describes the controls, and Build creates them from it with their ids as object names, by which
 * they are found again. A spin or trackbar action writes one parameter and calls Changed, which
 * rebuilds the tree, has a frame drawn and refreshes the texts. The static pointers to dialog and
 * tree are set in Open and cleared together when the dialog is destroyed.
 */
#include "environment/TreeDialog.h"

#include "app/controls/ReadOutLabel.h"
#include "app/controls/ValueSpinner.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/windows/ClearOfReadouts.h"
#include "environment/Tree.h"
#include "mission/TrackbarScroll.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"
#include "scene/objects/GameObject.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The room a variance range's text keeps, whatever range it shows now.
constexpr int kRangeRoomWidth = 110;
constexpr int kNodesText = 930;
constexpr int kPolysText = 931;

// How a row's text looks: the plain value, a range, or a range rounded down to whole children.
enum class Shown { Single, Range, Children };

// One row of the dialog: the parameter a spin control scales, the variance
// its trackbar sets (none for the initial length) and the text showing them.
struct TreeDialogRow {
    const char* label;
    // These ids become the controls' object names. A trackbar id of 0 means the row has none.
    int spin, trackbar, text;
    // Pointers to members let the same handlers change whichever parameter a row stands for.
    float TREEPARAMETERS::*value;
    float TREEPARAMETERS::*variance;
    Shown shown;
};

const TreeDialogRow kRows[] = {
    {"Initial length", 1387, 0, 933, &TREEPARAMETERS::fInitialLength, nullptr, Shown::Single},
    {"Generational length factor", 1076, 1031, 934, &TREEPARAMETERS::fGenerationalLengthFactor,
     &TREEPARAMETERS::fLengthVariance, Shown::Range},
    {"Child angle", 1524, 1525, 935, &TREEPARAMETERS::fChildAngle, &TREEPARAMETERS::fChildAngleVariance,
     Shown::Range},
    {"Children per node", 1497, 1526, 936, &TREEPARAMETERS::fChildrenPerNode, &TREEPARAMETERS::fChildrenVariance,
     Shown::Children},
};

// The result is null if no child has that name and type. Callers use it unchecked, so an id has to
// belong to a control that Build made.
template <class T>
T* Control(QWidget* pDialog, int nId)
{
    return pDialog->findChild<T*>(QString::number(nId));
}

QLabel* Text(QWidget* pDialog, int nId, int row, int column, QGridLayout* layout)
{
    auto* label = new CReadOutLabel(pDialog, kRangeRoomWidth);
    label->setObjectName(QString::number(nId));
    layout->addWidget(label, row, column);
    return label;
}

} // namespace

QWidget* CTreeDialog::s_pDialog = nullptr;
CTree* CTreeDialog::s_pTree = nullptr;
POINT CTreeDialog::s_ptLast = platform::kNotPlaced;

void CTreeDialog::FormatRange(char* buf, int size, float fValue, float fVariance)
{
    // The variance is the full width of the range relative to the value: 10 with a variance of 0.4
    // gives "8 to 12".
    std::snprintf(buf, std::size_t(size), "%g to %g", fValue * (1 - fVariance / 2), fValue * (1 + fVariance / 2));
}

void CTreeDialog::FormatChildren(char* buf, int size, float fChildren, float fVariance)
{
    // Rounding down matches GrowChildren, which cuts off the fraction. 6 children with a variance
    // of 0.6 give 4.2 and 7.8, shown as "4 to 7"; 6.5 with 0.1 gives 6 at both ends, shown as a
    // single "6".
    const float lo = std::floor((1 - fVariance / 2) * fChildren);
    const float hi = std::floor((1 + fVariance / 2) * fChildren);
    if (lo == hi)
        std::snprintf(buf, std::size_t(size), "%g", lo);
    else
        std::snprintf(buf, std::size_t(size), "%g to %g", lo, hi);
}

void CTreeDialog::Open(CTree* pTree)
{
    Close();
    // Without a widget application trees are edited without their dialog.
    if (!pTree || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The tree has to be set before Build, which reads its parameters straight away.
    s_pTree = pTree;
    QWidget* parent = platform::WidgetFromHandle(CGameObject::GetMainWindow());
    s_pDialog = new platform::PlaceKeepingWindow(parent, Qt::Tool, &s_ptLast);
    // Closing the window deletes it, which sets off the destroyed handler connected in Build.
    s_pDialog->setAttribute(Qt::WA_DeleteOnClose);
    s_pDialog->setWindowTitle("Tree properties");
    Build(parent);
}

void CTreeDialog::Build(QWidget* pParent)
{
    auto* layout = new QGridLayout(s_pDialog);
    layout->addWidget(new QLabel("Variance", s_pDialog), 0, 2);
    const TREEPARAMETERS& p = s_pTree->Parameters();
    for (int i = 0; i < int(std::size(kRows)); ++i) {
        const TreeDialogRow& row = kRows[i];
        const int line = i + 1;
        layout->addWidget(new QLabel(platform::ShownText(row.label), s_pDialog), line, 0);
        // The arrows show the parameter they scale; the value text beside
        // them shows its spread.
        auto* spin = new CValueSpinner(s_pDialog, [i] { return ShownParameter(i); }, [i](int step) { OnSpin(i, step); });
        spin->setObjectName(QString::number(row.spin));
        spin->FitText(QStringLiteral("0000.000"));
        layout->addWidget(spin, line, 1);
        if (row.trackbar) {
            auto* slider = new platform::Trackbar(Qt::Horizontal, s_pDialog);
            slider->setObjectName(QString::number(row.trackbar));
            slider->setRange(0, kTrackbarRange);
            // The stored variance is scaled to the trackbar's steps; OnVariance does the reverse.
            platform::ShowTrackbarPosition(slider, p.*row.variance / kMaxVariance * float(kTrackbarRange));
            slider->setMinimumWidth(120);
            layout->addWidget(slider, line, 2);
            // The row number is captured by value because the handler runs long after this loop
            // has ended.
            trackbar::ConnectScroll(slider, 1, [i](int code, int position) {
                if (trackbar::Acts(code))
                    OnVariance(i, position);
            });
        }
        Text(s_pDialog, row.text, line, 3, layout);
    }
    Text(s_pDialog, kNodesText, 5, 0, layout);
    Text(s_pDialog, kPolysText, 5, 1, layout);
    // This runs whether the user closes the window or Close deletes it, so neither pointer
    // outlives the dialog.
    QObject::connect(s_pDialog, &QObject::destroyed, [] {
        s_pDialog = nullptr;
        s_pTree = nullptr;
    });
    UpdateCounts();
    // The texts take their variances from the trackbars, which must therefore exist and be
    // positioned by now.
    UpdateValues();
    Place(pParent);
    s_pDialog->show();
}

void CTreeDialog::OnSpin(int nRow, int nStep)
{
    if (!s_pTree)
        return;
    float& value = s_pTree->Parameters().*kRows[nRow].value;
    // Only the sign of the step counts. Scaling keeps a positive value positive, and a step up
    // followed by a step down returns to the start, apart from rounding.
    value = nStep > 0 ? value * kSpinFactor : value / kSpinFactor;
    Changed();
}

QString CTreeDialog::ShownParameter(int nRow)
{
    if (!s_pTree)
        return {};
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%g", s_pTree->Parameters().*kRows[nRow].value);
    return platform::ShownText(buf);
}

void CTreeDialog::OnVariance(int nRow, int nPosition)
{
    if (!s_pTree)
        return;
    // A trackbar in the middle gives half of kMaxVariance.
    s_pTree->Parameters().*kRows[nRow].variance = float(nPosition) / float(kTrackbarRange) * kMaxVariance;
    Changed();
}

void CTreeDialog::Changed()
{
    // Rebuild also updates the node and polygon counts, as this dialog belongs to the tree. The
    // message is sent, not posted, so the main window handles it before the texts are refreshed.
    s_pTree->Rebuild();
    if (HWND hMain = CGameObject::GetMainWindow())
        SendMessage(hMain, WM_APP_RENDER_FRAME, 0, 0);
    UpdateValues();
}

void CTreeDialog::UpdateCounts()
{
    // CTree::Rebuild calls this from outside, so it checks for the dialog itself.
    if (!s_pDialog || !s_pTree)
        return;
    char buf[64];
    std::snprintf(buf, sizeof(buf), "Nodes: %d", s_pTree->GetNodeCount());
    Control<QLabel>(s_pDialog, kNodesText)->setText(platform::ShownText(buf));
    // Three indices make one triangle. The count is zero when the tree has no mesh, for example
    // because it grew too big.
    std::snprintf(buf, sizeof(buf), "Polys: %d", s_pTree->GetIndexCount() / 3);
    Control<QLabel>(s_pDialog, kPolysText)->setText(platform::ShownText(buf));
}

// Needs an open dialog and a tree, which its callers make sure of. Rows without a trackbar use a
// variance of 0.
void CTreeDialog::UpdateValues()
{
    const TREEPARAMETERS& p = s_pTree->Parameters();
    char buf[64];
    for (const TreeDialogRow& row : kRows) {
        // The variance as the trackbar shows it.
        const float v = row.trackbar ? float(Control<QSlider>(s_pDialog, row.trackbar)->sliderPosition()) /
                                           float(kTrackbarRange) * kMaxVariance
                                     : 0.0f;
        switch (row.shown) {
        case Shown::Single: std::snprintf(buf, sizeof(buf), "%g", p.*row.value); break;
        case Shown::Range: FormatRange(buf, sizeof(buf), p.*row.value, v); break;
        case Shown::Children: FormatChildren(buf, sizeof(buf), p.*row.value, v); break;
        }
        Control<QLabel>(s_pDialog, row.text)->setText(platform::ShownText(buf));
    }
}

void CTreeDialog::Place(QWidget* pParent)
{
    // The cast holds because Open creates no other kind of window for s_pDialog.
    static_cast<platform::PlaceKeepingWindow*>(s_pDialog)->MoveToPlace(pParent, readouts::ClearOfMainView);
}

void CTreeDialog::Close()
{
    if (!s_pDialog)
        return;
    // Deleted at once: a dialog opened right after must find none.
    s_ptLast = platform::PlaceOf(s_pDialog);
    // The destroyed handler clears s_pDialog and s_pTree during this call, so the position had to
    // be saved beforehand.
    delete s_pDialog;
}
