/*
 * Reads and moves the mouse cursor through Qt when a QGuiApplication exists, and otherwise through
 * one stored point that starts at 0, 0.
 */
#include "platform/input/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

POINT g_ptDetached{0, 0};

// Asked on every call, since the application object may be created later.
bool HasWindowSystem() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

BOOL GetCursorPos(POINT* pPoint)
{
    if (!pPoint)
        return FALSE;
    if (!HasWindowSystem()) {
        *pPoint = g_ptDetached;
        return TRUE;
    }
    const QPoint position = QCursor::pos();
    *pPoint = POINT{position.x(), position.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    if (!HasWindowSystem()) {
        g_ptDetached = POINT{x, y};
        return TRUE;
    }
    QCursor::setPos(x, y);
    return TRUE;
}
