// The race roster: which vehicle records take part in a race, the player's
// first. The "Configure race" dialog (CRaceRosterDialog) hands one to the
// race start; the default roster (the default vehicle, then one opponent per
// vehicle record) serves the race's own tests.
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
