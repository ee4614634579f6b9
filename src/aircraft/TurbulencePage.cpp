/*
 * Lets the operator tune the turbulence model with five trackbars and switch it on or off. The
 * constructor takes each trackbar's starting position from the live settings; after that a scroll
 * turns the position back into a value, writes it straight into those settings and rewrites all
 * the labels. The page holds no copy of the values, so ShowTurbulenceValues also picks up a change
 * made elsewhere, though it does not move the trackbars.
 */
#include "aircraft/TurbulencePage.h"

#include "aircraft/DroneAircraft.h"
#include "mission/TrackbarScroll.h"
#include "platform/win/ShownText.h"
#include "platform/win/TrackbarPosition.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace {

struct SettingControls {
    const char* pszTrackbarId;
    const char* pszLabelId;
    const char* pszFormat;
};

// In the order of CTurbulencePage::Setting.
constexpr SettingControls kSettingControls[CTurbulencePage::kSettings] = {
    {"1031", "1738", "Event rate: %g"},      {"1035", "1739", "Attack rate: %g"},
    {"1032", "1740", "Decay rate: %g"},      {"1034", "1742", "Max displ: %g"},
    {"1033", "1741", "Max angle: %g"},
};

// The rates span two and a half decades either side of 0.2 s.
float LogScale(int p) { return std::exp(static_cast<float>(p - 250) / 100.0f) / 5.0f; }
// The inverse of LogScale, where position 0 is about 0.016, 250 is 0.2 and 500 is about 2.44. v
// must be above 0, or the logarithm has no finite value.
double LogPosition(float v) { return std::log(5.0f * v) * 100.0f + 250.0f; }

// The 500 is CTurbulencePage::kRange written out, so the two change together. For the attack rate,
// position 250 gives 0.5 * 0.499 + 0.001 = 0.2505.
float Linear(int p, float fSpan, float fLow) { return static_cast<float>(p) / 500.0f * fSpan + fLow; }
double LinearPosition(float v, float fSpan, float fLow) { return (v - fLow) / fSpan * 500.0f; }

} // namespace

// Returns a reference into the aircraft's own settings, so assigning through it changes the model
// directly.
float& CTurbulencePage::SettingOf(Setting s)
{
    CDroneAircraft::TurbulenceSettings& t = CDroneAircraft::GetTurbulenceSettings();
    switch (s) {
    case kEventRate: return t.fEventRate;
    case kAttackRate: return t.fAttackRate;
    case kDecayRate: return t.fDecayRate;
    case kMaxDisplacement: return t.fMaxDisplacement;
    default: return t.fMaxAngle;
    }
}

float CTurbulencePage::PositionToValue(Setting s, int p)
{
    switch (s) {
    case kAttackRate: return Linear(p, 0.499f, 0.001f);
    case kMaxDisplacement: return Linear(p, 0.99f, 0.01f);
    case kMaxAngle: return Linear(p, 0.09f, 0.01f);
    default: return LogScale(p);
    }
}

// The spans and low ends must equal those in PositionToValue, or the page would open with its
// trackbars off their values.
int CTurbulencePage::ValueToPosition(Setting s, float v)
{
    double position = 0;
    switch (s) {
    case kAttackRate: position = LinearPosition(v, 0.499f, 0.001f); break;
    case kMaxDisplacement: position = LinearPosition(v, 0.99f, 0.01f); break;
    case kMaxAngle: position = LinearPosition(v, 0.09f, 0.01f); break;
    default: position = LogPosition(v); break;
    }
    return platform::TrackbarPositionOf(position, 0, kRange);
}

CTurbulencePage::CTurbulencePage(QWidget* pParent) : QWidget(pParent)
{
    auto* layout = new QVBoxLayout(this);
    for (int k = 0; k < kSettings; ++k) {
        const auto s = static_cast<Setting>(k);
        m_apLabels[k] = new QLabel(this);
        m_apLabels[k]->setObjectName(kSettingControls[k].pszLabelId);
        m_apTrackbars[k] = new platform::Trackbar(Qt::Horizontal, this);
        m_apTrackbars[k]->setObjectName(kSettingControls[k].pszTrackbarId);
        m_apTrackbars[k]->setRange(0, kRange);
        // Set before the scroll handler is connected, so rounding to a whole position cannot alter
        // the stored setting.
        m_apTrackbars[k]->setValue(ValueToPosition(s, SettingOf(s)));
        layout->addWidget(m_apLabels[k]);
        layout->addWidget(m_apTrackbars[k]);
        trackbar::ConnectScroll(m_apTrackbars[k], 1, [this, s](int code, int position) {
            // Other scroll codes leave the setting alone and only refresh the labels.
            if (code >= trackbar::kPageUp && code <= trackbar::kThumbTrack)
                SettingOf(s) = PositionToValue(s, position);
            ShowTurbulenceValues();
        });
    }
    m_pEnable = new QCheckBox("Enable turbulence", this);
    m_pEnable->setObjectName("1464");
    m_pEnable->setChecked(CDroneAircraft::GetHazardFlags() & CDroneAircraft::kHazardTurbulence);
    layout->addWidget(m_pEnable);
    layout->addStretch();
    // Qt emits clicked for the user's action, not for setChecked. The flags are read again at each
    // click and only the turbulence bit changes, so the other hazards keep their state.
    QObject::connect(m_pEnable, &QCheckBox::clicked, this, [](bool on) {
        const int flags = CDroneAircraft::GetHazardFlags() & ~CDroneAircraft::kHazardTurbulence;
        CDroneAircraft::SetHazardFlags(on ? flags | CDroneAircraft::kHazardTurbulence : flags);
    });
    ShowTurbulenceValues();
}

void CTurbulencePage::ShowTurbulenceValues()
{
    for (int k = 0; k < kSettings; ++k) {
        char text[64];
        std::snprintf(text, sizeof text, kSettingControls[k].pszFormat,
                      static_cast<double>(SettingOf(static_cast<Setting>(k))));
        m_apLabels[k]->setText(platform::ShownText(text));
    }
}
