/*
 * Builds an editor window's toolbar, scroll bars and status bar as child widgets and links them to
 * the derived window. Toolbar clicks arrive at OnToolbarCommand and scroll requests at
 * ScrollEditor, both supplied by the derived class; enabled and checked states travel the other
 * way, through m_actions onto the buttons. The child pointers are null until the Build functions
 * have run, and placing, status text and scroll position calls use them directly, so building has
 * to come first.
 */
#include "editors/EditorWindow.h"

#include "editors/EditorCommandMenu.h"
#include "editors/EditorInputCodes.h"
#include "editors/EditorStatusBar.h"
#include "editors/EditorToolbar.h"
#include "editors/PlannerMenus.h"
#include "platform/win/ResourceIcon.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/ShownText.h"

#include <QAction>
#include <QApplication>
#include <QStyle>

namespace {

constexpr int kImageSize = 16;

// No icon where the strip is missing or too short for the picture, so that
// the button shows its text instead.
QIcon StripImage(const QPixmap& strip, int nIndex)
{
    // Picture 2 covers pixels 32 to 47 and so needs a strip at least 48 wide; a missing strip has
    // width 0 and fails for every index.
    if (nIndex < 0 || (nIndex + 1) * kImageSize > strip.width())
        return QIcon();
    return QIcon(strip.copy(nIndex * kImageSize, 0, kImageSize, kImageSize));
}

} // namespace

CEditorWindow::CEditorWindow(QWidget* pParent, Qt::WindowFlags flags) : QWidget(pParent, flags)
{
    // Qt no longer clears the ground before a paint event, so whatever the window leaves unpainted
    // keeps its old pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse moves are then reported even with no button held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

// QWidget's destructor deletes the child bars after this body has run, when the ScrollEditor
// override that their callback would reach no longer exists. The cast holds because
// BuildScrollBars fills m_pBars with platform::ScrollBar objects only.
CEditorWindow::~CEditorWindow()
{
    // The bars outlive the editor's part of the window: a drag they end as
    // they go tells nobody.
    for (QScrollBar* bar : m_pBars)
        if (bar)
            static_cast<platform::ScrollBar*>(bar)->SetNotify(nullptr);
}

void CEditorWindow::BuildToolbar(const ToolbarSource& source)
{
    m_pToolbar = new CEditorToolbar(this, kImageSize);
    // The window paints only its map: a bar that left its ground unpainted
    // would keep a released button's pressed frame (and the terrain editor's
    // bar, which lies over the planner's, would show the planner's through).
    m_pToolbar->setAutoFillBackground(true);
    const QPixmap strip = platform::ResourceBitmap(source.nStripBitmap);
    for (int i = 0; i < source.nCount; ++i) {
        const int command = source.pButtons[i].nCommand;
        if (!command) {
            m_pToolbar->AddSeparator();
            continue;
        }
        const QString tip = platform::ShownText(source.pToolTip(command));
        QAction* action = m_pToolbar->AddButton(StripImage(strip, source.pButtons[i].nImage), tip);
        // The action is checkable, so a click flips its tick before triggered is emitted;
        // SetCommandState or RefreshCommands has to write the editor's own state back afterwards.
        // Those writes do not emit triggered, so refreshing never runs a command.
        QObject::connect(action, &QAction::triggered, this, [this, command] { OnToolbarCommand(command); });
        m_actions.Add(command, action);
    }
}

void CEditorWindow::BuildScrollBars()
{
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the horizontal bar and 1 the vertical, the order the ScrollBar accessor
        // relies on.
        const bool vertical = i == 1;
        auto* bar = new platform::ScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, this);
        bar->SetNotify([this, vertical](int request, int position) { ScrollEditor(vertical, request, position); });
        m_pBars[i] = bar;
    }
}

void CEditorWindow::BuildStatusBar(const char* pszFirstText) { m_pStatusBar = new CEditorStatusBar(this, pszFirstText); }

int CEditorWindow::PlaceToolbar(int nWidth)
{
    m_pToolbar->show();
    // The resize that setGeometry causes lays the buttons out at this same width, so the height
    // asked for here fits the resulting rows. The caller gets it back to place what lies below.
    const int height = m_pToolbar->heightForWidth(nWidth);
    m_pToolbar->setGeometry(0, 0, nWidth, height);
    return height;
}

void CEditorWindow::SetCommandState(int nCommand, bool bEnabled, bool bChecked)
{
    m_actions.SetState(nCommand, bEnabled, bChecked);
}

bool CEditorWindow::IsCommandEnabled(int nCommand) const { return m_actions.IsEnabled(nCommand); }

bool CEditorWindow::IsCommandChecked(int nCommand) const { return m_actions.IsChecked(nCommand); }

void CEditorWindow::RefreshCommands(const std::function<int(int)>& stateOf)
{
    // Separators were never added to m_actions, so stateOf is asked about real commands only, in
    // ascending command number and not in bar order.
    m_actions.ForEachCommand([this, &stateOf](int command) {
        const int state = stateOf(command);
        m_actions.SetState(command, (state & editormenu::kEnabled) != 0, (state & editormenu::kChecked) != 0);
    });
}

int CEditorWindow::PlaceStatusBar(int nWidth, int nHeight) { return m_pStatusBar->Place(nWidth, nHeight); }

void CEditorWindow::SetStatusText(int nPart, const std::string& text) { m_pStatusBar->SetText(nPart, text); }

std::string CEditorWindow::GetStatusText(int nPart) const { return m_pStatusBar->GetText(nPart); }

int CEditorWindow::GetScrollPosition(bool bVertical) const { return ScrollBar(bVertical)->value(); }

int CEditorWindow::ScrollBarThickness() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

WPARAM CEditorWindow::MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    const struct {
        Qt::MouseButton button;
        WPARAM flag;
    } buttonFlags[] = {{Qt::LeftButton, MK_LBUTTON}, {Qt::RightButton, MK_RBUTTON}, {Qt::MiddleButton, MK_MBUTTON}};
    const struct {
        Qt::KeyboardModifier key;
        WPARAM flag;
    } keyFlags[] = {{Qt::ShiftModifier, MK_SHIFT}, {Qt::ControlModifier, MK_CONTROL}, {Qt::AltModifier, kAltFlag}};
    // The flags add up: left button with Shift and Alt gives 0x01 | 0x04 | 0x20 = 0x25. Buttons
    // and keys outside the two tables contribute nothing.
    WPARAM flags = 0;
    for (const auto& b : buttonFlags)
        flags |= (buttons & b.button) ? b.flag : 0;
    for (const auto& k : keyFlags)
        flags |= (modifiers & k.key) ? k.flag : 0;
    return flags;
}
