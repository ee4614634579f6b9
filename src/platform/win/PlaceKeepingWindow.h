#pragma once

#include "platform/win/WinTypes.h"

#include <QWidget>

#include <climits>

namespace platform {

// Where a dialog stands before it was ever placed in this run.
constexpr POINT kNotPlaced = {INT_MAX, INT_MAX};

inline bool IsPlaced(const POINT& place) { return place.x != kNotPlaced.x; }

// A dialog's place is its frame's top-left corner, where the user sees and
// drags it: taken and given back by the frame, it comes back exactly there.
POINT PlaceOf(const QWidget* pWindow);
void MoveToPlace(QWidget* pWindow, const POINT& place);

// Sizes the window to its contents and moves it to the remembered place;
// before it has one, onto the parent's bottom-left corner (inside the
// screen); without either it stays put. Called before the window shows, so
// that the window manager keeps the place rather than choosing its own.
void MoveToPlaceOrBottomLeftOf(QWidget* pWindow, const POINT& place, const QWidget* pParent);

// A dialog's window that, however it closes, leaves where it stood in the
// dialog's remembered place, so that the next one opened comes up there.
class PlaceKeepingWindow : public QWidget {
public:
    PlaceKeepingWindow(QWidget* pParent, Qt::WindowFlags flags, POINT* pPlace);

    // What moves a first place (the frame's top-left corner) for a frame of
    // that size clear of what it must not cover, or leaves it.
    using ClearOf = QPoint (*)(const QPoint& topLeft, const QSize& frame);

    // Sizes the window to its contents and moves it to the remembered place;
    // the first time, to where its bottom-right corner meets that of the
    // parent's client area, moved by clear when given, and down onto the
    // screen where the parent is less tall than the window. Called before
    // the window shows, as above.
    void MoveToPlace(QWidget* pParent, ClearOf clear = nullptr);

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    POINT* m_pPlace;
};

} // namespace platform
