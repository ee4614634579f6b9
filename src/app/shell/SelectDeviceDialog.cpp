/*
 * Lets the user pick a multisample quality and edits the caller's presentation parameters in
 * place. Run first calls OnInit, which turns the device's quality levels into list entries, then
 * passes control to the installed script or to a modal Qt window. Both drive the same step
 * methods, so a test follows the window's path. The entry index doubles as the quality level,
 * which ties the list, the selection and the parameters together. OnOk stores the choice in the
 * registry and compares it with the opening quality.
 */
#include "app/shell/SelectDeviceDialog.h"

#include "app/services/RegistrySettings.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kDialogDeviceSection = "D3D Device Settings";

// Held inside a function so that it is built on first use, whatever the order in which static
// objects are set up.
std::function<int(CSelectDeviceDialog&)>& Script()
{
    static std::function<int(CSelectDeviceDialog&)> script;
    return script;
}

} // namespace

CSelectDeviceDialog::CSelectDeviceDialog(IDirect3D9* pD3D, D3DPRESENT_PARAMETERS* pParameters, HWND hOwner)
    : m_pD3D(pD3D), m_pParameters(pParameters), m_hOwner(hOwner)
{
}

void CSelectDeviceDialog::SetScript(std::function<int(CSelectDeviceDialog&)> script)
{
    Script() = std::move(script);
}

void CSelectDeviceDialog::OnInit()
{
    // Kept before any selection can overwrite the parameters; OnOk compares against it.
    m_dwOpeningQuality = m_pParameters->MultiSampleQuality;
    DWORD levels = 0;
    if (m_pD3D)
        m_pD3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_pParameters->BackBufferFormat,
            TRUE, D3DMULTISAMPLE_NONMASKABLE, &levels);
    m_entries.clear();
    // At least one pass, so "None" is there even without a Direct3D object or any reported level,
    // and size() - 1 below cannot wrap. With 4 levels the entries are None, 2, 3 and 4 samples.
    for (DWORD i = 0; i < std::max<DWORD>(levels, 1); ++i) {
        char text[32];
        // Quality level i stands for i + 1 samples.
        if (i == 0)
            std::snprintf(text, sizeof text, "None");
        else
            std::snprintf(text, sizeof text, "%d samples", int(i + 1));
        m_entries.push_back(text);
    }
    // An opening quality beyond the list selects the last entry: quality 5 with 3 entries gives
    // index 2.
    m_nSelected = int(std::min<DWORD>(m_dwOpeningQuality, DWORD(m_entries.size() - 1)));
    m_bAlwaysUse = ReadRegistryFlag(kDialogDeviceSection, "Always use", false);
}

void CSelectDeviceDialog::OnSelectionChange(int nEntry)
{
    // Qt reports index -1 when a combo box has no current item; that must not reach the unsigned
    // quality.
    if (nEntry < 0 || nEntry >= GetEntryCount())
        return;
    m_nSelected = nEntry;
    m_pParameters->MultiSampleQuality = DWORD(nEntry);
    m_pParameters->MultiSampleType = nEntry ? D3DMULTISAMPLE_NONMASKABLE : D3DMULTISAMPLE_NONE;
}

int CSelectDeviceDialog::OnOk()
{
    // Written whether or not the quality changed, so a new tick alone is kept although the result
    // is then IDCANCEL.
    WriteRegistryDword(kDialogDeviceSection, "Always use", m_bAlwaysUse ? 1 : 0);
    WriteRegistryDword(kDialogDeviceSection, "Multi-sample type", DWORD(m_pParameters->MultiSampleType));
    WriteRegistryDword(kDialogDeviceSection, "Multi-sample quality", m_pParameters->MultiSampleQuality);
    return m_pParameters->MultiSampleQuality != m_dwOpeningQuality ? IDOK : IDCANCEL;
}

int CSelectDeviceDialog::Run()
{
    OnInit();
    if (Script())
        return Script()(*this);
    return RunWindow();
}

int CSelectDeviceDialog::RunWindow()
{
    QDialog dialog(platform::WidgetFromHandle(m_hOwner));
    dialog.setWindowTitle("Select Device");
    auto* layout = new QVBoxLayout(&dialog);

    auto* device = new QGroupBox("Rendering device", &dialog);
    auto* deviceForm = new QFormLayout(device);
    deviceForm->addRow("Display &Adapter:", new QComboBox(device));
    deviceForm->addRow("Render &Device:", new QComboBox(device));
    device->setEnabled(false);
    layout->addWidget(device);

    auto* mode = new QGroupBox("Rendering mode", &dialog);
    auto* modeForm = new QFormLayout(mode);
    auto* windowed = new QRadioButton("Use desktop &window", mode);
    windowed->setChecked(true);
    modeForm->addRow(windowed);
    modeForm->addRow(new QRadioButton("&Fullscreen mode:", mode), new QComboBox(mode));
    auto* samples = new QComboBox(mode);
    for (const std::string& entry : m_entries)
        samples->addItem(platform::ShownText(entry));
    samples->setCurrentIndex(m_nSelected);
    modeForm->addRow("&Multisample Type:", samples);
    layout->addWidget(mode);

    auto* alwaysUse = new QCheckBox("Always use this setting", &dialog);
    alwaysUse->setChecked(m_bAlwaysUse);
    layout->addWidget(alwaysUse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);

    // Connected after setCurrentIndex, so showing the opening selection does not write into the
    // parameters.
    QObject::connect(samples, &QComboBox::currentIndexChanged, &dialog, [this](int i) { OnSelectionChange(i); });
    QObject::connect(alwaysUse, &QCheckBox::toggled, &dialog, [this](bool on) { SetAlwaysUse(on); });
    // Stays IDCANCEL when the window is closed by Escape or its frame, where neither button
    // handler runs.
    int result = IDCANCEL;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        result = OnOk();
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&] {
        result = OnCancel();
        dialog.reject();
    });
    dialog.exec();
    return result;
}
