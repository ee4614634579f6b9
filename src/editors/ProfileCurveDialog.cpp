/*
 * Shows one modeless dialog that edits a curve and a number of smoothing passes against the
 * terrain editor's live profile. Create builds it and, while a profile load is pending, reads the
 * last used file; after that, mouse moves push the curve into the terrain editor through
 * ApplyCurve. Because edits take effect at once, the dialog keeps a copy of the profile and
 * passes, which OnCancel writes back, while OnOk applies the curve a last time. Both end in
 * Destroy, which deletes the dialog object. Load and Save exchange the points and passes with an
 * XML file.
 */
#include "editors/ProfileCurveDialog.h"

#include "app/controls/CurveWindow.h"
#include "app/log/Log.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/services/RegistrySettings.h"
#include "app/services/SaveFailures.h"
#include "app/xml/XmlDocument.h"
#include "editors/TerrainEditor.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/win/FileDialog.h"
#include "platform/win/FramePlace.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>
#include <string>
#include <strings.h>

namespace {

const char kCurveSection[] = "Terrain Editor";
const char kPathValue[] = "Last Profile Path";
const char kDefaultPath[] = "default.spc";
const char kRoot[] = "ProfileCurve";
// Label and pattern are split by nulls; the literal's own closing null is the second one that ends
// the list.
const char kFilter[] = "Profile Curve (*.spc)\0*.spc\0";
// The limits serve both the slider and the check of a loaded file.
constexpr int kMinPasses = 1, kMaxPasses = 20;
constexpr int kCurveWidth = 300, kCurveHeight = 160;

// The dialog's own window: a mouse move over it applies the curve, a move
// of it renders a frame, closing it cancels.
class ProfileDialogWidget : public QWidget {
public:
    // Without mouse tracking Qt reports moves only while a button is held down.
    explicit ProfileDialogWidget(QWidget* pParent) : QWidget(pParent, Qt::Dialog) { setMouseTracking(true); }

protected:
    void mouseMoveEvent(QMouseEvent*) override
    {
        // Events can arrive while no dialog is registered: during construction the static pointer
        // is not set yet, and Destroy clears it before the widget is gone.
        if (CProfileCurveDialog* dialog = CProfileCurveDialog::Get())
            dialog->ApplyCurve();
    }
    void moveEvent(QMoveEvent*) override { SendMessage(CGameObject::GetMainWindow(), WM_APP_RENDER_FRAME, 0, 0); }
    void closeEvent(QCloseEvent* event) override
    {
        // Ignored so that Qt does not close the widget itself; OnCancel hides it and schedules its
        // deletion.
        event->ignore();
        if (CProfileCurveDialog* dialog = CProfileCurveDialog::Get())
            dialog->OnCancel();
    }
};

// The name with its extension made ".spc"; one without gets it added.
std::string WithProfileExtension(const char* pszPath)
{
    std::string path = pszPath;
    const std::size_t dot = path.rfind('.');
    const std::size_t folder = path.find_last_of("\\/");
    // Only a dot after the last slash starts an extension: "curve.txt" becomes "curve.spc", but
    // "set.1/curve" becomes "set.1/curve.spc" with its folder untouched.
    if (dot != std::string::npos && (folder == std::string::npos || dot > folder))
        path.erase(dot);
    return path + ".spc";
}

} // namespace

CProfileCurveDialog* CProfileCurveDialog::s_pDialog = nullptr;
// Static, so the chosen passes outlive the dialog and the next one starts with them.
int CProfileCurveDialog::s_nAutoSmoothPasses = CProfileCurveDialog::kDefaultPasses;

void CProfileCurveDialog::Create(HWND hOwner)
{
    if (s_pDialog)
        return;
    s_pDialog = new CProfileCurveDialog(hOwner);
    if (CTerrainEditor::IsProfileLoadPending()) {
        s_pDialog->LoadFile(false);
        s_pDialog->ApplyCurve();
        // Build saved the state from before the load. It is taken again here, so that Cancel
        // returns to the curve as loaded.
        s_pDialog->m_nSavedPasses = s_nAutoSmoothPasses;
        CTerrainEditor::GetProfile(s_pDialog->m_pSavedProfile, CTerrainEditor::kProfileLength);
    }
}

void CProfileCurveDialog::Destroy()
{
    // The pointer is cleared before the delete, so whatever looks for the dialog meanwhile finds
    // none. OnOk and OnCancel call this on their own object, so nothing may touch a member after
    // it returns.
    CProfileCurveDialog* dialog = s_pDialog;
    s_pDialog = nullptr;
    delete dialog;
}

HWND CProfileCurveDialog::GetDialogHwnd() { return s_pDialog ? s_pDialog->m_hWnd : nullptr; }

void CProfileCurveDialog::SetAutoSmoothPasses(int nPasses)
{
    s_nAutoSmoothPasses = nPasses;
    if (s_pDialog && s_pDialog->m_pTrackbar) {
        // The slider emits no signals while it is set from code.
        const QSignalBlocker quiet(s_pDialog->m_pTrackbar);
        s_pDialog->m_pTrackbar->setValue(nPasses);
    }
}

CProfileCurveDialog::CProfileCurveDialog(HWND hOwner) : m_hWndOwner(hOwner)
{
    ReadRegistryFileName(kCurveSection, kPathValue, kDefaultPath, m_szPath, sizeof m_szPath);
    QWidget* owner = platform::WidgetFromHandle(hOwner);
    m_pDialog = new ProfileDialogWidget(owner);
    m_pDialog->setWindowTitle("Profile Curve");
    m_hWnd = platform::HandleFromWidget(m_pDialog);
    Build();
    m_pDialog->adjustSize();
    if (owner) {
        const QPoint top = owner->mapToGlobal(QPoint(0, 0));
        // Centred across the owner and level with the top of its client area: an owner 1000 wide
        // and a dialog 320 wide put it 340 in. This needs the final width, hence adjustSize before
        // it.
        platform::PlaceFrameTopLeft(m_pDialog, QPoint(top.x() + (owner->width() - m_pDialog->width()) / 2, top.y()));
    }
    m_pDialog->show();
}

CProfileCurveDialog::~CProfileCurveDialog()
{
    // The dialog may go from inside one of its own buttons' handlers.
    m_pDialog->hide();
    m_pDialog->deleteLater();
}

void CProfileCurveDialog::Build()
{
    m_nSavedPasses = s_nAutoSmoothPasses;
    auto* layout = new QVBoxLayout(m_pDialog);
    // Reserves the curve's room in the layout; the curve window is created on its handle further
    // down.
    auto* placeholder = new QWidget(m_pDialog);
    placeholder->setFixedSize(kCurveWidth, kCurveHeight);
    layout->addWidget(placeholder);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Auto-smooth passes", m_pDialog));
    m_pTrackbar = new platform::Trackbar(Qt::Horizontal, m_pDialog);
    m_pTrackbar->setRange(kMinPasses, kMaxPasses);
    m_pTrackbar->SetLineSize(0);
    m_pTrackbar->SetPageSize(1);
    m_pTrackbar->setValue(s_nAutoSmoothPasses);
    row->addWidget(m_pTrackbar);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    // Returns the button so that the caller can go on to set it up, as OK does to become the
    // default.
    auto addButton = [&](const char* pszText, auto handler) {
        auto* button = new QPushButton(platform::ShownText(pszText), m_pDialog);
        QObject::connect(button, &QPushButton::clicked, m_pDialog, handler);
        buttons->addWidget(button);
        return button;
    };
    addButton("Load", [this] { LoadFile(true); });
    addButton("Save", [this] { SaveFile(); });
    // Enter is OK, as in any dialog.
    addButton("OK", [this] { OnOk(); })->setDefault(true);
    addButton("Cancel", [this] { OnCancel(); });
    layout->addLayout(buttons);
    m_pTrackbar->SetNotify([this](int nCode, int nPosition) { OnTrackbarScroll(nCode, nPosition); },
                           kTrackbarPageAndThumb);

    m_pCurve = new CCurveWindow(platform::HandleFromWidget(placeholder), 0, "Profile");
    // This copy is what Cancel restores, and its first kPoints values are the curve's starting
    // heights.
    CTerrainEditor::GetProfile(m_pSavedProfile, CTerrainEditor::kProfileLength);
    CURVEPOINT points[kPoints];
    for (int i = 0; i < kPoints; ++i)
        points[i] = {float(i) / 19.0f, m_pSavedProfile[i]};
    m_pCurve->SetPoints(kPoints, points, 0, 1);
}

// The Win32 codes from TB_PAGEUP to TB_THUMBTRACK are 2 to 5, so one range test takes both page
// steps and both thumb codes. Only the number of passes changes here, not the profile.
void CProfileCurveDialog::OnTrackbarScroll(int nCode, int nPosition)
{
    // Page steps and the thumb set the passes; line steps, Home and End
    // leave the thumb with them.
    if (nCode >= TB_PAGEUP && nCode <= TB_THUMBTRACK)
        s_nAutoSmoothPasses = nPosition;
}

// Needs kPoints values and sets them a tenth apart, the fourth at 0.3. It changes only the curve
// window; the terrain editor gets them at the next ApplyCurve.
void CProfileCurveDialog::ShowPoints(const float* pValues)
{
    CURVEPOINT points[kPoints];
    for (int i = 0; i < kPoints; ++i)
        points[i] = {float(i) / 10.0f, pValues[i]};
    m_pCurve->SetPoints(kPoints, points, 0, 1);
}

void CProfileCurveDialog::ApplyCurve()
{
    CURVEPOINT points[CTerrainEditor::kProfileLength];
    const int count = std::min(m_pCurve->GetPoints(points, CTerrainEditor::kProfileLength), kPoints);
    float profile[CTerrainEditor::kProfileLength];
    // Starts from the current profile, so entries for which the curve has no point keep their
    // values. Point 0 then sets entries 0 and 18, point 8 sets 8 and 10, and a point 9 sets the
    // centre alone.
    CTerrainEditor::GetProfile(profile, CTerrainEditor::kProfileLength);
    // The curve is half the profile: edge to centre, mirrored.
    for (int i = 0; i < count; ++i)
        profile[i] = profile[18 - i] = points[i].y;
    CTerrainEditor::SetProfile(profile, CTerrainEditor::kProfileLength);
}

void CProfileCurveDialog::OnOk()
{
    // Takes in whatever changed since the last mouse move over the dialog.
    ApplyCurve();
    Destroy();
}

void CProfileCurveDialog::OnCancel()
{
    // Restored before Destroy, since the saved values go with the object.
    SetAutoSmoothPasses(m_nSavedPasses);
    CTerrainEditor::SetProfile(m_pSavedProfile, CTerrainEditor::kProfileLength);
    Destroy();
}

// Both buffers must hold MAX_PATH characters. The path goes in as the proposed name and comes back
// as the chosen one; false covers a cancelled box too, and the callers then leave quietly.
bool CProfileCurveDialog::AskFileName(bool bSave, char* pszPath, char* pszTitle)
{
    const std::string proposed = WithProfileExtension(m_szPath);
    std::snprintf(pszPath, MAX_PATH, "%s", proposed.c_str());
    const char* slash = std::strrchr(pszPath, '\\');
    std::snprintf(pszTitle, MAX_PATH, "%s", slash ? slash + 1 : pszPath);
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_hWnd;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = pszPath;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrFileTitle = pszTitle;
    ofn.nMaxFileTitle = MAX_PATH;
    ofn.lpstrDefExt = "spc";
    if (bSave) {
        ofn.lpstrTitle = "Save Profile Curve";
        ofn.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
        return GetSaveFileName(&ofn) != FALSE;
    }
    ofn.lpstrTitle = "Load Profile Curve";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    return GetOpenFileName(&ofn) != FALSE;
}

// Loads the user's pick, or at start-up the file named in the registry. Every check that can
// refuse the file comes before the first change, so a refused one leaves the curve and passes as
// they were.
void CProfileCurveDialog::LoadFile(bool bFromDialog)
{
    char path[MAX_PATH] = "", title[MAX_PATH] = "";
    if (bFromDialog) {
        if (!AskFileName(false, path, title))
            return;
    } else {
        ReadRegistryFileName(kCurveSection, kPathValue, kDefaultPath, path, sizeof path);
        // Tried once a run, whether it loads or not.
        CTerrainEditor::SetProfileLoadPending(false);
        // The curve the editor starts with serves as well: nothing the
        // user asked for failed, so the log says it and no box interrupts.
        if (!platform::fs::FileExists(path)) {
            const std::string line =
                "The profile curve " + std::string(path) + " is not there; the editor's own curve is used.";
            LogPrint(line.c_str());
            return;
        }
    }
    CXmlDocument doc;
    HRESULT hr = S_OK;
    {
        // The box says why, once: the reader adds no line of its own.
        platform::fs::CallerSaysRefusals callerSays;
        hr = doc.Load(path);
    }
    if (hr != 0) {
        const std::string& reason = doc.GetLoadFailure();
        const std::string text = reason.empty() ? std::string(path) : std::string(path) + ": " + reason;
        MessageBox(nullptr, text.c_str(), "Failed to open file in CProfileCurveDialog::LoadFile().", MB_OK);
        return;
    }
    XMLNODE root = doc.GetRootElement();
    char name[64] = "";
    // The order matters: the name is copied only from a valid root, and the comma has it copied
    // before it is compared. Case is ignored.
    if (!root || root == INVALID_XMLNODE || (doc.CopyNodeName(root, name, sizeof name), strcasecmp(name, kRoot) != 0)) {
        MessageBox(nullptr, path, "Invalid file format in CProfileCurveDialog::LoadFile().", MB_OK);
        return;
    }
    // Held to the slider's passes, each a sweep over the edited heights, and
    // to the curve's 0..1, which it draws in pixels.
    SetAutoSmoothPasses(int(doc.GetCheckedFloatAttribute(root, "AutoSmoothPasses", kDefaultPasses,
                                                         {float(kMinPasses), float(kMaxPasses)})));
    int count = 0;
    float* values = doc.GetFloatArrayAttribute(root, "PointValues", &count);
    // Zeroed first: a file with only 4 values leaves the points from the fifth on at 0, and values
    // beyond kPoints are ignored.
    float points[kPoints] = {};
    for (int i = 0; i < kPoints && i < count; ++i)
        points[i] = CheckFileNumber(path, "PointValues", values[i], 0, {0.0f, 1.0f});
    // The array belongs to the caller and is no longer needed once its values are checked and
    // copied.
    delete[] values;
    ShowPoints(points);
    doc.ReleaseNode(root);
    if (bFromDialog) {
        // Only a file the user picked is remembered; the start-up load leaves the registry as it
        // is.
        std::snprintf(m_szPath, sizeof m_szPath, "%s", title);
        WriteRegistryString(kCurveSection, kPathValue, m_szPath);
    }
}

void CProfileCurveDialog::SaveFile()
{
    char path[MAX_PATH] = "", title[MAX_PATH] = "";
    if (!AskFileName(true, path, title))
        return;
    // Saved from the curve window, not from the terrain editor's profile, so just the drawn half
    // goes into the file.
    CURVEPOINT points[kPoints];
    const int count = std::min(m_pCurve->GetPoints(points, kPoints), kPoints);
    float values[kPoints] = {};
    for (int i = 0; i < count; ++i)
        values[i] = points[i].y;
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, kRoot, nullptr);
    doc.SetIntAttribute(root, "AutoSmoothPasses", s_nAutoSmoothPasses);
    // Writes kPoints values in any case, with zeros where the curve gave fewer.
    doc.SetFloatArrayAttribute(root, "PointValues", kPoints, values);
    doc.ReleaseNode(root);
    if (doc.Save(path) != S_OK)
        ReportFailedSave(path);
}
