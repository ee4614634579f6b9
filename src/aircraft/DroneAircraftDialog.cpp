// The "Aircraft information" dialog as the aircraft and the application
// see it: which aircraft it shows, its retargeting and refreshing, and the
// view buttons and failure boxes that follow the program's state.
#include "aircraft/DroneAircraft.h"

#include "aircraft/AircraftInfoDialog.h"
#include "aircraft/AircraftPage.h"
#include "aircraft/TurbulencePage.h"

#include <QCheckBox>

namespace {

// The page's read-outs change this often at most, in simulation seconds.
constexpr float kRefreshPeriod = 0.5f;

} // namespace

float CDroneAircraft::s_fNextPageRefresh = 0;
int CDroneAircraft::s_nShownViolations = 0;

void CDroneAircraft::OpenAircraftDialog(CDroneAircraft* pAircraft)
{
    if (!pAircraft)
        return;
    CAircraftPage* page = CAircraftInfoDialog::GetPage();
    if (!page) {
        page = CAircraftInfoDialog::Create(pAircraft);
    } else {
        if (page->GetAircraft() == pAircraft)
            return;
        page->SetAircraft(pAircraft);
    }
    s_pSelectedAircraft = pAircraft;
    page->SetFailureBoxes(pAircraft->m_nFailureFlags);
    RefreshAircraftPage(1);
    // The ellipsoids switch to the chosen aircraft's point of view.
    UpdateAllNavigation();
}

void CDroneAircraft::CloseAircraftDialog()
{
    if (!CAircraftInfoDialog::GetFrame())
        return;
    s_pSelectedAircraft = nullptr;
    CAircraftInfoDialog::Destroy();
    UpdateAllNavigation();
}

void CDroneAircraft::UpdateAllNavigation()
{
    for (CDroneAircraft* p = s_pHead; p; p = p->m_pNextAircraft)
        p->UpdateNavigation(true);
}

QWidget* CDroneAircraft::GetAircraftPage() { return CAircraftInfoDialog::GetPage(); }

void CDroneAircraft::CheckViewButton(int nControl)
{
    if (CAircraftPage* page = CAircraftInfoDialog::GetPage())
        page->CheckViewButton(nControl);
}

void CDroneAircraft::SetFailureFlags(int nFlags)
{
    m_nFailureFlags = nFlags;
    CAircraftPage* page = CAircraftInfoDialog::GetPage();
    if (page && page->GetAircraft() == this)
        page->SetFailureBoxes(nFlags);
}

void CDroneAircraft::RefreshAircraftPage(int bForced)
{
    CAircraftPage* page = CAircraftInfoDialog::GetPage();
    if (!page || !page->GetAircraft())
        return;
    const int bits = page->GetAircraft()->m_nViolationFlags;
    const float now = GetTime();
    if (!bForced && now < s_fNextPageRefresh && bits == s_nShownViolations)
        return;
    page->WriteTexts();
    page->ShowViolations(s_nShownViolations, bits, bForced != 0);
    s_nShownViolations = bits;
    s_fNextPageRefresh = now + kRefreshPeriod;
}

bool CDroneAircraft::IsShownOnAircraftPage() const
{
    const CAircraftPage* page = CAircraftInfoDialog::GetPage();
    return page && page->GetAircraft() == this;
}

void CDroneAircraft::SetHazardFlags(int nFlags)
{
    s_nHazardFlags = nFlags;
    if (CTurbulencePage* page = CAircraftInfoDialog::GetTurbulencePage())
        page->GetEnableBox()->setChecked((nFlags & kHazardTurbulence) != 0);
}
