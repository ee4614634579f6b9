// The race roster: which vehicle records take part in a race, the player's
// first. First version: no dialog yet; a roster holds the default vehicle
// for the player and one opponent per vehicle record, and the race starts
// at once from it.
#pragma once

#include <utility>
#include <vector>

class CMeshProperties;

class CRaceRoster {
public:
    // The default vehicle, then every class-13 record in load order.
    static std::vector<CMeshProperties*> DefaultEntries();

    CRaceRoster() : m_entries(DefaultEntries()) {}
    explicit CRaceRoster(std::vector<CMeshProperties*> entries) : m_entries(std::move(entries)) {}

    const std::vector<CMeshProperties*>& GetVehicleList() const { return m_entries; }
    // Closing the roster once its race stands on the grid.
    void Close() { m_bClosed = true; }
    bool IsClosed() const { return m_bClosed; }

private:
    std::vector<CMeshProperties*> m_entries;
    bool m_bClosed = false;
};

// The "Race mode" command: every vehicle goes and the roster opens; the
// race starts from it (first version: at once, from the default roster).
void OpenRaceRoster();
