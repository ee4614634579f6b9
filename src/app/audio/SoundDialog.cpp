#include "app/audio/SoundDialog.h"

#include "app/audio/Sound.h"
#include "platform/win/FramePlace.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/Window.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>


namespace {

constexpr int kSteps = 1000;

} // namespace

QWidget* CSoundDialog::s_pDialog = nullptr;
QSlider* CSoundDialog::s_pSlider = nullptr;
QCheckBox* CSoundDialog::s_pMute = nullptr;
POINT CSoundDialog::s_ptLast = platform::kNotPlaced;

void CSound::OpenSoundDialog(HWND hParent) { CSoundDialog::Open(hParent); }

void CSoundDialog::Open(HWND hParent)
{
    if (s_pDialog)
        return;
    QWidget* parent = platform::WidgetFromHandle(hParent);
    s_pDialog = new platform::PlaceKeepingWindow(parent, Qt::Dialog, &s_ptLast);
    s_pDialog->setAttribute(Qt::WA_DeleteOnClose);
    s_pDialog->setWindowTitle("Sound control");
    auto* layout = new QVBoxLayout(s_pDialog);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Master\nvolume", s_pDialog));
    s_pSlider = new QSlider(Qt::Horizontal, s_pDialog);
    s_pSlider->setRange(0, kSteps);
    s_pSlider->setPageStep(100);
    s_pSlider->setSingleStep(0); // the arrow keys leave the volume alone
    s_pSlider->setValue(static_cast<int>(CSound::GetMasterVolume() * kSteps));
    row->addWidget(s_pSlider);
    layout->addLayout(row);
    s_pMute = new QCheckBox("Mute sound effects", s_pDialog);
    s_pMute->setChecked(CSound::IsMuted() != 0);
    layout->addWidget(s_pMute);

    QObject::connect(s_pSlider, &QAbstractSlider::actionTriggered, s_pDialog, &OnSliderAction);
    QObject::connect(s_pMute, &QCheckBox::clicked, s_pDialog,
                     [](bool checked) { CSound::SetMuted(checked ? 1 : 0); });
    QObject::connect(s_pDialog, &QObject::destroyed, [] {
        s_pDialog = nullptr;
        s_pSlider = nullptr;
        s_pMute = nullptr;
    });
    // Shown first: the frame, and with it the height to place by, is known
    // only once the window exists.
    s_pDialog->show();
    Place(parent);
}

void CSoundDialog::OnSliderAction(int)
{
    // The action's target position: every way of moving the slider, the
    // keys to either end included, sets the volume it then shows.
    CSound::SetMasterVolume(static_cast<float>(s_pSlider->sliderPosition()) / kSteps);
}

void CSoundDialog::Place(QWidget* pParent) { platform::MoveToPlaceOrBottomLeftOf(s_pDialog, s_ptLast, pParent); }

void CSoundDialog::Close()
{
    if (s_pDialog)
        s_pDialog->close();
}

HWND CSoundDialog::GetDialog() { return s_pDialog ? platform::HandleFromWidget(s_pDialog) : nullptr; }

void CSoundDialog::Remember(int x, int y) { s_ptLast = {x, y}; }
