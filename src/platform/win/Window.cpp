#include "platform/win/Window.h"

#include "platform/win/FramePlace.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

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

void KeepOnScreen(QWidget* window)
{
    if (!window || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // By the frame it stands in, or will once shown: a window not shown yet
    // is kept on the screen before the window manager sees it.
    const QRect frame = FrameRect(window);
    const QPoint topLeft = InsideWorkArea(frame);
    if (topLeft != frame.topLeft())
        PlaceFrameTopLeft(window, topLeft);
}

void KeepWholeAcrossTabs(QTabBar* tabs)
{
    QObject::connect(tabs, &QTabBar::currentChanged, tabs, [tabs] {
        // The size now is the one the user left, before the new page shows
        // and its layout grows the window; fitted once it has.
        const QSize before = tabs->window()->size();
        QMetaObject::invokeMethod(
            tabs,
            [tabs, before] {
                QWidget* window = tabs->window();
                QLayout* layout = window->layout();
                if (layout)
                    layout->activate();
                const QSize fitted = layout ? before.expandedTo(layout->totalMinimumSize()) : before;
                if (window->width() > fitted.width() || window->height() > fitted.height())
                    window->resize(window->size().boundedTo(fitted));
                KeepOnScreen(window);
            },
            Qt::QueuedConnection);
    });
}

} // namespace platform
