// The "Select Device" dialog: the multisample setting of the device and
// whether to apply it at every start. The adapter, device and full-screen
// parts of the dialog are shown empty; the program runs in a window on the
// one adapter there is.
//
// Run ends with IDOK only when the quality differs from the one the dialog
// opened with, so an unchanged setting does not rebuild the device. A
// selection is written into the presentation parameters at once, and stays
// there after Cancel, to take effect at the next reset.
#pragma once

#include "platform/gfx/D3D9.h"
#include "platform/win/MessageBox.h"

#include <functional>
#include <string>
#include <vector>

class CSelectDeviceDialog {
public:
    static constexpr int IDC_MULTISAMPLE_COMBO = 1005;
    static constexpr int IDC_ALWAYS_USE = 1464;

    CSelectDeviceDialog(IDirect3D9* pD3D, D3DPRESENT_PARAMETERS* pParameters, HWND hOwner);

    // The modal dialog; IDOK or IDCANCEL.
    int Run();

    // What the dialog does, step by step; the window calls these.
    void OnInit();
    void OnSelectionChange(int nEntry);
    int OnOk();
    int OnCancel() { return IDCANCEL; }

    int GetEntryCount() const { return int(m_entries.size()); }
    const std::string& GetEntryText(int nEntry) const { return m_entries[size_t(nEntry)]; }
    int GetSelectedEntry() const { return m_nSelected; }
    bool IsAlwaysUseTicked() const { return m_bAlwaysUse; }
    void SetAlwaysUse(bool bTicked) { m_bAlwaysUse = bTicked; }

    // Test seam: when set, Run hands the opened dialog to this function
    // instead of showing it, and ends with what it returns.
    static void SetScript(std::function<int(CSelectDeviceDialog&)> script);

private:
    int RunWindow();

    IDirect3D9* m_pD3D;
    D3DPRESENT_PARAMETERS* m_pParameters;
    HWND m_hOwner;
    DWORD m_dwOpeningQuality = 0;
    std::vector<std::string> m_entries;
    int m_nSelected = 0;
    bool m_bAlwaysUse = false;
};
