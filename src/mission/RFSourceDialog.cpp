/*
 * Builds the property dialog for one RF source and keeps it in static pointers, since there is at
 * most one at a time. Show closes the old dialog, builds a new one, fills it from the source and
 * places it before it appears. After that the controls write straight to the source through
 * s_pSource, while Refresh copies the other way when the source changes by other means. The
 * destroyed signal runs Forget, so the pointers are cleared whichever way the dialog is deleted.
 */
#include "mission/RFSourceDialog.h"

#include "app/windows/MovePausingDialog.h"
#include "mission/PropertiesWindow.h"
#include "mission/RFSource.h"
#include "mission/TrackbarScroll.h"
#include "platform/win/ShownText.h"
#include "platform/win/Trackbar.h"
#include "platform/win/TrackbarPosition.h"
#include "platform/win/Window.h"
#include "terrain/Terrain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

// This array and the next two share one index, which is also the one GetModeBox takes.
constexpr int kModeBits[4] = {CRFSource::kComJammer, CRFSource::kGpsJammer, CRFSource::kGpsSpoofer,
                              CRFSource::kShowFootprint};
constexpr const char* kModeTexts[4] = {"COM Jammer", "GPS Jammer", "GPS Spoofer", "Show Footprint"};
constexpr const char* kModeIds[4] = {"1116", "1117", "1118", "1199"};
constexpr int kDialogId = 225;

using trackbar::Acts;

QString Format(const char* pszFormat, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, pszFormat, v);
    return platform::ShownText(text);
}

// Drops the fraction, as RadiusToPosition does, so the text and the trackbar agree: 499.9 m reads
// "499 meters".
QString Meters(float fRadius)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d meters", static_cast<int>(CTerrain::GridToMeters(fRadius)));
    return platform::ShownText(text);
}

} // namespace

// The dialog owns the controls; these pointers only borrow them and are valid while it exists.
QWidget* CRFSourceDialog::s_pDialog = nullptr;
CRFSource* CRFSourceDialog::s_pSource = nullptr;
QLabel* CRFSourceDialog::s_apLocation[3] = {};
platform::Trackbar* CRFSourceDialog::s_pStrength = nullptr;
QLabel* CRFSourceDialog::s_pStrengthText = nullptr;
QCheckBox* CRFSourceDialog::s_apModes[4] = {};

int CRFSourceDialog::RadiusToPosition(float fRadius)
{
    // The scale is reversed: 500 m gives 2100 - 500 = 1600. The ends swap, 100 m being 2000 and
    // 2000 m being 100, so the same limits serve for positions and metres.
    return platform::TrackbarPositionOf(kPositionSum - std::trunc(CTerrain::GridToMeters(fRadius)), kMinPosition,
                                        kMaxPosition);
}

float CRFSourceDialog::PositionToRadius(int nPosition)
{
    // Inverse of RadiusToPosition: position 1600 gives 500 m, converted to grid units.
    return CTerrain::MetersToGrid(static_cast<float>(kPositionSum - nPosition));
}

void CRFSourceDialog::Show(CRFSource* pSource)
{
    if ((s_pDialog && s_pSource == pSource) || !propertieswindow::CanShow())
        return;
    // Must come before Build. Deleting the old dialog runs Forget, which would wipe the pointers
    // that Build sets.
    Close();
    Build(pSource);
    // Filled in before it is placed, because the texts affect the size that the placement works
    // from.
    Refresh();
    propertieswindow::PlaceInCorner(s_pDialog, platform::WidgetFromHandle(CGameObject::GetMainWindow()));
    s_pDialog->show();
}

void CRFSourceDialog::Build(CRFSource* pSource)
{
    s_pSource = pSource;
    // The simulation holds still while the user drags the dialog about.
    s_pDialog = new CMovePausingDialog(platform::WidgetFromHandle(CGameObject::GetMainWindow()),
                                       "RF Source Properties", kDialogId);
    auto* layout = new QGridLayout(s_pDialog);

    auto* location = new QGroupBox("Location", s_pDialog);
    auto* locationLayout = new QGridLayout(location);
    static const char* const kCaptions[3] = {"X:", "Y:", "Altitude:"};
    static const char* const kIds[3] = {"1112", "1114", "1115"};
    for (int k = 0; k < 3; ++k) {
        locationLayout->addWidget(new QLabel(platform::ShownText(kCaptions[k]), location), k, 0);
        s_apLocation[k] = new QLabel(location);
        s_apLocation[k]->setObjectName(kIds[k]);
        locationLayout->addWidget(s_apLocation[k], k, 1);
    }
    layout->addWidget(location, 0, 0);

    auto* strength = new QGroupBox("Strength", s_pDialog);
    auto* strengthLayout = new QVBoxLayout(strength);
    // The top is the smallest position, the largest radius.
    s_pStrength = new platform::Trackbar(Qt::Vertical, strength);
    s_pStrength->setObjectName("1031");
    s_pStrength->setRange(kMinPosition, kMaxPosition);
    s_pStrength->setTickPosition(QSlider::NoTicks);
    s_pStrengthText = new QLabel(strength);
    s_pStrengthText->setObjectName("1110");
    strengthLayout->addWidget(s_pStrength);
    strengthLayout->addWidget(s_pStrengthText);
    layout->addWidget(strength, 0, 1, 2, 1);

    auto* options = new QGroupBox("Options", s_pDialog);
    auto* optionsLayout = new QVBoxLayout(options);
    for (int k = 0; k < 4; ++k) {
        s_apModes[k] = new QCheckBox(platform::ShownText(kModeTexts[k]), options);
        s_apModes[k]->setObjectName(kModeIds[k]);
        optionsLayout->addWidget(s_apModes[k]);
        const int bit = kModeBits[k];
        // The clicked signal comes from the user and not from setChecked, so Refresh does not
        // write flags back. The bit is captured by value because it is gone after this pass of the
        // loop; the source is looked up at the time of the click.
        QObject::connect(s_apModes[k], &QCheckBox::clicked, s_pDialog, [bit](bool on) {
            const int flags = s_pSource->GetModeFlags();
            // Other bits stay as they are: ticking Show Footprint turns 0x1 into 0x9, and then
            // clearing COM Jammer leaves 0x8.
            s_pSource->SetModeFlags(on ? flags | bit : flags & ~bit);
        });
    }
    // Spoofing is stored only; nothing acts on it.
    s_apModes[2]->setEnabled(false);
    layout->addWidget(options, 1, 0);

    trackbar::ConnectScroll(s_pStrength, 10, [](int code, int position) {
        if (!Acts(code))
            return;
        s_pSource->SetRadius(PositionToRadius(position));
        // Shows the radius that the source has stored, not the one that was asked for.
        s_pStrengthText->setText(Meters(s_pSource->GetRadius()));
    });
    // Forget only resets pointers and touches no widget, which matters because the dialog is
    // already being destroyed here.
    QObject::connect(s_pDialog, &QObject::destroyed, [] { Forget(); });
}

void CRFSourceDialog::Refresh()
{
    // While s_pDialog is set so is s_pSource: Build sets both and Forget clears both.
    if (!s_pDialog)
        return;
    D3DXVECTOR3 km(s_pSource->GetWorldMatrix()->_41, s_pSource->GetWorldMatrix()->_42,
                   s_pSource->GetWorldMatrix()->_43);
    // x and y come back in kilometres, the height in metres.
    CTerrain::GridToKilometers(&km);
    s_apLocation[0]->setText(Format("%g km", static_cast<double>(km.x)));
    s_apLocation[1]->setText(Format("%g km", static_cast<double>(km.y)));
    char altitude[32];
    std::snprintf(altitude, sizeof altitude, "%d m", static_cast<int>(km.z));
    s_apLocation[2]->setText(platform::ShownText(altitude));
    s_pStrength->setValue(RadiusToPosition(s_pSource->GetRadius()));
    s_pStrengthText->setText(Meters(s_pSource->GetRadius()));
    for (int k = 0; k < 4; ++k)
        s_apModes[k]->setChecked(s_pSource->GetModeFlags() & kModeBits[k]);
}

// Does nothing when no dialog is open. Otherwise Forget has run by the time this returns, so
// IsOpen is false and a second call is harmless.
void CRFSourceDialog::Close()
{
    // At once: the source that closes it may be going away.
    delete s_pDialog;
}

void CRFSourceDialog::Forget()
{
    s_pDialog = nullptr;
    s_pSource = nullptr;
    s_pStrength = nullptr;
    s_pStrengthText = nullptr;
    for (QLabel*& label : s_apLocation)
        label = nullptr;
    for (QCheckBox*& box : s_apModes)
        box = nullptr;
}
