// An image button drawn from six bitmaps: normal, hover, on (latched),
// hover while on, pressed and disabled. Laid over a placeholder control, it
// sends the placeholder's parent the placeholder's command on the press,
// as a push button would; the owner sets the latched look, the enabled state
// and the visibility. Five key colours painted into the bitmaps become the
// colours of the current palette's three-dimensional controls, taken once
// when the bitmaps load.
//
// The object belongs to its window: destroying the window, with its
// dialog, deletes it.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstddef>

class QImage;
class QWidget;

class CRolloverButton {
public:
    enum Look { kNormal, kHover, kOn, kHoverOn, kPressed, kDisabled, kLookCount };

    // nId is the placeholder's command identifier.
    CRolloverButton(HWND hPlaceholder, int nId, int nNormal, int nHover, int nOn, int nHoverOn,
                    int nPressed, int nDisabled);
    CRolloverButton(const CRolloverButton&) = delete;
    CRolloverButton& operator=(const CRolloverButton&) = delete;

    void SetState(int bOn, int bEnabled, int bShown);
    void SetOn(int bOn);
    int IsOn() const { return m_bOn; }
    HWND GetHwnd() const;
    // The bitmap the button shows now.
    Look GetLook() const;

    // Pixels are 32-bit blue, green, red, other; a pixel whose red, green
    // and blue equal a key colour's takes that key's replacement, keys
    // tested in order; the fourth byte is kept. replacements[i] is 0xRRGGBB.
    static void ReplaceKeyColors(DWORD* pPixels, std::size_t count, const DWORD replacements[5]);

    // What the button's window reports.
    void OnMouseMove();
    void OnMouseLeave();
    void OnLeftButtonDown();
    void OnLeftButtonUp();
    void OnDestroy();

private:
    friend class RolloverWidget;
    ~CRolloverButton();
    void LoadBitmap(int nLook, int nResourceId);
    void Repaint();

    QWidget* m_pWindow = nullptr;
    HWND m_hNotify = nullptr;
    int m_nId;
    int m_bHover = 0;
    int m_bOn = 0;
    int m_bPressed = 0;
    QImage* m_pImages[kLookCount] = {}; // null where loading failed
};
