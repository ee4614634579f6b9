/*
 * Builds the dialog from a table of bits, control ids and captions, and keeps its boxes in step
 * with the flag word. A click on a box, "All" or "None" works out a new word and hands it to
 * SetEditOptions, which calls Refresh to set the boxes from it. The boxes hold no state of their
 * own that counts. The dialog pointer is null while no dialog exists, and Open, Refresh and
 * GetControl test it first.
 */
#include "app/services/EditOptionsDialog.h"

#include "app/services/EditOptions.h"
#include "editors/MissionPlanner.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

struct Box {
    DWORD bit;
    int id;
    const char* text;
};

// The order here is the order on screen. Each kind's bit must match the one EditBitOf returns for
// it, or a box would govern another kind.
constexpr Box kBoxes[] = {
    {0x1, 944, "Buildings"},
    {0x2, 1531, "Clouds and plumes"},
    {0x4, 1532, "Mesh objects"},
    {0x8, 1533, "Photo ops"},
    {0x10, 1534, "RF Sources"},
    {0x20, 1535, "Roadside bombs"},
    {0x40, 1536, "Animated figures"},
    {0x80, 1537, "Snapshots"},
    {0x100, 1538, "Streets"},
    {0x200, 1539, "Waypoints"},
    {0x400, CEditOptionsDialog::kFollowDragged, "Follow dragged objects with camera"},
    {0x800, 932, "Trees"},
    {0x1000, 1464, "Lights"},
    {0x2000, 1718, "Particle Systems"},
    {0x4000, 1754, "Formations"},
    {0x8000, 1717, "Drone aircraft"},
    {0x10000, 1757, "Threat clouds"},
    {0x20000, 1758, "Wheelchairs"},
};

constexpr int kRows = 9;

QString ControlName(int nId) { return QString::number(nId); }

} // namespace

QWidget* CEditOptionsDialog::s_pDialog = nullptr;

void CEditOptionsDialog::Open(HWND hParent)
{
    if (s_pDialog)
        return;
    s_pDialog = new QWidget(platform::WidgetFromHandle(hParent), Qt::Dialog);
    // Closing deletes the widget and its children, so the next Open builds a new dialog.
    s_pDialog->setAttribute(Qt::WA_DeleteOnClose);
    s_pDialog->setWindowTitle("Edit options");
    auto* layout = new QVBoxLayout(s_pDialog);
    auto* group = new QGroupBox("Editable objects", s_pDialog);
    auto* grid = new QGridLayout(group);
    int index = 0;
    for (const Box& box : kBoxes) {
        auto* check = new QCheckBox(platform::ShownText(box.text), group);
        check->setObjectName(ControlName(box.id));
        // The clicked signal comes from the user's clicks but not from setChecked, so Refresh can
        // set the boxes without calling OnBox again.
        QObject::connect(check, &QCheckBox::clicked, s_pDialog,
                         [id = box.id, bit = box.bit](bool ticked) { OnBox(id, bit, ticked); });
        // Fills the grid column by column: with nine rows, index 10 lands in row 1 of column 1.
        grid->addWidget(check, index % kRows, index / kRows);
        ++index;
    }
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    const struct {
        int id;
        const char* text;
    } kButtons[] = {{kAll, "All"}, {kNone, "None"}, {kClose, "Close"}};
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(platform::ShownText(b.text), s_pDialog);
        button->setObjectName(ControlName(b.id));
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // GetControl searches by object name below the dialog, so the buttons must be named and
    // parented before this.
    QObject::connect(GetControl(kAll), &QPushButton::clicked, s_pDialog, [] { SetTypeBits(true); });
    QObject::connect(GetControl(kNone), &QPushButton::clicked, s_pDialog, [] { SetTypeBits(false); });
    QObject::connect(GetControl(kClose), &QPushButton::clicked, s_pDialog, [] { s_pDialog->close(); });
    // Without this the pointer would dangle after closing, and Open would take it for a dialog
    // still open.
    QObject::connect(s_pDialog, &QObject::destroyed, [] { s_pDialog = nullptr; });
    Refresh();
    s_pDialog->show();
}

HWND CEditOptionsDialog::GetDialog() { return s_pDialog ? platform::HandleFromWidget(s_pDialog) : nullptr; }

void CEditOptionsDialog::Refresh()
{
    if (!s_pDialog)
        return;
    const DWORD flags = GetEditOptions();
    for (const Box& box : kBoxes)
        if (QAbstractButton* check = GetControl(box.id))
            check->setChecked((flags & box.bit) != 0);
}

QAbstractButton* CEditOptionsDialog::GetControl(int nId)
{
    return s_pDialog ? s_pDialog->findChild<QAbstractButton*>(ControlName(nId)) : nullptr;
}

void CEditOptionsDialog::OnBox(int nId, DWORD dwBit, bool bTicked)
{
    const DWORD flags = GetEditOptions();
    SetEditOptions(bTicked ? flags | dwBit : flags & ~dwBit);
    // Only the box for bit 10 refreshes the planner as well.
    if (nId == kFollowDragged)
        CMissionPlanner::Refresh();
}

void CEditOptionsDialog::SetTypeBits(bool bOn)
{
    // Bit 10 and the bits above the kinds keep their values.
    const DWORD flags = GetEditOptions();
    // With all bits set, "None" leaves 0xFFFC0400.
    SetEditOptions(bOn ? flags | kEditAllTypes : flags & ~kEditAllTypes);
}
