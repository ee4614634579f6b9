/*
 * Runs a small modeless window whose four buttons swap the shaders that CEllipsoid draws with. A
 * button click and a WM_COMMAND message both end in OnCommand(), which asks for a file where one
 * is needed and hands the path to CEllipsoid. A single static pointer records the open window:
 * Show() sets it, the widget's destructor clears it, and the other functions test it before use.
 */
#include "scene/markers/EllipsoidShaderDialog.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/windows/ClearOfReadouts.h"
#include "platform/win/DialogProc.h"
#include "platform/win/FileDialog.h"
#include "platform/win/FramePlace.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"
#include "scene/markers/Ellipsoid.h"

#include <QMoveEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

namespace {

// Lets code that holds the window handle drive the dialog by messages. The control number is in
// the low word of wParam, and other messages are ignored.
LRESULT ShaderDialogProc(HWND, UINT uMsg, WPARAM wParam, LPARAM)
{
    if (uMsg == WM_COMMAND)
        CEllipsoidShaderDialog::OnCommand(LOWORD(wParam));
    else if (uMsg == WM_CLOSE)
        CEllipsoidShaderDialog::Close();
    return 0;
}

// Keeps the address of the pointer that refers to it, so that pointer becomes null however the
// widget is destroyed, by closing or along with its parent.
class ShaderDialogWidget : public QWidget {
public:
    ShaderDialogWidget(QWidget* pParent, ShaderDialogWidget** ppSelf)
        : QWidget(pParent, Qt::Dialog), m_ppSelf(ppSelf)
    {
        // Closing deletes the widget instead of hiding it. This is what lets a later Show() build
        // a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle("Shader Dialog");
        auto* layout = new QVBoxLayout(this);
        const struct {
            int control;
            const char* text;
        } buttons[] = {
            {CEllipsoidShaderDialog::kLoadVertexShader, "Load Vertex Shader"},
            {CEllipsoidShaderDialog::kLoadPixelShader, "Load Pixel Shader"},
            {CEllipsoidShaderDialog::kDefaultVertexShader, "Default Vertex Shader"},
            {CEllipsoidShaderDialog::kDefaultPixelShader, "Default Pixel Shader"},
        };
        for (const auto& b : buttons) {
            auto* button = new QPushButton(platform::ShownText(b.text), this);
            button->setObjectName(QString::number(b.control));
            // The number is copied because the lambda outlives both the loop variable and the
            // local array.
            const int control = b.control;
            QObject::connect(button, &QPushButton::clicked, this, [control] { CEllipsoidShaderDialog::OnCommand(control); });
            layout->addWidget(button);
        }
        platform::SetDialogProc(platform::HandleFromWidget(this), &ShaderDialogProc);
    }
    ~ShaderDialogWidget() override
    {
        // The procedure is detached while the widget's handle can still be looked up, before the
        // QWidget base is destroyed.
        platform::SetDialogProc(platform::HandleFromWidget(this), nullptr);
        *m_ppSelf = nullptr;
    }

protected:
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        // Placed before it shows, it hears of its place while hidden: a move
        // of the shown dialog is the user's.
        if (!isVisible() || event->oldPos() == event->pos())
            return;
        // The scene behind follows the dialog at once.
        if (HWND main = CGameObject::GetMainWindow())
            SendMessage(main, WM_APP_RENDER_FRAME, 0, 0);
    }

private:
    ShaderDialogWidget** m_ppSelf;
};

// Null while no dialog exists.
ShaderDialogWidget* s_pDialog = nullptr;

} // namespace

// A second call while the dialog is open returns at once, without moving or raising it.
void CEllipsoidShaderDialog::Show(HWND hMainWindow)
{
    if (s_pDialog)
        return;
    QWidget* mainWindow = platform::WidgetFromHandle(hMainWindow);
    s_pDialog = new ShaderDialogWidget(mainWindow, &s_pDialog);
    // The size has to be settled before placing, because the corner position is worked out from
    // the frame's size.
    s_pDialog->adjustSize();
    platform::FitForOpening(s_pDialog);
    // Placed before it shows: a window manager places a window shown
    // without a place of its own itself.
    if (mainWindow)
        platform::PlaceFrameTopLeft(s_pDialog, readouts::InCornerClearOfMainView(platform::FrameRect(mainWindow),
                                                                             platform::FrameSize(s_pDialog)));
    s_pDialog->show();
}

// Null when there is no dialog; AskForFile() then opens the file dialog without an owner.
HWND CEllipsoidShaderDialog::GetDialog()
{
    return s_pDialog ? platform::HandleFromWidget(s_pDialog) : nullptr;
}

// Qt defers the deletion, so s_pDialog is cleared when the destructor runs, not necessarily before
// this returns.
void CEllipsoidShaderDialog::Close()
{
    if (s_pDialog)
        s_pDialog->close();
}

// pszPath goes in holding the proposed name and comes out holding the choice. nSize must be at
// least 1, as the last byte is written without a check.
bool CEllipsoidShaderDialog::AskForFile(const char* pszProposed, const char* pszFilter, const char* pszTitle,
    const char* pszExtension, char* pszPath, DWORD nSize)
{
    // strncpy leaves no terminator when the source fills the space, hence the explicit one: a
    // 260-byte buffer takes at most 259 characters.
    std::strncpy(pszPath, pszProposed, nSize - 1);
    pszPath[nSize - 1] = '\0';
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetDialog();
    ofn.lpstrFilter = pszFilter;
    ofn.lpstrFile = pszPath;
    ofn.nMaxFile = nSize;
    ofn.lpstrTitle = pszTitle;
    ofn.lpstrDefExt = pszExtension;
    // OFN_NOCHANGEDIR keeps browsing from changing the process's working directory, on which
    // relative paths elsewhere depend.
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    return GetOpenFileName(&ofn) != FALSE;
}

// The path buffer is read only after AskForFile() succeeds, so a cancel leaves the current shader
// in place. Unknown control numbers do nothing.
void CEllipsoidShaderDialog::OnCommand(int nControl)
{
    char path[MAX_PATH];
    switch (nControl) {
    case kLoadVertexShader:
        // The filter is a list of pairs ended by a double null: the second one is the literal's
        // own terminator.
        if (AskForFile("dustvoxel.vsh", "Vertex shaders (*.vsh)\0*.vsh\0", "Load Vertex Shader", "vsh", path,
                sizeof path))
            CEllipsoid::LoadVertexShaderFile(path);
        break;
    case kLoadPixelShader:
        if (AskForFile("dustvoxel.psh", "Pixel shaders (*.psh)\0*.psh\0", "Load Pixel Shader", "psh", path,
                sizeof path))
            CEllipsoid::LoadPixelShaderFile(path);
        break;
    case kDefaultVertexShader: CEllipsoid::UseDefaultVertexShader(); break;
    case kDefaultPixelShader: CEllipsoid::UseDefaultPixelShader(); break;
    default: break;
    }
}

void CEllipsoid::ShowShaderDialog()
{
    CEllipsoidShaderDialog::Show(GetMainWindow());
}
