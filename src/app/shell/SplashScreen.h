// The start-up picture, centred on the screen, on top of everything, for a
// given time. The caller makes it with new and keeps no hold on it: it
// deletes itself when its time is up, which is noticed the next time the
// program dispatches messages, so it stays up at least that long.
#pragma once

#include "platform/win/Windows.h"

class QPixmap;
class QWidget;

class CSplashScreen {
public:
    CSplashScreen(HINSTANCE hInstance, int nMilliseconds, int nBitmapId);
    ~CSplashScreen();
    CSplashScreen(const CSplashScreen&) = delete;
    CSplashScreen& operator=(const CSplashScreen&) = delete;

    // The current splash's window, or null.
    static HWND GetSplashWindow();

private:
    bool LoadBitmap(int nBitmapId);
    void OnTimer();

    QWidget* m_pWindow = nullptr;
    HINSTANCE m_hInstance;
    QPixmap* m_pBitmap = nullptr;

    static CSplashScreen* s_pCurrent;
};
