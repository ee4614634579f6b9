/*
 * Edits one convoy manifest through a working copy held in the controls. SetManifest loads the
 * members, speed and spacing into them, dragging changes just the convoy list, and OnOk writes the
 * result back; closing any other way leaves the manifest untouched. Dragging is done by hand:
 * eventFilter watches the viewports of both lists, remembers the pressed item, and on release
 * passes source, target and height to Drop. List items carry CProperties pointers that they do not
 * own, so one record can stand in several items.
 */
#include "routing/ManifestEditor.h"

#include "app/controls/ReadOnlyGround.h"
#include "app/controls/SortedListItem.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "platform/win/ShownText.h"
#include "platform/win/TrackbarPosition.h"
#include "routing/ConvoyIcons.h"
#include "routing/ConvoyManifest.h"
#include "routing/NewManifestDialog.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/meshes/MeshProperties.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

CConvoyDialogWindow* CManifestEditor::s_pInstance = nullptr;

namespace {

// Each pair is the value at position 0 and the width of the range: speed runs from 0.5 to 5,
// spacing from 4 to 12.
constexpr float kSpeedLow = 0.5f, kSpeedSpan = 4.5f;
constexpr float kSpacingLow = 4.0f, kSpacingSpan = 8.0f;

// The member's pointer is cast to its concrete class first and then converted to CProperties, so
// that the compiler can adjust the address if the base does not lie at the start of the object.
// OnOk makes the same trip in reverse.
CProperties* RecordOf(const CONVOYMEMBER& member)
{
    if (member.nType == CONVOYMEMBER::kAnimatedMesh)
        return static_cast<CAnimatedMeshProperties*>(member.pProperties);
    return static_cast<CMeshProperties*>(member.pProperties);
}

// The record's name as the manifest file names it.
QString RecordName(CProperties* pRecord)
{
    if (pRecord->GetPropertiesType() == CProperties::kAnimatedMeshProperties)
        return platform::ShownText(static_cast<CAnimatedMeshProperties*>(pRecord)->GetName());
    return platform::ShownText(static_cast<CMeshProperties*>(pRecord)->GetMeshName());
}

// AddRecord stores the pointer as a CProperties*, so it has to be read back as exactly that type
// and not as one of the mesh classes.
CProperties* ItemRecord(QListWidgetItem* pItem) { return static_cast<CProperties*>(pItem->data(Qt::UserRole).value<void*>()); }

// Read when the editor's OK is pressed: no move is acted on by itself.
platform::Trackbar* Trackbar(QWidget* pParent, int nId)
{
    auto* slider = new platform::Trackbar(Qt::Horizontal, pParent);
    slider->setObjectName(QString::number(nId));
    slider->setRange(0, CManifestEditor::kTrackbarRange);
    slider->SetLineSize(1);
    slider->SetPageSize(1);
    slider->setTickPosition(QSlider::NoTicks);
    return slider;
}

QListWidget* VehicleList(QWidget* pParent, int nId)
{
    auto* list = new QListWidget(pParent);
    list->setObjectName(QString::number(nId));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

void OpenManifestEditor(CConvoyManifest* pManifest, HWND hOwner) { CManifestEditor::Open(pManifest, hOwner); }

// An editor that shows another manifest stays open. Closing does not save, so unsaved changes to
// this manifest are dropped.
void CloseManifestEditorFor(const CConvoyManifest* pManifest)
{
    if (CManifestEditor* editor = CManifestEditor::Get(); editor && editor->GetManifest() == pManifest)
        editor->Close();
}

void CManifestEditor::Open(CConvoyManifest* pManifest, HWND hOwner)
{
    if (!pManifest)
        return;
    if (CManifestEditor* editor = Get()) {
        // Asking again for the manifest already shown keeps the editor and its unsaved changes.
        // For a different one the old editor is closed as by Cancel, and its owner gets the usual
        // message.
        if (editor->m_pManifest == pManifest)
            return;
        editor->Close();
    }
    auto* editor = new CManifestEditor(pManifest, hOwner);
    editor->ShowOpened();
}

// Maps the speed range linearly onto the bar: 2.75 lies halfway, (2.75 - 0.5) / 4.5 * 1000 = 500.
// PositionToSpeed is the inverse, except for what is lost between two steps.
int CManifestEditor::SpeedToPosition(float fSpeed)
{
    return platform::TrackbarPositionOf((fSpeed - kSpeedLow) / kSpeedSpan * float(kTrackbarRange), 0, kTrackbarRange);
}

float CManifestEditor::PositionToSpeed(int nPosition)
{
    return float(nPosition) / float(kTrackbarRange) * kSpeedSpan + kSpeedLow;
}

int CManifestEditor::SpacingToPosition(float fSpacing)
{
    return platform::TrackbarPositionOf((fSpacing - kSpacingLow) / kSpacingSpan * float(kTrackbarRange), 0,
                                        kTrackbarRange);
}

// Position 250 gives 250 / 1000 * 8 + 4 = 6.
float CManifestEditor::PositionToSpacing(int nPosition)
{
    return float(nPosition) / float(kTrackbarRange) * kSpacingSpan + kSpacingLow;
}

CManifestEditor::CManifestEditor(CConvoyManifest* pManifest, HWND hOwner)
    : CConvoyDialogWindow(hOwner, "Convoy manifest", Placement::kRemembered, &s_pInstance), m_pManifest(pManifest),
      m_dragCursor(convoyicons::MakeDragCursor())
{
    // The controls have to exist before the two calls that fill them.
    BuildControls();
    FillAvailable();
    SetManifest(pManifest);
}

void CManifestEditor::BuildControls()
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Available vehicles", this), 0, 0, 1, 2);
    layout->addWidget(new QLabel("Vehicles in convoy", this), 0, 2, 1, 2);
    m_pAvailable = VehicleList(this, kAvailableList);
    // Just this list is sorted. The convoy list keeps the order in which items are inserted,
    // because that order becomes the member order in OnOk.
    m_pAvailable->setSortingEnabled(true);
    m_pConvoy = VehicleList(this, kConvoyList);
    layout->addWidget(m_pAvailable, 1, 0, 1, 2);
    layout->addWidget(m_pConvoy, 1, 2, 1, 2);
    m_pSpeed = Trackbar(this, kSpeed);
    m_pSpacing = Trackbar(this, kSpacing);
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QString::number(kName));
    m_pName->setReadOnly(true);
    ShowReadOnlyGround(m_pName);
    const struct {
        const char* label;
        QWidget* control;
        int id;
        const char* button;
    } rows[] = {{"Speed:", m_pSpeed, kClear, "Clear"},
                {"Spacing:", m_pSpacing, 0, nullptr},
                {"Name:", m_pName, kNewManifest, "Create a new manifest..."}};
    // The Spacing row has no button, which leaves columns 2 and 3 of grid row 3 free for OK and
    // Cancel below.
    for (int row = 0; row < 3; ++row) {
        layout->addWidget(new QLabel(platform::ShownText(rows[row].label), this), 2 + row, 0);
        layout->addWidget(rows[row].control, 2 + row, 1);
        if (rows[row].button) {
            auto* button = new QPushButton(platform::ShownText(rows[row].button), this);
            button->setObjectName(QString::number(rows[row].id));
            layout->addWidget(button, 2 + row, 2, 1, 2);
        }
    }
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName(QString::number(1));
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName(QString::number(2));
    layout->addWidget(ok, 3, 2);
    layout->addWidget(cancel, 3, 3);
    // Empties the list on screen; the manifest keeps its members until OK. GetButton searches by
    // object name, so these connections have to come after the buttons were made and named.
    QObject::connect(GetButton(kClear), &QPushButton::clicked, this, [this] { m_pConvoy->clear(); });
    QObject::connect(GetButton(kNewManifest), &QPushButton::clicked, this,
                     [this] { CNewManifestDialog::Open(GetHwnd()); });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { Close(); });
    // The viewport, not the list itself, receives the mouse events of a Qt item view. With
    // tracking off, moves arrive just while a button is held. The filters go in last because
    // ListOfViewport needs both lists.
    for (QListWidget* list : {m_pAvailable, m_pConvoy}) {
        list->viewport()->installEventFilter(this);
        list->viewport()->setMouseTracking(false);
    }
}

QPushButton* CManifestEditor::GetButton(int nId) const { return findChild<QPushButton*>(QString::number(nId)); }

// A negative row means append, though in the sorted list the item still goes to its sorted place.
// A row equal to the item count also appends, which is what DropIndex returns below the last item.
void CManifestEditor::AddRecord(QListWidget* pList, int nRow, CProperties* pRecord)
{
    auto* item = new CSortedListItem(RecordName(pRecord));
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(pRecord)));
    if (nRow < 0)
        pList->addItem(item);
    else
        pList->insertItem(nRow, item);
}

void CManifestEditor::FillAvailable()
{
    for (CMeshProperties* p = CMeshProperties::GetFirst(); p; p = p->GetNext())
        if (p->GetClass() == CConvoyManifest::kClassConvoyVehicle
            || p->GetClass() == CConvoyManifest::kClassDynamicConvoyVehicle)
            AddRecord(m_pAvailable, -1, p);
    for (CAnimatedMeshProperties* p = CAnimatedMeshProperties::GetFirst(); p; p = p->GetNext())
        if (p->GetClass() == kClassWalker)
            AddRecord(m_pAvailable, -1, p);
}

// Also called by the new manifest dialog on an open editor: the contents are replaced, unsaved
// changes to the earlier manifest are lost, and a later OK writes to the new one.
void CManifestEditor::SetManifest(CConvoyManifest* pManifest)
{
    m_pManifest = pManifest;
    m_pConvoy->clear();
    // A member whose record is null gets no item.
    for (int i = 0; i < pManifest->GetMemberCount(); ++i)
        if (CProperties* record = RecordOf(pManifest->GetMember(i)))
            AddRecord(m_pConvoy, -1, record);
    m_nShownSpeed = SpeedToPosition(pManifest->GetSpeed());
    m_nShownSpacing = SpacingToPosition(pManifest->GetSpacing());
    m_pSpeed->setValue(m_nShownSpeed);
    m_pSpacing->setValue(m_nShownSpacing);
    m_pName->setText(platform::ShownText(pManifest->GetName()));
}

void CManifestEditor::OnOk()
{
    // The name box is only shown: a manifest is renamed by making a new one.
    m_pManifest->ClearMembers();
    // Members are rebuilt in list order, one for each item, so a vehicle listed twice becomes two
    // members. The record's properties type is used directly as the member type, so the two sets
    // of constants have to agree on animated meshes.
    for (int i = 0; i < m_pConvoy->count(); ++i) {
        CONVOYMEMBER member;
        CProperties* record = ItemRecord(m_pConvoy->item(i));
        member.nFlags = 0;
        member.nType = record->GetPropertiesType();
        if (member.nType == CONVOYMEMBER::kAnimatedMesh)
            member.pProperties = static_cast<CAnimatedMeshProperties*>(record);
        else
            member.pProperties = static_cast<CMeshProperties*>(record);
        m_pManifest->AddMember(member);
    }
    // A trackbar left where it showed the manifest's value keeps that value:
    // read back from the bar's step, an untouched 4 would become 3.9965.
    if (m_pSpeed->value() != m_nShownSpeed)
        m_pManifest->SetSpeed(PositionToSpeed(m_pSpeed->value()));
    // The same rule as for speed: a bar moved away and back to its first step also keeps the exact
    // value.
    if (m_pSpacing->value() != m_nShownSpacing)
        m_pManifest->SetSpacing(PositionToSpacing(m_pSpacing->value()));
    Close();
}

// Qt stacks override cursors, so one still set by an unfinished drag has to be taken off here or
// the whole application would keep it. OnOk writes the manifest before it calls Close, so the
// owner can read the new values when the message arrives.
void CManifestEditor::OnClosing()
{
    if (m_bCursorShown)
        QApplication::restoreOverrideCursor();
    m_bCursorShown = false;
    m_bDragging = false;
    SendMessage(GetOwner(), WM_APP_CONVOYS_CHANGED, 0, 0);
}

// With item middles at 10, 30 and 50, y = 30 gives 2 and y = 60 gives 3. An empty list gives 0.
int CManifestEditor::DropIndex(QListWidget* pList, int y)
{
    for (int i = 0; i < pList->count(); ++i)
        if (pList->visualItemRect(pList->item(i)).center().y() > y)
            return i;
    return pList->count();
}

// Dragging from the available list copies, so the same vehicle can be added repeatedly; dragging
// out of the convoy removes. A null target or a drop within the available list changes nothing.
void CManifestEditor::Drop(int nSource, int nIndex, QListWidget* pTarget, int y)
{
    if (nSource == kAvailableList && pTarget == m_pConvoy) {
        AddRecord(m_pConvoy, DropIndex(m_pConvoy, y), ItemRecord(m_pAvailable->item(nIndex)));
    } else if (nSource == kConvoyList && pTarget == m_pAvailable) {
        delete m_pConvoy->takeItem(nIndex);
    } else if (nSource == kConvoyList && pTarget == m_pConvoy) {
        const int at = DropIndex(m_pConvoy, y);
        AddRecord(m_pConvoy, at, ItemRecord(m_pConvoy->item(nIndex)));
        // The copy is inserted before the old item is removed, so an insertion at or above the old
        // row pushes that row down by one. In A, B, C, moving row 2 to 0 gives C, A, B, C and row
        // 3 goes; moving row 0 to 3 gives A, B, C, A and row 0 goes. A plain click ends here too
        // and leaves the order unchanged.
        delete m_pConvoy->takeItem(at <= nIndex ? nIndex + 1 : nIndex);
    }
}

QListWidget* CManifestEditor::ListOfViewport(QObject* pViewport) const
{
    if (pViewport == m_pAvailable->viewport())
        return m_pAvailable;
    if (pViewport == m_pConvoy->viewport())
        return m_pConvoy;
    return nullptr;
}

// Tests the viewport's area, so a release over a list's frame or scroll bar counts as outside.
QListWidget* CManifestEditor::ListAt(const QPoint& global) const
{
    for (QListWidget* list : {m_pAvailable, m_pConvoy})
        if (list->isVisible() && list->viewport()->rect().contains(list->viewport()->mapFromGlobal(global)))
            return list;
    return nullptr;
}

// Every path returns false, so the lists still handle the events themselves and selection works as
// usual.
bool CManifestEditor::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    QListWidget* list = ListOfViewport(pWatched);
    const QEvent::Type type = pEvent->type();
    const bool bMouse =
        type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    // Only mouse events are read as such: the viewport also gets paint,
    // hover and resize events.
    if (!list || !bMouse)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(pEvent);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            QListWidgetItem* item = list->itemAt(mouse->position().toPoint());
            // A press on empty space starts no drag.
            m_bDragging = item != nullptr;
            m_nDragSource = list == m_pAvailable ? kAvailableList : kConvoyList;
            m_nDragIndex = item ? list->row(item) : -1;
        }
        return false;
    case QEvent::MouseMove:
        // The cursor changes on the first move, not on the press, and is set once per drag to
        // match the single restore.
        if (m_bDragging && !m_bCursorShown) {
            QApplication::setOverrideCursor(m_dragCursor);
            m_bCursorShown = true;
        }
        return false;
    case QEvent::MouseButtonRelease: {
        if (!m_bDragging || mouse->button() != Qt::LeftButton)
            return false;
        m_bDragging = false;
        if (m_bCursorShown)
            QApplication::restoreOverrideCursor();
        m_bCursorShown = false;
        // Qt sends the release to the viewport where the press happened, even when the mouse is
        // over the other list. The position is therefore taken through global coordinates to find
        // the target and the height within it.
        const QPoint global = static_cast<QWidget*>(pWatched)->mapToGlobal(mouse->position().toPoint());
        QListWidget* target = ListAt(global);
        const int y = target ? target->viewport()->mapFromGlobal(global).y() : 0;
        Drop(m_nDragSource, m_nDragIndex, target, y);
        return false;
    }
    default: return false;
    }
}
