#include "aircraft/TurbulencePage.h"

#include "aircraft/DroneAircraft.h"

#include <QCheckBox>
#include <QVBoxLayout>

CTurbulencePage::CTurbulencePage(QWidget* pParent) : QWidget(pParent)
{
    auto* layout = new QVBoxLayout(this);
    m_pEnable = new QCheckBox("Enable turbulence", this);
    m_pEnable->setObjectName("1464");
    m_pEnable->setChecked(CDroneAircraft::GetHazardFlags() & CDroneAircraft::kHazardTurbulence);
    layout->addWidget(m_pEnable);
    layout->addStretch();
    QObject::connect(m_pEnable, &QCheckBox::clicked, this, [](bool on) {
        const int flags = CDroneAircraft::GetHazardFlags() & ~CDroneAircraft::kHazardTurbulence;
        CDroneAircraft::SetHazardFlags(on ? flags | CDroneAircraft::kHazardTurbulence : flags);
    });
}
