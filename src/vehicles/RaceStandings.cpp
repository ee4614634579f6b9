// The race standings under the map overlay.
#include "vehicles/Player.h"

#include "scene/text/Text.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/Vehicle.h"
#include "view/MapOverlay.h"
#include "view/ViewReadouts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Each row's colour is its vehicle's marker colour, chosen by its player's
// id: the server's own player is 0 and each joining one takes the next, so
// up to the most players of a network game no two rows share a colour.
static_assert(CMapOverlay::kMarkerColors >= kMaxPlayers);

struct Standing {
    CPlayer* pPlayer;
    float fProgress;
};

// -1 when the first is ahead, 1 when behind, 0 when level.
int CompareStandings(const Standing& a, const Standing& b)
{
    if (a.fProgress > b.fProgress)
        return -1;
    return a.fProgress < b.fProgress ? 1 : 0;
}

} // namespace

void UpdateRaceStandings()
{
    if (CPlayer::GetCount() < 2)
        return;
    std::vector<Standing> standings;
    for (CPlayer* p = CPlayer::GetFirst(); p; p = p->GetNext()) {
        CVehicle* pVehicle = p->GetVehicle();
        standings.push_back({p, pVehicle ? pVehicle->GetRaceProgress() : 0.0f});
    }
    std::stable_sort(standings.begin(), standings.end(),
                     [](const Standing& a, const Standing& b) { return CompareStandings(a, b) < 0; });
    RECT rect;
    if (!CMapOverlay::GetScreenRect(&rect))
        return;
    const float fCentre = float(rect.left + rect.right) / 2.0f;
    for (size_t i = 0; i < standings.size(); ++i) {
        const CPlayer* p = standings[i].pPlayer;
        char label[300];
        std::snprintf(label, sizeof label, "(%d) %s", int(i) + 1, p->GetName());
        const int nNumber = p->GetVehicle() ? p->GetVehicle()->GetNumber() : p->GetId();
        // Centred under the map, the leader on its bottom edge; outlined,
        // as some of the hues are dark and the rows lie over the scene.
        const float x = fCentre - CText::GetTextWidth(label) / 2.0f;
        CText::PrintOutlined(x, float(rect.bottom) + kStandingsRowHeight * float(i), CMapOverlay::GetMarkerColor(nNumber),
                             label);
    }
}
