/*
 * Lists the animated-mesh records and passes on the one the user picks. Show remembers the opener,
 * creates the widget, checks "All", fills the list and places the window; the radio buttons refill
 * the list later. With "Tiny" checked a choice makes a CTiny at the pivot marker, otherwise the
 * record is sent to the opener as WM_APP_ANIMATED_MESH_CHOSEN. A static pointer allows one dialog
 * at a time, and Close clears it before the widget goes, so the widget's destructor can tell
 * whether closing is still to be done.
 */
#include "scene/animateddialogs/AnimatedMeshSelectionDialog.h"

#include "app/controls/ListEnterKey.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/services/Timer.h"
#include "app/windows/MovePausingDialog.h"
#include "platform/win/FramePlace.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "routing/Tiny.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/animateddialogs/NewAnimatedMeshDialog.h"
#include "scene/markers/Ellipsoid.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QWidget* CAnimatedMeshSelectionDialog::s_pDialog = nullptr;
HWND CAnimatedMeshSelectionDialog::s_hNotify = nullptr;

namespace {

// Gives null while no dialog is open, and also while the widget's constructor runs, since
// s_pDialog is assigned after it.
template <class T>
T* Control(int nId)
{
    QWidget* dialog = CAnimatedMeshSelectionDialog::GetWidget();
    return dialog ? dialog->findChild<T*>(QString::number(nId)) : nullptr;
}

template <class T>
T* Named(T* pControl, int nId)
{
    pControl->setObjectName(QString::number(nId));
    return pControl;
}

// The item carries the bare address of the record and does not own it, so the record must still
// exist when the item is read.
CAnimatedMeshProperties* RecordOf(const QListWidgetItem* pItem)
{
    return reinterpret_cast<CAnimatedMeshProperties*>(pItem->data(Qt::UserRole).value<quintptr>());
}

class SelectionWidget : public CMovePausingDialog {
public:
    explicit SelectionWidget(QWidget* pParent)
        : CMovePausingDialog(pParent, "Animated mesh selection", CAnimatedMeshSelectionDialog::kDialog)
    {
        using Dialog = CAnimatedMeshSelectionDialog;
        auto* grid = new QGridLayout(this);
        auto* list = Named(new QListWidget(this), Dialog::kList);
        grid->addWidget(list, 0, 0, 4, 1);
        auto* type = new QGroupBox("Type", this);
        auto* typeLayout = new QVBoxLayout(type);
        for (auto [id, text] : {std::pair{Dialog::kAll, "All"}, std::pair{Dialog::kTiny, "Tiny"}}) {
            auto* radio = Named(new QRadioButton(platform::ShownText(text), type), id);
            typeLayout->addWidget(radio);
            // clicked is not emitted by setChecked, so Show has to fill the list itself after
            // checking "All".
            QObject::connect(radio, &QRadioButton::clicked, this, [] { Dialog::FillAnimatedMeshList(); });
        }
        grid->addWidget(type, 0, 1);
        const std::pair<int, const char*> buttons[] = {
            {Dialog::kCreate, "Create"}, {Dialog::kNew, "New..."}, {Dialog::kCancel, "Cancel"}};
        int row = 1;
        for (auto [id, text] : buttons)
            grid->addWidget(Named(new QPushButton(platform::ShownText(text), this), id), row++, 1);
        QObject::connect(Button(Dialog::kCreate), &QPushButton::clicked, this, [] { Dialog::CreateSelected(); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, this, [] { Dialog::CreateSelected(); });
        ChooseOnEnter(list);
        QObject::connect(Button(Dialog::kCancel), &QPushButton::clicked, this, [] { Dialog::Close(); });
        QObject::connect(Button(Dialog::kNew), &QPushButton::clicked, this, [this] { CNewAnimatedMeshDialog::Open(this); });
    }
    ~SelectionWidget() override
    {
        // Covers a widget that goes without Close, for example together with its parent. After
        // Close the pointer no longer matches, and a dialog opened since then is left alone.
        if (CAnimatedMeshSelectionDialog::GetWidget() == this)
            CAnimatedMeshSelectionDialog::Close();
    }

private:
    // Searches this widget directly because the constructor needs its buttons before Control can
    // find them.
    QPushButton* Button(int nId) const { return findChild<QPushButton*>(QString::number(nId)); }
};

} // namespace

void ShowAnimatedMeshSelectionDialog(HWND hNotify) { CAnimatedMeshSelectionDialog::Show(hNotify); }

void CAnimatedMeshSelectionDialog::Show(HWND hNotify)
{
    // Without a widget application there is nothing to show it in.
    if (s_pDialog || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // A call while the dialog is open has returned above, so the first opener stays the one that
    // is told.
    s_hNotify = hNotify;
    s_pDialog = new SelectionWidget(hNotify ? platform::WidgetFromHandle(hNotify) : nullptr);
    Control<QRadioButton>(kAll)->setChecked(true);
    FillAnimatedMeshList();
    PlaceAtNotifyWindow();
    s_pDialog->show();
}

void CAnimatedMeshSelectionDialog::PlaceAtNotifyWindow()
{
    // Its top-right corner on the top-right corner of the opener's client area.
    QWidget* notify = s_hNotify ? platform::WidgetFromHandle(s_hNotify) : nullptr;
    if (!notify)
        return;
    // The size has to be settled first, as the position is worked out from the frame's width.
    platform::FitForOpening(s_pDialog);
    const QPoint corner = notify->mapToGlobal(notify->rect().topRight());
    // A QRect's right edge is its last pixel, hence the + 1: with the corner at 799 and a frame
    // 300 wide, the left edge is 500 and the frame covers 500 .. 799.
    platform::PlaceFrameTopLeft(s_pDialog, QPoint(corner.x() + 1 - platform::FrameSize(s_pDialog).width(), corner.y()));
}

void CAnimatedMeshSelectionDialog::Close()
{
    // Forgotten at once, so that it can be opened again before the widget goes.
    QWidget* dialog = s_pDialog;
    s_pDialog = nullptr;
    // Runs even when no selection dialog is open, so the dialog for new records never stays behind
    // after a Close.
    CNewAnimatedMeshDialog::Close();
    if (dialog)
        dialog->close();
}

bool CAnimatedMeshSelectionDialog::IsTinyChecked()
{
    auto* tiny = Control<QRadioButton>(kTiny);
    return tiny && tiny->isChecked();
}

void CAnimatedMeshSelectionDialog::FillAnimatedMeshList()
{
    auto* list = Control<QListWidget>(kList);
    if (!list)
        return;
    list->clear();
    const bool tinyOnly = IsTinyChecked();
    for (CAnimatedMeshProperties* p = CAnimatedMeshProperties::GetFirst(); p; p = p->GetNext()) {
        if (tinyOnly && p->GetClass() != kTinyClass)
            continue;
        // Given the list as parent, the item adds itself to it and is deleted by clear(). A record
        // without a name gets an empty line.
        auto* item = new QListWidgetItem(platform::ShownText(p->GetName() ? p->GetName() : ""), list);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(p)));
    }
    // With the first row made current, Create has a record to work on whenever it is enabled.
    Control<QPushButton>(kCreate)->setEnabled(list->count() > 0);
    if (list->count() > 0)
        list->setCurrentRow(0);
}

void CAnimatedMeshSelectionDialog::CreateSelected()
{
    auto* list = Control<QListWidget>(kList);
    QListWidgetItem* item = list ? list->currentItem() : nullptr;
    if (!item)
        return;
    // The master timer stands still while the figure is made. Every path from here must reach
    // StartMaster below, so an early return belongs above this line.
    CTimer::StopMaster();
    CAnimatedMeshProperties* record = RecordOf(item);
    // The radio button decides, not the record's class: a record of kTinyClass picked under "All"
    // is sent to the opener like the others.
    if (IsTinyChecked()) {
        // Walking characters start at the pivot marker; without one none is made.
        if (CEllipsoid* pivot = CEllipsoid::FindPivot()) {
            const D3DXMATRIX* m = pivot->GetWorldMatrix();
            // The fourth row of a Direct3D world matrix holds the translation, here the marker's
            // place.
            const D3DXVECTOR3 at(m->_41, m->_42, m->_43);
            auto* tiny = new CTiny(&at, record);
            // A figure that reports an error is deleted again; the dialog closes all the same.
            if (tiny->GetError())
                delete tiny;
        }
    } else if (s_hNotify) {
        SendMessage(s_hNotify, WM_APP_ANIMATED_MESH_CHOSEN, 0, reinterpret_cast<LPARAM>(record));
    }
    CTimer::StartMaster();
    Close();
}

void CAnimatedMeshSelectionDialog::OnRecordMade(CAnimatedMeshProperties* pRecord)
{
    // Sends the new record to the opener whichever radio button is checked, so no CTiny is made
    // here.
    if (s_hNotify)
        SendMessage(s_hNotify, WM_APP_ANIMATED_MESH_CHOSEN, 0, reinterpret_cast<LPARAM>(pRecord));
    Close();
}
