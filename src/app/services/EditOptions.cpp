/*
 * Maps object kinds to bits of one flag word and answers from it whether the mouse may edit an
 * object. The word lives in memory: LoadEditOptions fills it from the registry, and a change
 * reaches the registry only through SaveEditOptions. Changes go through SetEditOptions, which also
 * brings an open dialog's boxes up to date, while loading sets the word alone.
 */
#include "app/services/EditOptions.h"

#include "app/services/EditOptionsDialog.h"
#include "app/services/RegistrySettings.h"
#include "routing/DijkstraNetwork.h"
#include "scene/objects/GameObject.h"

namespace {

// All bits are set until LoadEditOptions runs, so every kind is editable and the camera follows
// dragged objects.
DWORD s_dwEditOptions = 0xFFFFFFFF;
constexpr DWORD kThreatCloudBit = 0x10000;

// The flag bit that governs each kind; kinds without one are always editable.
DWORD EditBitOf(int nType)
{
    switch (nType) {
    case OBJTYPE_BUILDING: return 0x1;
    case OBJTYPE_CLOUD: return 0x2;
    case OBJTYPE_MESHOBJECT:
    case OBJTYPE_VEHICLE: return 0x4;
    case OBJTYPE_PHOTOOP: return 0x8;
    case OBJTYPE_RFSOURCE: return 0x10;
    case OBJTYPE_ROADSIDEBOMB: return 0x20;
    case OBJTYPE_ANIMATEDMESH:
    case OBJTYPE_TINY: return 0x40;
    case OBJTYPE_SNAPSHOT: return 0x80;
    case OBJTYPE_STREET: return 0x100;
    case OBJTYPE_WAYPOINT: return 0x200;
    case OBJTYPE_TREE: return 0x800;
    case OBJTYPE_LIGHT: return 0x1000;
    case OBJTYPE_PARTICLESYSTEM: return 0x2000;
    case OBJTYPE_FLIGHT: return 0x4000;
    case OBJTYPE_DRONEAIRCRAFT: return 0x8000;
    case OBJTYPE_WHEELCHAIR: return 0x20000;
    default: return 0;
    }
}

} // namespace

int IsObjectTypeEditable(CGameObject* pObject)
{
    const int nType = pObject->GetType();
    // The route network itself is never edited; a threat cloud, which is
    // one too, follows its own bit.
    if (nType == OBJTYPE_DIJKSTRANETWORK) {
        auto* network = static_cast<CDijkstraNetwork*>(pObject);
        if (network->GetKind() != CDijkstraNetwork::kKindThreatCloud)
            return 0;
        return (s_dwEditOptions & kThreatCloudBit) ? 1 : 0;
    }
    const DWORD dwBit = EditBitOf(nType);
    // Zero means that no bit governs the kind. It needs its own answer, since the test below would
    // give 0 and lock such objects.
    if (!dwBit)
        return 1;
    return (s_dwEditOptions & dwBit) ? 1 : 0;
}

DWORD GetEditOptions() { return s_dwEditOptions; }

void SetEditOptions(DWORD dwFlags)
{
    s_dwEditOptions = dwFlags;
    CEditOptionsDialog::Refresh();
}

bool GetFollowDraggedObjects() { return (s_dwEditOptions & kEditFollowDragged) != 0; }

void SetFollowDraggedObjects(bool bFollow)
{
    // Only bit 10 changes: switching it off turns 0x3FFFF into 0x3FBFF.
    SetEditOptions(bFollow ? s_dwEditOptions | kEditFollowDragged : s_dwEditOptions & ~kEditFollowDragged);
}

void ShowEditOptionsDialog(HWND hParent) { CEditOptionsDialog::Open(hParent); }

void LoadEditOptions()
{
    s_dwEditOptions = ReadRegistryDword("Edit options", "Flags", 0xFFFFFFFF);
}

void SaveEditOptions()
{
    WriteRegistryDword("Edit options", "Flags", s_dwEditOptions);
}
