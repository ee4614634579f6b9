#include "platform/win/Window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

HWND HandleFromWidget(QWidget* widget) { return reinterpret_cast<HWND>(widget); }

QWidget* WidgetFromHandle(HWND hWnd) { return reinterpret_cast<QWidget*>(hWnd); }

BOOL GetClientScreenRect(HWND hWnd, RECT* rect)
{
    QRect area;
    if (QWidget* widget = WidgetFromHandle(hWnd)) {
        area = QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    } else {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return FALSE;
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return FALSE;
        area = screen->availableGeometry();
    }
    *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    return TRUE;
}

} // namespace platform
