#include "app/windows/ToolWindow.h"

#include "platform/win/DialogKeys.h"
#include "platform/win/FramePlace.h"
#include "platform/win/OpeningWindows.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/windows/ClearOfReadouts.h"
#include "scene/objects/GameObject.h"

#include <QKeyEvent>
#include <QMoveEvent>

CToolWindow::CToolWindow(QWidget* pParent) : QWidget(pParent, Qt::Dialog)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Opened, it takes the keyboard like any dialog; the keys it leaves
    // unused (driving among them) still reach the view.
}

void CToolWindow::ShowInParentCorner()
{
    // Placed before it shows, by the frame it will stand in: a window shown
    // without a place of its own is placed by the window manager, whose
    // placement may reach the program after a move of its own.
    if (QWidget* pParent = parentWidget()) {
        platform::FitForOpening(this);
        platform::PlaceFrameTopLeft(
            this, readouts::InCornerClearOfMainView(platform::FrameRect(pParent), platform::FrameSize(this)));
    }
    show();
}

void CToolWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (!isVisible() || event->oldPos() == event->pos())
        return;
    if (HWND hMain = CGameObject::GetMainWindow())
        SendMessage(hMain, WM_APP_RENDER_FRAME, 0, 0);
}

void CToolWindow::keyPressEvent(QKeyEvent* event)
{
    if (!platform::UseDialogKey(this, event))
        QWidget::keyPressEvent(event);
}
