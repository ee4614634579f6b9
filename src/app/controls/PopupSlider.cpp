/*
 * Puts a track in a child window of the given parent and converts between its positions and a
 * float. A page step or thumb move reaches OnScroll, which goes through ValueAt and sends the
 * result to the notify window. The window and track pointers are cleared together when the window
 * goes, by Close or with its parent.
 */
#include "app/controls/PopupSlider.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kWidth = 30;
constexpr int kHeight = 140;

} // namespace

CPopupSlider::CPopupSlider(HWND hParent, HWND hNotify, int nId, POINT pt, float fMax, float fMin, float fValue)
    : m_hParent(hParent), m_hNotify(hNotify), m_nId(nId), m_fMax(fMax), m_fMin(fMin)
{
    QWidget* parent = platform::WidgetFromHandle(hParent);
    m_pSlider = new QWidget(parent);
    auto* layout = new QVBoxLayout(m_pSlider);
    layout->setContentsMargins(2, 2, 2, 2);
    // The track counts from the top, as the positions do.
    m_pTrack = new platform::Trackbar(Qt::Vertical, m_pSlider);
    m_pTrack->setRange(0, kSteps);
    m_pTrack->SetPageSize(1);
    m_pTrack->SetLineSize(0);
    m_pTrack->setValue(PositionOf(fValue, fMax, fMin));
    layout->addWidget(m_pTrack);
    m_pSlider->setGeometry(pt.x - kWidth / 2, pt.y, kWidth, kHeight);
    // Page steps and the thumb send the value; line steps, Home and End
    // send nothing.
    m_pTrack->SetNotify([this](int nCode, int nPosition) {
        if (nCode >= TB_PAGEUP && nCode <= TB_THUMBTRACK)
            OnScroll(nPosition);
    }, kTrackbarPageAndThumb);
    // The parent may delete the window first. With both pointers cleared, the destructor does not
    // delete it again, GetHwnd gives null and GetPosition gives -1.
    QObject::connect(m_pSlider, &QObject::destroyed, [this] {
        m_pSlider = nullptr;
        m_pTrack = nullptr;
    });
    m_pSlider->show();
}

CPopupSlider::~CPopupSlider()
{
    if (m_pSlider) {
        // The handler writes to this object's fields, so it is taken off before the window goes.
        QObject::disconnect(m_pSlider, &QObject::destroyed, nullptr, nullptr);
        delete m_pSlider;
    }
}

int CPopupSlider::PositionOf(float fValue, float fMax, float fMin)
{
    // Equal limits would divide by zero below; the thumb rests at the bottom instead.
    if (fMax == fMin)
        return kSteps;
    // With limits 0 to 2, a value of 0.5 is 250 steps up, so position 750; ValueAt(750) gives 0.5
    // again.
    return platform::TrackbarPositionOf(kSteps - std::trunc((fValue - fMin) / (fMax - fMin) * float(kSteps)), 0, kSteps);
}

float CPopupSlider::ValueAt(int nPosition, float fMax, float fMin)
{
    return fMin + (fMax - fMin) * (1.0f - float(nPosition) / float(kSteps));
}

void CPopupSlider::OnScroll(int nPosition)
{
    float value = ValueAt(nPosition, m_fMax, m_fMin);
    // The message carries the address of a local, so the receiver must read the float before it
    // returns.
    SendMessage(m_hNotify, WM_APP_SLIDER_VALUE, WPARAM(m_nId), reinterpret_cast<LPARAM>(&value));
}

void CPopupSlider::Close()
{
    // Its destruction clears the window field.
    delete m_pSlider;
}

HWND CPopupSlider::GetHwnd() const { return m_pSlider ? platform::HandleFromWidget(m_pSlider) : nullptr; }

int CPopupSlider::GetPosition() const { return m_pTrack ? m_pTrack->value() : -1; }
