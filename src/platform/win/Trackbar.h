// The platform's trackbar control, which every track bar of the program is.
// Its positions run from the lowest at the top of a vertical bar (at the
// left of a horizontal one) to the highest at the bottom (right), and the
// user moves it as the platform does, each move told to the bar's owner
// with its own scroll code and the new position:
//
//   Page Up / Page Down           TB_PAGEUP / TB_PAGEDOWN: the page size lower / higher
//   Up or Left / Down or Right    TB_LINEUP / TB_LINEDOWN: the line size lower / higher
//   Home / End                    TB_TOP / TB_BOTTOM: the lowest / the highest position
//   releasing one of those keys   TB_ENDTRACK
//   a click in the channel        TB_PAGEUP above or left of the thumb, TB_PAGEDOWN below
//                                 or right of it, repeated while the button is held
//   dragging the thumb            TB_THUMBTRACK at each step, TB_THUMBPOSITION when let go
//   releasing the mouse button    TB_ENDTRACK
//   a notch of the wheel          TB_LINEUP turned away from the user, TB_LINEDOWN towards,
//                                 the line size for each line the desktop scrolls by a notch,
//                                 whatever modifier key is held
//
// A position past an end stops at the end, and a key tells its code even
// when the thumb stays (a line size of 0, or at the end already). A key
// held with Ctrl, Alt or Meta is not the bar's: it goes on to its window.
// Which codes change anything is the owner's business: most of the
// program's owners act on page steps and the thumb only. The owner says
// which codes it acts on with its handler; a key or a turn of the wheel
// whose code it ignores is told with the thumb left where it stands, so
// the thumb never shows a position the owner did not take up. Setting the
// position from the program (setValue) tells nothing.
//
// A new trackbar has the range 0 to 100, the line size 1 and, until a page
// size is set, a page size of one fifth of its range.
#pragma once

#include "platform/win/TrackbarCodes.h"
#include "platform/win/TrackbarPosition.h"

#include <QSlider>

#include <functional>

namespace platform {

class Trackbar : public QSlider {
    Q_OBJECT

public:
    // The owner's handler: the code and the position the bar then stands at.
    using Notify = std::function<void(int nCode, int nPosition)>;

    Trackbar(Qt::Orientation orientation, QWidget* pParent);

    // Replaces the handler and the codes it acts on (TrackbarCodeBit each);
    // none tells nobody.
    void SetNotify(Notify notify, unsigned nCodesActedOn = kTrackbarEveryCode)
    {
        m_notify = std::move(notify);
        m_nCodesActedOn = nCodesActedOn;
    }
    // The line size (setSingleStep) and the page size (setPageStep) may be
    // set either way; once a page size is set, it no longer follows the
    // range.
    void SetLineSize(int nSize) { setSingleStep(nSize); }
    void SetPageSize(int nSize) { setPageStep(nSize); }

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void sliderChange(SliderChange change) override;

private:
    // The position a key moves the bar to from where it stands, and the
    // code it tells; false for a key the bar does not take.
    bool KeyMove(int nKey, int* pnCode, int* pnPosition) const;
    void MoveTo(int nCode, int nPosition);
    void Tell(int nCode);
    void OnAction(int nAction);
    void OnThumbReleased();

    Notify m_notify;
    unsigned m_nCodesActedOn = kTrackbarEveryCode;
    // The page size set with the range, and whether another one was set.
    int m_nRangePage = 0;
    bool m_bPageSizeSet = false;
    bool m_bSettingPage = false;
    // A mouse button went down on the bar and has not come up.
    bool m_bMousePressed = false;
    // The thumb was dragged since it was taken hold of.
    bool m_bTracked = false;
    // Wheel turns not yet a whole notch.
    int m_nWheelRest = 0;
};

// Shows the position a value maps to, brought into the bar's range first
// (TrackbarPositionOf): a value read from a file may lie anywhere.
void ShowTrackbarPosition(QAbstractSlider* pBar, double fPosition);

} // namespace platform
