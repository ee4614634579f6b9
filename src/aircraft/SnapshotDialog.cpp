// The photo dialog's side of the viewer: opening, placing and closing the
// bar, filling it for a photo, and what its buttons do.
#include "aircraft/PhotoDialog.h"
#include "aircraft/Snapshot.h"

#include "platform/win/GroupAbove.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "platform/win/Windows.h"

#include <QApplication>
#include <QComboBox>

#include <cstdlib>

namespace {

CPhotoDialog* Dialog() { return static_cast<CPhotoDialog*>(platform::WidgetFromHandle(CSnapshot::GetPhotoDialog())); }

// The keys stay with the view: the bar never keeps the focus.
void FocusMainWindow()
{
    if (HWND hMain = CGameObject::GetMainWindow())
        SetFocus(hMain);
}

} // namespace

void CSnapshot::OpenPhotoDialog()
{
    // Showing a photo again brings back the bar its user minimised; with
    // the main window minimised it stays down with it.
    if (CPhotoDialog* open = Dialog()) {
        const QWidget* main = platform::WidgetFromHandle(GetMainWindow());
        if (open->isMinimized() && main && !main->isMinimized()) {
            open->showNormal();
            FocusMainWindow();
        }
        return;
    }
    // Without a widget application (a batch run, a unit test) the viewer
    // runs without its bar.
    if (s_hPhotoDialog || !s_pCurrent || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    auto* dialog = new CPhotoDialog(platform::WidgetFromHandle(GetMainWindow()));
    s_hPhotoDialog = platform::HandleFromWidget(dialog);
    // Should the main window take the bar with it, no handle to it stays.
    QObject::connect(dialog, &QObject::destroyed, [hDialog = s_hPhotoDialog] {
        if (s_hPhotoDialog == hDialog)
            s_hPhotoDialog = nullptr;
    });
    LayoutPhotoDialog(s_hPhotoDialog);
    // Minimised by the user, the bar goes alone: the view and the planner
    // stay on the screen.
    platform::KeepAboveGroup(dialog);
    FillAircraftList();
    if (dialog->AircraftList()->count() > 0)
        dialog->AircraftList()->setCurrentIndex(0);
    RefreshPhotoDialog(s_pCurrent);
    FocusMainWindow();
}

void CSnapshot::ClosePhotoDialog()
{
    if (!s_hPhotoDialog)
        return;
    CPhotoDialog* dialog = Dialog();
    s_hPhotoDialog = nullptr;
    s_pCurrent = nullptr;
    // Its own buttons close it: it goes once their click has returned.
    dialog->hide();
    dialog->deleteLater();
}

void CSnapshot::OnMainWindowSize(WPARAM wKind, int nWidth, int nHeight)
{
    CPhotoDialog* dialog = Dialog();
    if (!s_hPhotoDialog || !dialog)
        return;
    // The window manager leaves the bar up when the main window goes: it
    // goes with it here, and the restore to its size brings it back.
    if (wKind == SIZE_MINIMIZED || wKind == SIZE_MAXHIDE) {
        dialog->showMinimized();
        return;
    }
    if (nWidth == s_nPhotoDialogClientWidth && nHeight == s_nPhotoDialogClientHeight) {
        if (dialog->isMinimized())
            dialog->showNormal();
        LayoutPhotoDialog(s_hPhotoDialog);
    } else {
        ClosePhotoDialog();
    }
}

void CSnapshot::LayoutPhotoDialog(HWND hDialog)
{
    auto* dialog = static_cast<CPhotoDialog*>(platform::WidgetFromHandle(hDialog));
    RECT client{};
    if (!dialog || !platform::GetClientScreenRect(GetMainWindow(), &client))
        return;
    // The viewer rectangle is symmetric, so the bar's lower edge is the
    // photo's lower edge on screen.
    s_nPhotoDialogClientWidth = client.right - client.left;
    s_nPhotoDialogClientHeight = client.bottom - client.top;
    const RECT& v = s_rcViewer;
    dialog->setGeometry(client.left + v.left, client.bottom - v.top - CPhotoDialog::kHeight, v.right - v.left,
                        CPhotoDialog::kHeight);
    dialog->LayoutControls();
    dialog->show();
    dialog->update();
    FocusMainWindow();
}

void CSnapshot::RefreshPhotoDialog(CSnapshot* pPhoto)
{
    CPhotoDialog* dialog = Dialog();
    if (!dialog || !pPhoto)
        return;
    dialog->SetText(CPhotoDialog::kSerial, CPhotoDialog::SerialText(pPhoto->m_nPhotoNumber));
    auto sameAircraft = [pPhoto](const CSnapshot* p) {
        return p->m_nAircraftId == pPhoto->m_nAircraftId && !p->m_bDeleted;
    };
    bool bBefore = false, bAfter = false;
    for (CSnapshot* p = pPhoto->m_pPrevSnapshot; p && !bBefore; p = p->m_pPrevSnapshot)
        bBefore = sameAircraft(p);
    for (CSnapshot* p = pPhoto->m_pNextSnapshot; p && !bAfter; p = p->m_pNextSnapshot)
        bAfter = sameAircraft(p);
    dialog->Control(CPhotoDialog::kPreviousOfAircraft)->setEnabled(bBefore);
    dialog->Control(CPhotoDialog::kNextOfAircraft)->setEnabled(bAfter);

    const int time = TimeOfDayMilliseconds(pPhoto);
    bool bEarlier = false, bLater = false;
    int index = 0, count = 0;
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot) {
        if (sameAircraft(p)) {
            ++count;
            if (p == pPhoto)
                index = count;
        }
        if (p->m_bDeleted || !IsNearTarget(p, pPhoto))
            continue;
        bEarlier = bEarlier || TimeOfDayMilliseconds(p) < time;
        bLater = bLater || TimeOfDayMilliseconds(p) > time;
    }
    dialog->Control(CPhotoDialog::kJustBefore)->setEnabled(bEarlier);
    dialog->Control(CPhotoDialog::kJustAfter)->setEnabled(bLater);
    dialog->SetLight(CPhotoDialog::kRedFlagLight, pPhoto->m_nJudgement == kRedFlag);
    dialog->SetLight(CPhotoDialog::kNotJudgedLight, pPhoto->m_nJudgement == kNotJudged);
    dialog->SetLight(CPhotoDialog::kClearedLight, pPhoto->m_nJudgement == kCleared);
    dialog->SetText(CPhotoDialog::kIndex, CPhotoDialog::IndexText(index, count));
    dialog->SetText(CPhotoDialog::kTimeStamp, CPhotoDialog::TimeText(pPhoto->m_TimeStamp));
    QComboBox* list = dialog->AircraftList();
    if (pPhoto->m_nAircraftId == -1) {
        list->setCurrentIndex(0);
    } else {
        const int at = list->findText(platform::ShownText(CPhotoDialog::AircraftEntry(pPhoto->m_nAircraftId)));
        if (at >= 0)
            list->setCurrentIndex(at);
        FocusMainWindow();
    }
}

void CSnapshot::FillAircraftList()
{
    CPhotoDialog* dialog = Dialog();
    if (!dialog)
        return;
    QComboBox* list = dialog->AircraftList();
    const QString kept = list->currentText();
    list->clear();
    int highest = -1;
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot)
        highest = std::max(highest, p->m_nAircraftId);
    for (int k = -1; k <= highest; ++k) {
        for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot) {
            if (p->m_nAircraftId == k) {
                dialog->AddAircraftEntry(CPhotoDialog::AircraftEntry(k));
                break;
            }
        }
    }
    list->setCurrentIndex(list->findText(kept));
}

void CSnapshot::OnAircraftChosen(const char* pszEntry)
{
    ShowNearestOfAircraft(CPhotoDialog::AircraftOfEntry(pszEntry));
}

namespace {

// Walking the list from pStart, the first photo by the aircraft.
template <typename Step>
CSnapshot* FirstOfAircraft(CSnapshot* pStart, int nAircraftId, Step step)
{
    for (CSnapshot* p = pStart; p; p = step(p))
        if (p->GetAircraftId() == nAircraftId)
            return p;
    return nullptr;
}

} // namespace

void CSnapshot::OnPhotoDialogCommand(int nControl)
{
    CSnapshot* current = s_pCurrent;
    CSnapshot* pShow = nullptr;
    switch (nControl) {
    case CPhotoDialog::kPreviousOfAircraft:
        if (current)
            pShow = FirstOfAircraft(current->m_pPrevSnapshot, current->m_nAircraftId,
                                    [](CSnapshot* p) { return p->m_pPrevSnapshot; });
        break;
    case CPhotoDialog::kNextOfAircraft:
        if (current)
            pShow = FirstOfAircraft(current->m_pNextSnapshot, current->m_nAircraftId,
                                    [](CSnapshot* p) { return p->m_pNextSnapshot; });
        break;
    case CPhotoDialog::kJustBefore:
    case CPhotoDialog::kJustAfter: {
        if (!current)
            break;
        // The photo of the same target nearest in time on that side.
        const int time = TimeOfDayMilliseconds(current);
        const int sign = nControl == CPhotoDialog::kJustBefore ? 1 : -1;
        int best = 0;
        for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot) {
            const int difference = sign * (time - TimeOfDayMilliseconds(p));
            if (difference > 0 && IsNearTarget(p, current) && (!pShow || difference < best)) {
                pShow = p;
                best = difference;
            }
        }
        if (!pShow)
            return;
        break;
    }
    case CPhotoDialog::kNotJudgedLight:
    case CPhotoDialog::kClearedLight:
    case CPhotoDialog::kRedFlagLight:
        if (current)
            current->Judge(nControl == CPhotoDialog::kNotJudgedLight ? kNotJudged
                           : nControl == CPhotoDialog::kClearedLight ? kCleared
                                                                     : kRedFlag);
        break;
    case CPhotoDialog::kDelete: DeleteCurrent(); break;
    case CPhotoDialog::kLeave:
        ExitViewer(true);
        ClosePhotoDialog();
        break;
    default: return;
    }
    if (pShow) {
        RefreshPhotoDialog(pShow);
        pShow->Show();
    }
    FocusMainWindow();
}
