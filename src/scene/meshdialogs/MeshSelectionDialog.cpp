/*
 * Lets the user choose a mesh-properties record and sends it to the window that opened the dialog.
 * The list items carry record pointers, and both the list and the file route end in SendChosen,
 * which needs the parent handle stored by ShowMeshSelectionDialog. Closing hides the window and
 * clears the shared pointer at once, but leaves the deletion to Qt's event loop because the
 * request usually comes from one of the dialog's own buttons.
 */
#include "scene/meshdialogs/MeshSelectionDialog.h"

#include "app/controls/ListEnterKey.h"
#include "app/controls/SortedListItem.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/services/Timer.h"
#include "app/windows/MovePausingDialog.h"
#include "platform/fs/Path.h"
#include "platform/win/FileDialog.h"
#include "platform/win/FramePlace.h"
#include "platform/win/MessageBox.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "scene/meshes/MeshProperties.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>

namespace {

constexpr int kSelectionDialogId = 267;
constexpr int kList = 1200;
constexpr int kCreate = 1201;
constexpr int kCancel = 1202;
constexpr int kNew = 1214;
constexpr int kDelete = 1231;
constexpr int kRename = 1234;

QWidget* s_pDialog = nullptr;
// Not cleared on closing; each ShowMeshSelectionDialog that opens a dialog replaces it.
HWND s_hParent = nullptr;

// Finds the list by its object name, the control number written as text, so the name set in
// CreateDialog must stay the same.
QListWidget* List() { return s_pDialog ? s_pDialog->findChild<QListWidget*>(QString::number(kList)) : nullptr; }

void SendChosen(CMeshProperties* pRecord)
{
    // The send is synchronous: the parent has dealt with the record when this returns. A null
    // record sends nothing.
    if (pRecord)
        SendMessage(s_hParent, WM_APP_MESH_CHOSEN, 0, reinterpret_cast<LPARAM>(pRecord));
}

CMeshProperties* RecordOf(const QListWidgetItem* pItem)
{
    // Unpacks the pointer FillList stored under Qt::UserRole; the type must stay void* on both
    // sides or value() yields null.
    return pItem ? static_cast<CMeshProperties*>(pItem->data(Qt::UserRole).value<void*>()) : nullptr;
}

void FillList(QListWidget* pList)
{
    // With sorting on, each item moves to its sorted place as it is added, so row 0 selected below
    // is the first in sort order, not the first record of the chain.
    pList->setSortingEnabled(true);
    for (CMeshProperties* p = CMeshProperties::GetFirst(); p; p = p->GetNext()) {
        auto* item = new CSortedListItem(platform::ShownText(p->GetMeshName()), pList);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(p)));
    }
    if (pList->count() > 0)
        pList->setCurrentRow(0);
}

QPushButton* AddButton(QWidget* pDialog, QBoxLayout* pLayout, int nId, const char* pszText)
{
    auto* button = new QPushButton(platform::ShownText(pszText), pDialog);
    button->setObjectName(QString::number(nId));
    pLayout->addWidget(button);
    return button;
}

void OnCreate()
{
    QListWidget* list = List();
    if (!list || list->selectedItems().isEmpty())
        return;
    // Sent before closing, while the list and its selection still belong to the open dialog.
    SendChosen(RecordOf(list->selectedItems().first()));
    CloseMeshSelectionDialog();
}

void OnNew()
{
    // The master timer stands still while the modal file dialog is up and must be started again
    // whether or not a file was chosen.
    CTimer::StopMaster();
    NewMeshFromFile();
    CTimer::StartMaster();
    // Also closes after a cancelled choice. If NewMeshFromFile has already closed the dialog, this
    // call does nothing.
    CloseMeshSelectionDialog();
}

QWidget* CreateDialog(QWidget* pParent)
{
    // The simulation holds still while the user drags the dialog about.
    auto* dialog = new CMovePausingDialog(pParent, "Mesh selection", kSelectionDialogId);
    auto* layout = new QVBoxLayout(dialog);
    auto* list = new QListWidget(dialog);
    list->setObjectName(QString::number(kList));
    layout->addWidget(list);
    FillList(list);
    // Unlike the Create button, a double click leaves the dialog open, so several objects can be
    // made in a row.
    QObject::connect(list, &QListWidget::itemDoubleClicked, dialog,
                     [](QListWidgetItem* item) { SendChosen(RecordOf(item)); });
    ChooseOnEnter(list);
    // The buttons side by side under the list, each at its text's width.
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    QObject::connect(AddButton(dialog, buttons, kCreate, "Create"), &QPushButton::clicked, dialog, &OnCreate);
    QObject::connect(AddButton(dialog, buttons, kCancel, "Cancel"), &QPushButton::clicked, dialog,
                     &CloseMeshSelectionDialog);
    QObject::connect(AddButton(dialog, buttons, kNew, "New..."), &QPushButton::clicked, dialog, &OnNew);
    // Kept hidden and without action: deleting or renaming a record would
    // leave its file and its objects behind.
    AddButton(dialog, buttons, kDelete, "Delete")->hide();
    AddButton(dialog, layout, kRename, "Rename...")->hide();
    QObject::connect(dialog, &QObject::destroyed, [] { s_pDialog = nullptr; });
    return dialog;
}

// The mesh name a record made from this X file gets.
std::string MeshNameOf(const char* pszXFile)
{
    std::string name(pszXFile);
    // Compares without regard to case: "truck.X" and "truck.x" both give "truck", while a name
    // without the ending stays whole.
    if (name.size() >= 2 && strcasecmp(name.c_str() + name.size() - 2, ".x") == 0)
        name.resize(name.size() - 2);
    return name;
}

} // namespace

void ShowMeshSelectionDialog(HWND hParent)
{
    if (s_pDialog || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    s_hParent = hParent;
    s_pDialog = CreateDialog(platform::WidgetFromHandle(hParent));
    // The frame width is used below, so the size must be final before the window is placed.
    s_pDialog->adjustSize();
    platform::FitForOpening(s_pDialog);
    RECT client;
    // The frame's right edge meets the client area's: with the client's right at 1280 and a frame
    // 300 wide, the left edge goes to 980.
    if (platform::GetClientScreenRect(hParent, &client))
        platform::PlaceFrameTopLeft(s_pDialog, QPoint(client.right - platform::FrameSize(s_pDialog).width(), client.top));
    s_pDialog->show();
}

void CloseMeshSelectionDialog()
{
    // Later, never inside the handler of one of its own buttons.
    if (s_pDialog) {
        s_pDialog->hide();
        s_pDialog->deleteLater();
        s_pDialog = nullptr;
    }
}

HWND GetMeshSelectionDialog() { return s_pDialog ? platform::HandleFromWidget(s_pDialog) : nullptr; }

void NewMeshFromFile()
{
    // The dialog starts in the models folder with a name proposed.
    const std::string proposed = platform::fs::ProgramWorkingFolder() + "\\Models" + "\\xfile.x";
    char path[MAX_PATH] = "";
    // Copies at most one byte less than the buffer holds; the zeroed array supplies the closing
    // NUL.
    std::strncpy(path, proposed.c_str(), sizeof path - 1);
    char name[MAX_PATH] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    // Null when no selection dialog is open, in which case the file dialog has no owner.
    ofn.hwndOwner = GetMeshSelectionDialog();
    ofn.lpstrFilter = "Direct3D .x file (*.x)\0*.x\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrFileTitle = name;
    ofn.nMaxFileTitle = sizeof name;
    ofn.lpstrTitle = "Specify a mesh file";
    ofn.lpstrDefExt = "x";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // Cancelling returns without a message and creates no record.
    if (!GetOpenFileName(&ofn) || !name[0])
        return;
    // A second record of the same mesh name would write the first one's
    // file at exit, so that name counts as registered too.
    if (CMeshProperties::GetByXFileName(name) || CMeshProperties::GetByMeshName(MeshNameOf(name).c_str())) {
        MessageBox(nullptr, "Selected mesh already registered", "New Mesh", MB_OK | MB_ICONWARNING);
        CloseMeshSelectionDialog();
        return;
    }
    // The record is given the file's name without its folder, because name was filled through
    // lpstrFileTitle.
    SendChosen(new CMeshProperties(name));
}
