#include "app/audio/SoundDialog.h"

#include "app/audio/Sound.h"
#include "platform/win/FramePlace.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>


namespace {

constexpr int kSteps = 1000;

} // namespace

QWidget* CSoundDialog::s_pDialog = nullptr;
platform::Trackbar* CSoundDialog::s_pSlider = nullptr;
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
    s_pSlider = new platform::Trackbar(Qt::Horizontal, s_pDialog);
    s_pSlider->setRange(0, kSteps);
    s_pSlider->SetPageSize(100);
    s_pSlider->SetLineSize(0); // the arrow keys leave the thumb where it is
    platform::ShowTrackbarPosition(s_pSlider, CSound::GetMasterVolume() * kSteps);
    row->addWidget(s_pSlider);
    layout->addLayout(row);
    s_pMute = new QCheckBox("Mute sound effects", s_pDialog);
    s_pMute->setChecked(CSound::IsMuted() != 0);
    layout->addWidget(s_pMute);

    s_pSlider->SetNotify(&OnScroll, kTrackbarPageAndThumb);
    QObject::connect(s_pMute, &QCheckBox::clicked, s_pDialog,
                     [](bool checked) { CSound::SetMuted(checked ? 1 : 0); });
    QObject::connect(s_pDialog, &QObject::destroyed, [] {
        s_pDialog = nullptr;
        s_pSlider = nullptr;
        s_pMute = nullptr;
    });
    // Placed before it shows, by the frame it will stand in: a window
    // manager places a window shown without a place of its own itself.
    Place(parent);
    s_pDialog->show();
}

void CSoundDialog::OnScroll(int nCode, int nPosition)
{
    // Page steps and the thumb set the volume; Home and End leave the thumb
    // with it.
    if (nCode >= TB_PAGEUP && nCode <= TB_THUMBTRACK)
        CSound::SetMasterVolume(static_cast<float>(nPosition) / kSteps);
}

void CSoundDialog::Place(QWidget* pParent) { platform::MoveToPlaceOrBottomLeftOf(s_pDialog, s_ptLast, pParent); }

void CSoundDialog::Close()
{
    if (s_pDialog)
        s_pDialog->close();
}

HWND CSoundDialog::GetDialog() { return s_pDialog ? platform::HandleFromWidget(s_pDialog) : nullptr; }

void CSoundDialog::Remember(int x, int y) { s_ptLast = {x, y}; }
