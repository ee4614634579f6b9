/*
 * Maps a two-entry combo box onto the animation bits of the waypoint's flags. Each entry carries
 * its bits as item data, used both to store a choice and to find the entry to show.
 */
#include "mission/ConvoyWaypointPage.h"

#include "mission/Mission.h"
#include "mission/Waypoint.h"

#include <QComboBox>
#include <QFormLayout>

CConvoyWaypointPage::CConvoyWaypointPage(QWidget* pParent) : CWaypointPage(false, pParent)
{
    setObjectName("561");
    m_pAnimation = new QComboBox(this);
    m_pAnimation->setObjectName("1647");
    // Listed sorted, as the control sorts its entries.
    m_pAnimation->addItem("Run", QVariant(uint(CWaypoint::kFlagRun)));
    // Walking is the absence of animation bits, hence 0.
    m_pAnimation->addItem("Walk", QVariant(0u));
    auto* form = new QFormLayout;
    form->addRow("Animation:", m_pAnimation);
    Body()->addLayout(form);
    connect(m_pAnimation, &QComboBox::activated, this, [this](int entry) {
        CWaypoint* w = Waypoint();
        if (!w || entry < 0)
            return;
        const DWORD value = m_pAnimation->itemData(entry).toUInt();
        // Clears the old animation bits first, so that choosing Walk removes Run; the other flags
        // stay.
        w->SetFlags((w->GetFlags() & ~CWaypoint::kFlagAnimationMask) | value);
        w->GetMission()->SetModified(true);
    });
}

void CConvoyWaypointPage::RefreshFields(CWaypoint* pWaypoint)
{
    const uint bits = pWaypoint->GetFlags() & CWaypoint::kFlagAnimationMask;
    // Bits that match no entry give index -1, which leaves the box without a selection.
    m_pAnimation->setCurrentIndex(m_pAnimation->findData(QVariant(bits)));
}
