/*
 * Runs a single slider window over the aircraft's static jamming level. Open builds the widgets,
 * reads the level once to set slider and text, and from then on each accepted scroll updates the
 * text and stores the level. The static pointers double as the open state and are cleared when the
 * window is destroyed, however that comes about.
 */
#include "mission/ComJammingDialog.h"

#include "aircraft/DroneAircraft.h"
#include "mission/PropertiesWindow.h"
#include "mission/TrackbarScroll.h"
#include "platform/win/FramePlace.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/TrackbarPosition.h"
#include "platform/win/Window.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

QWidget* CComJammingDialog::s_pDialog = nullptr;
platform::Trackbar* CComJammingDialog::s_pSlider = nullptr;
QLabel* CComJammingDialog::s_pText = nullptr;

int CComJammingDialog::LevelToPosition(float fLevel)
{
    // Truncates to whole percent before turning the scale over: 0.259 gives 25 and so position 75,
    // which PositionToLevel reads back as 0.25.
    return platform::TrackbarPositionOf(kRange - std::trunc(fLevel * kRange), 0, kRange);
}

float CComJammingDialog::PositionToLevel(int nPosition)
{
    return 1.0f - static_cast<float>(nPosition) / static_cast<float>(kRange);
}

void CComJammingDialog::ShowLevel(float fLevel)
{
    char text[16];
    // Truncates as LevelToPosition does, so 0.259 reads 25%.
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(fLevel * kRange));
    s_pText->setText(platform::ShownText(text));
}

void CComJammingDialog::Open(HWND hParent)
{
    if (s_pDialog || !propertieswindow::CanShow())
        return;
    QWidget* parent = platform::WidgetFromHandle(hParent);
    s_pDialog = propertieswindow::Create(parent, "COM Jamming", "357");
    auto* layout = new QVBoxLayout(s_pDialog);
    // The position counts from the top: the top is full jamming.
    s_pSlider = new platform::Trackbar(Qt::Vertical, s_pDialog);
    s_pSlider->setObjectName("1031");
    s_pSlider->setRange(0, kRange);
    s_pSlider->setTickPosition(QSlider::NoTicks);
    const float fLevel = CDroneAircraft::GetComJammingLevel();
    s_pSlider->setValue(LevelToPosition(fLevel));
    s_pText = new QLabel(s_pDialog);
    s_pText->setObjectName("1404");
    // Needs s_pText, so the label must exist by now.
    ShowLevel(fLevel);
    layout->addWidget(s_pSlider, 0, Qt::AlignHCenter);
    layout->addWidget(s_pText, 0, Qt::AlignHCenter);
    trackbar::ConnectScroll(s_pSlider, 1, [](int code, int position) {
        // Scroll codes outside this range leave both text and level as they are.
        if (code < trackbar::kPageUp || code > trackbar::kThumbTrack)
            return;
        const float fLevel = PositionToLevel(position);
        ShowLevel(fLevel);
        CDroneAircraft::SetComJammingLevel(fLevel);
    });
    // Resets all three pointers together, so that IsOpen turns false and Open can build a new
    // window.
    QObject::connect(s_pDialog, &QObject::destroyed, [] {
        s_pDialog = nullptr;
        s_pSlider = nullptr;
        s_pText = nullptr;
    });
    // The size must be settled before the placing below, which subtracts it from the parent's
    // corner.
    s_pDialog->adjustSize();
    platform::FitForOpening(s_pDialog);
    if (parent) {
        const QRect frame = platform::FrameRect(parent);
        const QSize own = platform::FrameSize(s_pDialog);
        // QRect's right and bottom are the last pixels inside, hence the 1: a parent at x 100, 800
        // wide, has right 899, so a dialog 200 wide starts at 700.
        platform::PlaceFrameTopLeft(s_pDialog,
                                    QPoint(frame.right() + 1 - own.width(), frame.bottom() + 1 - own.height()));
    }
    s_pDialog->show();
}

// Deleting null does nothing, so closing twice is harmless; the destroyed handler clears the
// pointers.
void CComJammingDialog::Close() { delete s_pDialog; }
