// The "Terrain Manager" tool window: the slot grid around the camera seen
// from above (visible slots, slots holding an idle tile, empty slots), the
// view footprint with its corners and the camera position. It repaints
// after every footprint update and pauses the simulation while dragged.
#pragma once

#include "platform/win/WinTypes.h"

class QPainter;
class QWidget;

class CTerrainManagerWindow {
public:
    // Opens the window when closed, else closes it.
    static void Toggle(HWND hParent);
    static bool IsOpen() { return s_pWindow != nullptr; }
    static QWidget* GetWidget() { return s_pWindow; }
    static void Close();
    static void Repaint();
    // The whole picture for a client area of this size.
    static void Paint(QPainter* pPainter, int nWidth, int nHeight);
    // The window is gone.
    static void Forget() { s_pWindow = nullptr; }

private:
    static QWidget* s_pWindow;
};
