/*
 * Edits the settings in force while the dialog is open and turns live keyboard and joystick input
 * into bindings. s_Rows ties an action to its control ids, and the widgets carry those ids as
 * object names, by which the handlers find them. A timer drives the capture: OnTimer looks up the
 * armed row, CaptureKeys and CaptureJoystick read the input, and BindJoystick settles conflicts
 * between rows. The constructor copies the settings to the backup before any edit, and
 * Window::closeEvent copies them back unless OK was clicked. Window deletes the dialog object,
 * whose destructor tells the owner.
 */
#include "app/input/ControlsDialog.h"

#include "app/controls/ReadOutLabel.h"
#include "app/input/UserControls.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "platform/input/KeyState.h"
#include "platform/win/OwnedWindows.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

// Row and action numbers agree only up to 20: row 21 holds action 25, and rows 22 to 25 hold
// actions 21 to 24. nPartner and kBlocks count rows, not actions. Partners name each other (0 and
// 1, 17 and 18), and a row has an invert box exactly when it has a partner; OnInvert relies on
// that.
const CONTROLROW CControlsDialog::s_Rows[kRowCount] = {
    {0, 1293, 1294, 1295, 1332, 1},    {1, 1296, 1297, 1298, 1335, 0},    {2, 1281, 1282, 1283, 1338, 3},
    {3, 1284, 1285, 1286, 1339, 2},    {4, 1287, 1288, 1289, 1340, 5},    {5, 1290, 1291, 1292, 1341, 4},
    {6, 1299, 1300, 1301, 0, -1},      {7, 1302, 1303, 1304, 1342, 8},    {8, 1305, 1306, 1307, 1343, 7},
    {9, 1308, 1309, 1310, 1344, 10},   {10, 1311, 1312, 1313, 1345, 9},   {11, 1314, 1315, 1316, 1346, 12},
    {12, 1317, 1318, 1319, 1347, 11},  {13, 1320, 1321, 1322, 1348, 14},  {14, 1323, 1324, 1325, 1349, 13},
    {15, 1326, 1327, 1328, 1350, 16},  {16, 1329, 1330, 1331, 1351, 15},  {17, 181, 1333, 1334, 1352, 18},
    {18, 180, 1336, 1337, 1353, 17},   {19, 1354, 1355, 1356, 0, -1},     {20, 182, 1357, 1358, 0, -1},
    {25, 183, 1359, 1360, 0, -1},      {21, 187, 1367, 1368, 0, -1},      {22, 186, 1365, 1366, 0, -1},
    {23, 185, 1363, 1364, 0, -1},      {24, 184, 1361, 1362, 0, -1},
};

CControlsDialog* CControlsDialog::s_pOpen = nullptr;

namespace {

// The room a key's and a joystick button's name keep, whatever they show now.
constexpr int kKeyRoomWidth = 120;
constexpr int kJoyRoomWidth = 100;
// Controls of the page.
constexpr int kAttackSlider = 1031;
constexpr int kDecaySlider = 1032;
constexpr int kAttackLabel = 1277;
constexpr int kDecayLabel = 1278;
constexpr int kForceFeedbackBox = 1369;
constexpr int kGainSlider = 1370;
// Controls of the dialog around it.
constexpr int kOkButton = 1;
constexpr int kCancelButton = 2;
constexpr int kDefaultsButton = 1357;
constexpr int kStatusText = 1358;
// Slider steps for a setting of 0 to 1: position 250 stands for 0.25.
constexpr int kSliderRange = 1000;

// The page's rows as the user sees them: vehicle, camera movements, camera
// modes, Help.
constexpr int kBlocks[4][12] = {
    {0, 1, 2, 3, 4, 5, 6, 19, -1},
    {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
    {22, 23, 24, 25, 21, -1},
    {20, -1},
};

// The id becomes the object name in decimal, which GetControl and GetDialogControl search for.
void SetId(QWidget* pWidget, int nId) { pWidget->setObjectName(QString::number(nId)); }

bool IsAxis(LONG nCode) { return JoyCodeKind(DWORD(nCode)) == JOYCODE_AXIS; }

// Axis codes match whichever way they are inverted.
bool SameJoyBinding(LONG nA, LONG nB)
{
    if (IsAxis(nA) && IsAxis(nB))
        return (DWORD(nA) & ~JOYCODE_INVERTED) == (DWORD(nB) & ~JOYCODE_INVERTED);
    return nA == nB;
}

DIJOYSTATE RestingJoystick()
{
    // A hat angle of 0 means north in DirectInput, so a state that is merely zeroed would describe
    // four hats pushed forward.
    DIJOYSTATE state{};
    for (DWORD& pov : state.rgdwPOV)
        pov = kPovCentred;
    return state;
}

} // namespace

// The dialog's window: closing it by its caption is Cancel, and the dialog
// goes with it.
class CControlsDialog::Window : public QWidget {
public:
    Window() : QWidget(nullptr, Qt::Dialog) {}
    // Runs before the QWidget base deletes the child widgets, so the CControlsDialog destructor
    // still finds its timer, a child of this window, alive.
    ~Window() override { delete m_pControls; }
    CControlsDialog* m_pControls = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Cancel, the caption button and Close arrive here with m_bAccepted still false. The
        // settings are put back before the window is deleted, so the owner hears
        // WM_APP_CONTROLS_CLOSED with the final settings in force.
        if (m_pControls && !m_pControls->m_bAccepted) {
            if (CUserControls* pControls = CUserControls::GetUserControls())
                *pControls->GetSettings() = *pControls->GetBackupSettings();
        }
        QWidget::closeEvent(event);
    }
};

void CControlsDialog::Open(HWND hOwner)
{
    // The constructor sets s_pOpen and the destructor clears it. A second dialog would copy
    // half-edited settings over the backup, and Cancel could no longer bring back the first state.
    if (s_pOpen)
        return;
    // Without a parent: the owner is disabled while the dialog is open, and
    // a disabled parent would disable the dialog too.
    auto* pWindow = new Window();
    pWindow->setAttribute(Qt::WA_DeleteOnClose);
    // It goes with the owner all the same.
    platform::SetOwner(pWindow, platform::WidgetFromHandle(hOwner));
    pWindow->m_pControls = new CControlsDialog(pWindow, hOwner);
    pWindow->show();
}

void CControlsDialog::Close()
{
    if (s_pOpen)
        s_pOpen->m_pDialog->close();
}

HWND CControlsDialog::GetDialog() { return s_pOpen ? platform::HandleFromWidget(s_pOpen->m_pDialog) : nullptr; }

CControlsDialog::CControlsDialog(QWidget* pDialog, HWND hOwner) : m_pDialog(pDialog), m_hOwner(hOwner)
{
    s_pOpen = this;
    m_PrevJoyState = RestingJoystick();
    if (CUserControls* pControls = CUserControls::GetUserControls())
        *pControls->GetBackupSettings() = *pControls->GetSettings();

    m_pDialog->setWindowTitle("Configure controls");
    m_pDialog->resize(520, 520);
    auto* pLayout = new QVBoxLayout(m_pDialog);
    auto* pStatus = new QLabel(m_pDialog);
    SetId(pStatus, kStatusText);
    pLayout->addWidget(pStatus);

    auto* pGroup = new QGroupBox(m_pDialog);
    auto* pGroupLayout = new QVBoxLayout(pGroup);
    auto* pHeadings = new QHBoxLayout();
    pHeadings->addSpacing(150);
    pHeadings->addWidget(new QLabel("Keyboard", pGroup), 0, Qt::AlignHCenter);
    pHeadings->addWidget(new QLabel("Joystick", pGroup), 0, Qt::AlignHCenter);
    pHeadings->addSpacing(40);
    pGroupLayout->addLayout(pHeadings);
    auto* pFrame = new QScrollArea(pGroup);
    pFrame->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pFrame->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pFrame->setWidgetResizable(true);
    // m_pPage is set before BuildPage runs, because BuildPage already looks up its capture buttons
    // with GetControl, which searches m_pPage. setWidget then hands the page to the scroll area,
    // which owns it from there on.
    m_pPage = new QWidget();
    BuildPage(m_pPage);
    pFrame->setWidget(m_pPage);
    pGroupLayout->addWidget(pFrame);
    pLayout->addWidget(pGroup, 1);

    auto* pButtons = new QHBoxLayout();
    auto* pDefaults = new QPushButton("Defaults", m_pDialog);
    auto* pOk = new QPushButton("OK", m_pDialog);
    auto* pCancel = new QPushButton("Cancel", m_pDialog);
    SetId(pDefaults, kDefaultsButton);
    SetId(pOk, kOkButton);
    SetId(pCancel, kCancelButton);
    pOk->setDefault(true);
    pButtons->addWidget(pDefaults);
    pButtons->addStretch(1);
    pButtons->addWidget(pOk);
    pButtons->addWidget(pCancel);
    pLayout->addLayout(pButtons);
    QObject::connect(pDefaults, &QPushButton::clicked, m_pDialog, [this] { OnDefaults(); });
    QObject::connect(pOk, &QPushButton::clicked, m_pDialog, [this] {
        m_bAccepted = true;
        m_pDialog->close();
    });
    QObject::connect(pCancel, &QPushButton::clicked, m_pDialog, [this] { m_pDialog->close(); });

    // The capture reads the key-state table: the dialog's keys go there too.
    platform::input::FeedKeyStateFrom(m_pDialog);
    // Fill looks up the controls of every row, so it has to wait until the page is complete.
    Fill();
    m_pTimer = new QTimer(m_pDialog);
    QObject::connect(m_pTimer, &QTimer::timeout, m_pDialog, [this] { OnTimer(); });
    m_pTimer->start(kCaptureMilliseconds);
}

CControlsDialog::~CControlsDialog()
{
    m_pTimer->stop();
    // Cleared before the message goes out: SendMessage returns only after the owner has handled
    // it, and during that time GetOpen and GetDialog already report no dialog.
    s_pOpen = nullptr;
    SendMessage(m_hOwner, WM_APP_CONTROLS_CLOSED, 0, 0);
    // The joystick goes back to the owner.
    if (CUserControls* pControls = CUserControls::GetUserControls()) {
        pControls->ReleaseDevices();
        pControls->CreateDevices(m_hOwner);
    }
}

CControlSettings* CControlsDialog::Settings() const
{
    CUserControls* pControls = CUserControls::GetUserControls();
    return pControls ? pControls->GetSettings() : nullptr;
}

void CControlsDialog::BuildPage(QWidget* pPage)
{
    auto* pGrid = new QGridLayout(pPage);
    pGrid->setVerticalSpacing(2);
    auto* pCaptureGroup = new QButtonGroup(pPage);
    int nGridRow = 0;
    for (const auto& block : kBlocks) {
        for (int nRow : block) {
            // The -1 has to end the block here: the places after it are zero-filled, and reading
            // on would add row 0 again. The block of twelve has no -1 and ends with the array.
            if (nRow < 0)
                break;
            AddRow(pGrid, nGridRow++, nRow);
            auto* pCapture = static_cast<QAbstractButton*>(GetControl(s_Rows[nRow].nCaptureId));
            pCaptureGroup->addButton(pCapture);
        }
        // The gap between two blocks is a grid row of its own, so nGridRow runs ahead of the
        // number of rows added.
        pGrid->setRowMinimumHeight(nGridRow++, 8);
    }

    auto addSlider = [&](QWidget* pLeft, int nSliderId) {
        auto* pSlider = new platform::Trackbar(Qt::Horizontal, pPage);
        SetId(pSlider, nSliderId);
        pSlider->setRange(0, kSliderRange);
        pSlider->SetPageSize(1);
        pSlider->SetLineSize(0);
        pGrid->addWidget(pLeft, nGridRow, 0);
        // The slider spans the key, joystick and invert columns. nGridRow moves on only here,
        // after the left widget has taken the same grid row.
        pGrid->addWidget(pSlider, nGridRow++, 1, 1, 3);
        // Every move sets the value, Home and End included.
        pSlider->SetNotify([this, nSliderId](int, int nPosition) { OnSlider(nSliderId, nPosition); });
        return pSlider;
    };
    auto* pAttack = new QLabel("Envelope attack:  0.0 sec", pPage);
    auto* pDecay = new QLabel("Envelope decay:  0.0 sec", pPage);
    auto* pForceFeedback = new QCheckBox("Force feedback", pPage);
    SetId(pAttack, kAttackLabel);
    SetId(pDecay, kDecayLabel);
    SetId(pForceFeedback, kForceFeedbackBox);
    addSlider(pAttack, kAttackSlider);
    addSlider(pDecay, kDecaySlider);
    QSlider* pGain = addSlider(pForceFeedback, kGainSlider);
    QObject::connect(pForceFeedback, &QCheckBox::clicked, pPage, [this] { OnForceFeedback(); });

    CUserControls* pControls = CUserControls::GetUserControls();
    // The box keeps this state while the dialog is open; the slider's is set again by Fill, from
    // the effect and the flag.
    if (!pControls || !pControls->HasForceFeedbackJoystick()) {
        pForceFeedback->setEnabled(false);
        pGain->setEnabled(false);
    }
}

void CControlsDialog::AddRow(QGridLayout* pGrid, int nGridRow, int nRow)
{
    QWidget* pPage = pGrid->parentWidget();
    const CONTROLROW& row = s_Rows[nRow];
    auto* pCapture = new QRadioButton(platform::ShownText(g_InputActions[row.nAction].pszLabel), pPage);
    auto* pKey = new CReadOutLabel(pPage, kKeyRoomWidth);
    auto* pJoy = new CReadOutLabel(pPage, kJoyRoomWidth);
    SetId(pCapture, row.nCaptureId);
    SetId(pKey, row.nKeyTextId);
    SetId(pJoy, row.nJoyTextId);
    pKey->setAlignment(Qt::AlignCenter);
    pKey->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pJoy->setAlignment(Qt::AlignCenter);
    pGrid->addWidget(pCapture, nGridRow, 0);
    pGrid->addWidget(pKey, nGridRow, 1);
    pGrid->addWidget(pJoy, nGridRow, 2);
    // Nothing disarms a row after a capture: it stays armed until another capture button is
    // clicked, and later input replaces what it has just taken.
    QObject::connect(pCapture, &QRadioButton::clicked, pPage, [this, row] { m_nArmedId = row.nCaptureId; });
    if (row.nInvertId) {
        auto* pInvert = new QCheckBox(pPage);
        SetId(pInvert, row.nInvertId);
        pGrid->addWidget(pInvert, nGridRow, 3);
        QObject::connect(pInvert, &QCheckBox::clicked, pPage, [this, nRow] { OnInvert(nRow); });
    }
}

QWidget* CControlsDialog::GetControl(int nId) const { return m_pPage->findChild<QWidget*>(QString::number(nId)); }

QWidget* CControlsDialog::GetDialogControl(int nId) const
{
    // Row 20 uses 1357 and 1358 for its key and joystick texts. A search through all descendants
    // could return those instead of the Defaults button and the status text.
    return m_pDialog->findChild<QWidget*>(QString::number(nId), Qt::FindDirectChildrenOnly);
}

void CControlsDialog::Fill()
{
    CControlSettings* pSettings = Settings();
    if (!pSettings)
        return;
    // Without this flag a slider notice during Fill would reach OnSlider and write the
    // whole-number position back: a stored 0.12345 would turn into 0.123 just by being shown.
    m_bFilling = true;
    platform::ShowTrackbarPosition(static_cast<QSlider*>(GetControl(kAttackSlider)),
                                   pSettings->m_fEnvelopeAttackTime * kSliderRange);
    platform::ShowTrackbarPosition(static_cast<QSlider*>(GetControl(kDecaySlider)),
                                   pSettings->m_fEnvelopeDecayTime * kSliderRange);
    RefreshEnvelopeLabels();
    for (int nRow = 0; nRow < kRowCount; ++nRow) {
        ShowKeyBinding(nRow);
        ShowJoystickBinding(nRow);
    }
    const bool bForceFeedback = pSettings->m_dwFlags & CControlSettings::kFlagForceFeedback;
    static_cast<QCheckBox*>(GetControl(kForceFeedbackBox))->setChecked(bForceFeedback);
    auto* pGain = static_cast<QSlider*>(GetControl(kGainSlider));
    platform::ShowTrackbarPosition(pGain, pSettings->m_fForceFeedbackGain * kSliderRange);
    CUserControls* pControls = CUserControls::GetUserControls();
    pGain->setEnabled(pControls->HasForceFeedbackEffect() && bForceFeedback);
    m_bFilling = false;
}

void CControlsDialog::RefreshEnvelopeLabels()
{
    CControlSettings* pSettings = Settings();
    char szText[64];
    std::snprintf(szText, sizeof szText, "Envelope attack: %g secs", double(pSettings->m_fEnvelopeAttackTime));
    static_cast<QLabel*>(GetControl(kAttackLabel))->setText(platform::ShownText(szText));
    std::snprintf(szText, sizeof szText, "Envelope decay: %g secs", double(pSettings->m_fEnvelopeDecayTime));
    static_cast<QLabel*>(GetControl(kDecayLabel))->setText(platform::ShownText(szText));
}

void CControlsDialog::ShowKeyBinding(int nRow)
{
    // Starts empty, so the label goes blank if GetKeyName writes nothing for the code.
    char szText[64] = "";
    CUserControls::GetKeyName(Settings()->m_wKeyCode[s_Rows[nRow].nAction], szText);
    static_cast<QLabel*>(GetControl(s_Rows[nRow].nKeyTextId))->setText(platform::ShownText(szText));
}

void CControlsDialog::ShowJoystickBinding(int nRow)
{
    const CONTROLROW& row = s_Rows[nRow];
    const LONG nCode = Settings()->m_nJoyCode[row.nAction];
    char szText[64];
    CUserControls::GetJoystickText(nCode, szText, sizeof szText);
    static_cast<QLabel*>(GetControl(row.nJoyTextId))->setText(platform::ShownText(szText));
    if (!row.nInvertId)
        return;
    auto* pInvert = static_cast<QCheckBox*>(GetControl(row.nInvertId));
    // Only an axis has a direction to invert. For a button or a hat the box is greyed and
    // unchecked, and the inverted bit is not looked at.
    pInvert->setEnabled(IsAxis(nCode));
    pInvert->setChecked(IsAxis(nCode) && (DWORD(nCode) & JOYCODE_INVERTED));
}

void CControlsDialog::OnInvert(int nRow)
{
    const CONTROLROW& row = s_Rows[nRow];
    const bool bInvert = static_cast<QCheckBox*>(GetControl(row.nInvertId))->isChecked();
    // Partners share an axis, so both codes and both boxes change together. setChecked does not
    // emit clicked, so setting the partner's box does not call this handler again.
    for (int nEach : {nRow, row.nPartner}) {
        LONG& nCode = Settings()->m_nJoyCode[s_Rows[nEach].nAction];
        nCode = LONG(bInvert ? DWORD(nCode) | JOYCODE_INVERTED : DWORD(nCode) & ~JOYCODE_INVERTED);
        static_cast<QCheckBox*>(GetControl(s_Rows[nEach].nInvertId))->setChecked(bInvert);
    }
}

void CControlsDialog::OnForceFeedback()
{
    CControlSettings* pSettings = Settings();
    const bool bOn = static_cast<QCheckBox*>(GetControl(kForceFeedbackBox))->isChecked();
    if (bOn)
        pSettings->m_dwFlags |= CControlSettings::kFlagForceFeedback;
    else
        pSettings->m_dwFlags &= ~CControlSettings::kFlagForceFeedback;
    GetControl(kGainSlider)->setEnabled(bOn);
}

void CControlsDialog::OnSlider(int nId, int nPosition)
{
    CControlSettings* pSettings = Settings();
    if (!pSettings || m_bFilling)
        return;
    // Position 250 becomes 0.25. The slider's range keeps the result within 0..1, which is also
    // the range Load accepts.
    const float fValue = float(nPosition) / kSliderRange;
    if (nId == kAttackSlider || nId == kDecaySlider) {
        (nId == kAttackSlider ? pSettings->m_fEnvelopeAttackTime : pSettings->m_fEnvelopeDecayTime) = fValue;
        RefreshEnvelopeLabels();
        return;
    }
    pSettings->m_fForceFeedbackGain = fValue;
}

void CControlsDialog::OnDefaults()
{
    // Changes the settings in force but not the backup, so Cancel still undoes it.
    Settings()->SetDefaults();
    Fill();
}

int CControlsDialog::FindArmedRow() const
{
    for (int nRow = 0; nRow < kRowCount; ++nRow)
        if (s_Rows[nRow].nCaptureId == m_nArmedId)
            return nRow;
    // Also the result before the first click, as m_nArmedId starts at -1 and no row has that id.
    return -1;
}

void CControlsDialog::OnTimer()
{
    CUserControls* pControls = CUserControls::GetUserControls();
    if (!pControls)
        return;
    // Done once, on the first tick. The timer can fire only after Open has returned to the event
    // loop, so by then the window has been shown and its handle can take the devices.
    if (m_bReacquire) {
        // The joystick belongs to the dialog while it is open.
        pControls->ReleaseDevices();
        m_pPage->setFocus();
        pControls->CreateDevices(platform::HandleFromWidget(m_pDialog));
        m_bReacquire = false;
    }
    const int nRow = FindArmedRow();
    if (nRow < 0)
        return;
    // Both captures run on the same tick, and a row can take a key and a joystick code
    // independently of each other.
    CaptureKeys(nRow);
    CaptureJoystick(nRow);
}

void CControlsDialog::CaptureKeys(int nRow)
{
    char szText[64];
    const WORD wCode = CUserControls::CaptureKey(szText);
    if (!wCode)
        return;
    CControlSettings* pSettings = Settings();
    static_cast<QLabel*>(GetControl(s_Rows[nRow].nKeyTextId))->setText(platform::ShownText(szText));
    pSettings->m_wKeyCode[s_Rows[nRow].nAction] = wCode;
    // A key serves one action at most: each other row that holds the code loses it and shows a
    // blank. Unlike an axis, a key is not shared between partners either.
    for (int nOther = 0; nOther < kRowCount; ++nOther) {
        const int nAction = s_Rows[nOther].nAction;
        if (nOther == nRow || pSettings->m_wKeyCode[nAction] != wCode)
            continue;
        pSettings->m_wKeyCode[nAction] = 0;
        static_cast<QLabel*>(GetControl(s_Rows[nOther].nKeyTextId))->setText(" ");
    }
}

void CControlsDialog::CaptureJoystick(int nRow)
{
    DIJOYSTATE state;
    // A failed reading leaves m_PrevJoyState as it was, so the next good one is compared with the
    // last good one.
    if (!CUserControls::GetUserControls()->ReadJoystick(&state))
        return;
    LONG nCode = 0;
    // The high bit means pressed. A button counts only when it was up in the previous reading, so
    // holding it does not bind it again. The !nCode tests in the three loops set the order:
    // buttons before hats, hats before axes, and the lowest number first.
    for (int nButton = 0; nButton < 32 && !nCode; ++nButton)
        if ((state.rgbButtons[nButton] & 0x80) && !(m_PrevJoyState.rgbButtons[nButton] & 0x80))
            nCode = LONG(JOYCODE_BUTTON + DWORD(nButton));
    // The low word of a centred hat is 0xFFFF, which is -1 as a short; an angle is zero or more.
    // Hat 1 pushed right, at 9000, gives JOYCODE_POV + 0x10000 + 9000. There is no comparison with
    // the previous reading here: a hat binds as long as it is held.
    for (int nHat = 0; nHat < 4 && !nCode; ++nHat)
        if (short(state.rgdwPOV[nHat] & 0xFFFF) >= 0)
            nCode = LONG(JOYCODE_POV + DWORD(nHat) * 0x10000 + (state.rgdwPOV[nHat] & 0xFFFF));
    // Steps through the axes as an array, which needs the six LONGs from lX to lRz to lie one
    // after another, as they do in DirectInput's structure.
    const LONG* pAxes = &state.lX;
    const LONG* pPrevAxes = &m_PrevJoyState.lX;
    // The travel is measured between two readings, not from the centre: a jump from 0 to 334 is
    // captured, one to 333 is not, and a slow drift of 200 per tick is not either.
    for (int nAxis = 0; nAxis < 6 && !nCode; ++nAxis)
        if (std::abs(pAxes[nAxis] - pPrevAxes[nAxis]) > kAxisCaptureTravel)
            nCode = LONG(JOYCODE_AXIS + DWORD(nAxis));
    if (nCode)
        BindJoystick(nRow, nCode);
    m_PrevJoyState = state;
}

void CControlsDialog::BindJoystick(int nRow, LONG nCode)
{
    CControlSettings* pSettings = Settings();
    // A captured code carries no inverted bit, so a new axis starts uninverted, and
    // ShowJoystickBinding unchecks the box to match.
    pSettings->m_nJoyCode[s_Rows[nRow].nAction] = nCode;
    ShowJoystickBinding(nRow);
    const int nPartner = s_Rows[nRow].nPartner;
    if (nPartner >= 0) {
        // With an axis on row 0, row 1 gets the same code. If row 0 then takes a button, row 1
        // gives up the axis and is left with 0, while a button or hat that row 1 had of its own
        // would stay.
        LONG& nPartnerCode = pSettings->m_nJoyCode[s_Rows[nPartner].nAction];
        // Partners share an axis, one on each side of it.
        if (IsAxis(nCode))
            nPartnerCode = nCode;
        else if (IsAxis(nPartnerCode))
            nPartnerCode = 0;
        ShowJoystickBinding(nPartner);
    }
    // Takes the code away from every other row that holds it. The partner is passed over only for
    // an axis, which it has just been given; if it holds the same button, it loses it.
    // SameJoyBinding ignores inversion, so a pair that used this axis inverted is cleared as well.
    for (int nOther = 0; nOther < kRowCount; ++nOther) {
        if (nOther == nRow || (nOther == nPartner && IsAxis(nCode)))
            continue;
        LONG& nOtherCode = pSettings->m_nJoyCode[s_Rows[nOther].nAction];
        if (SameJoyBinding(nOtherCode, nCode)) {
            nOtherCode = 0;
            ShowJoystickBinding(nOther);
        }
    }
}
