// A small vertical slider shown over a window, editing a float between two
// limits; the maximum is at the top. Every page step and every move of the
// thumb is sent at once to the notify window (WM_APP_SLIDER_VALUE); line
// steps, Home and End send nothing and leave the thumb where it is. The owner keeps the object; closing
// only destroys the slider's window.
#pragma once

#include "platform/win/Windows.h"

namespace platform {
class Trackbar;
}

class QWidget;

class CPopupSlider {
public:
    static constexpr int kSteps = 1000;

    CPopupSlider(HWND hParent, HWND hNotify, int nId, POINT pt, float fMax, float fMin, float fValue);
    ~CPopupSlider();
    CPopupSlider(const CPopupSlider&) = delete;
    CPopupSlider& operator=(const CPopupSlider&) = delete;

    void Close();
    HWND GetHwnd() const;
    // The slider's position 0 (top) .. 1000 (bottom).
    int GetPosition() const;
    // A step of the slider, as the user's scrolling makes it.
    void OnScroll(int nPosition);

    static int PositionOf(float fValue, float fMax, float fMin);
    static float ValueAt(int nPosition, float fMax, float fMin);

private:
    QWidget* m_pSlider = nullptr;
    platform::Trackbar* m_pTrack = nullptr;
    [[maybe_unused]] HWND m_hParent;
    HWND m_hNotify;
    int m_nId;
    float m_fMax;
    float m_fMin;
};
