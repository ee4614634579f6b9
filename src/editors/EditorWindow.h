// What the planner's window and the terrain editor's window share: a toolbar
// of command buttons cut from one picture strip, two scroll bars and a
// three-part status bar as children, and the Win32 scroll requests and mouse
// flags both editors read. Each window adds its own corner, its own placing
// of the scroll bars and its own keys; EditorWindowOf.h hands the paint, size
// and mouse events on to the editor.
#pragma once

#include "editors/EditorCommandActions.h"
#include "platform/win/Windows.h"

#include <QWidget>

#include <functional>
#include <string>

class CEditorStatusBar;
class CEditorToolbar;
class QScrollBar;

namespace planner {
struct ToolbarButton;
}

class CEditorWindow : public QWidget {
public:
    // Toolbar: its height once laid out across the given width, wrapped
    // onto as many rows as it needs there.
    int PlaceToolbar(int nWidth);
    void SetCommandState(int nCommand, bool bEnabled, bool bChecked);
    bool IsCommandEnabled(int nCommand) const;
    bool IsCommandChecked(int nCommand) const;
    // Every toolbar command shown as stateOf reports it (editormenu's
    // enabled and checked bits).
    void RefreshCommands(const std::function<int(int)>& stateOf);

    // Status bar: its height; a message part, then two coordinate parts at
    // the right edge.
    int PlaceStatusBar(int nWidth, int nHeight);
    void SetStatusText(int nPart, const std::string& text);
    std::string GetStatusText(int nPart) const;

    int GetScrollPosition(bool bVertical) const;
    static int ScrollBarThickness();

protected:
    // A toolbar's buttons: pictures cut from one strip bitmap, the command
    // each stands for (0 for a separator) and its tip. The tip is also the
    // button's text, which the button shows where its picture is missing.
    struct ToolbarSource {
        int nStripBitmap;
        const planner::ToolbarButton* pButtons;
        int nCount;
        const char* (*pToolTip)(int nCommand);
    };

    CEditorWindow(QWidget* pParent, Qt::WindowFlags flags);
    ~CEditorWindow() override;

    // The children, built in the order they stack.
    void BuildToolbar(const ToolbarSource& source);
    // The platform's scroll bars, whose requests go to ScrollEditor.
    void BuildScrollBars();
    void BuildStatusBar(const char* pszFirstText);

    CEditorToolbar* Toolbar() const { return m_pToolbar; }
    QScrollBar* ScrollBar(bool bVertical) const { return m_pBars[bVertical ? 1 : 0]; }
    CEditorStatusBar* StatusBar() const { return m_pStatusBar; }

    // The Win32 mouse flags of the buttons and modifier keys held.
    static WPARAM MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

    virtual void OnToolbarCommand(int nCommand) = 0;
    // A Win32 scroll request with the thumb's position.
    virtual void ScrollEditor(bool bVertical, int nRequest, int nThumb) = 0;

private:
    CEditorToolbar* m_pToolbar = nullptr;
    CEditorCommandActions m_actions;
    QScrollBar* m_pBars[2] = {nullptr, nullptr};
    CEditorStatusBar* m_pStatusBar = nullptr;
};
