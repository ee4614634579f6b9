/*
 * Swaps a dialog page's procedure for one that notes drag identifiers, and puts the former one
 * back at the end. A window procedure gets no object, so the page, its former procedure and the
 * identifiers are kept in variables of this file.
 */
#include "support/AxisDragIds.h"

#include "app/controls/AxisControl.h"
#include "app/services/AppMessages.h"
#include "platform/win/DialogProc.h"

namespace testsupport {

namespace {

HWND g_hPage = nullptr;
WNDPROC g_pageProc = nullptr;
std::vector<int> g_ids;

LRESULT RecordingProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_APP_AXIS_DRAG && lParam)
        g_ids.push_back(reinterpret_cast<const AXISDRAGINFO*>(lParam)->nId);
    return g_pageProc ? g_pageProc(hWnd, uMsg, wParam, lParam) : 0;
}

} // namespace

AxisDragIds::AxisDragIds(HWND hPage)
{
    g_hPage = hPage;
    g_pageProc = platform::FindDialogProc(hPage);
    // Identifiers from an earlier recorder are dropped here, not in the destructor.
    g_ids.clear();
    platform::SetDialogProc(hPage, RecordingProc);
}

AxisDragIds::~AxisDragIds()
{
    platform::SetDialogProc(g_hPage, g_pageProc);
    g_hPage = nullptr;
    g_pageProc = nullptr;
}

const std::vector<int>& AxisDragIds::Ids() const { return g_ids; }

} // namespace testsupport
