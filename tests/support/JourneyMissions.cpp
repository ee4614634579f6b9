/*
 * Builds mission and scenario XML as strings and touches no file, so the caller has to save each
 * text under the name that a scenario's mission list uses for it.
 */
#include "support/JourneyMissions.h"

#include <cmath>
#include <sstream>

namespace testsupport {

std::string UavMissionText(int aircraft, const std::vector<std::pair<float, float>>& points)
{
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n"
         << "<Mission Type=\"0\" Aircraft=\"" << aircraft << "\" Flags=\"0\" PreviewSpeed=\"20\" PreviewAngle=\"0.2\">";
    float distance = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [x, y] = points[i];
        // The first waypoint has no leg behind it and keeps 0; each later one adds its straight
        // leg to the running sum, so (0,0), (3,4), (3,10) get 0, 5 and 11.
        if (i > 0)
            distance += std::hypot(x - points[i - 1].first, y - points[i - 1].second);
        text << "<Waypoint Xcoord=\"" << x << "\" Ycoord=\"" << y << "\" Distance=\"" << distance
             << "\" MetersAboveTerrain=\"100\" FormationType=\"0\" FormationSpacing=\"60\" Flags=\"0\""
             << " AltitudeTolerance=\"10\" DistanceTolerance=\"10\" SpacingTolerance=\"10\" RollAngle=\"0\"/>";
    }
    text << "</Mission>\n";
    return text.str();
}

std::string DemoTerrainScenario(const std::vector<std::string>& missions, bool withMapLines)
{
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Brelmora>\n  <Environment Edit=\"1\">\n"
         << "    <Terrain Name=\"Terrain\\demo.tlp\" Cache=\"0\"/>\n    <Map Name=\"Terrain\\demoMap.bmp\"/>\n";
    if (withMapLines)
        text << "    <Overlay Name=\"Terrain\\demoMapLines.bmp\"/>\n";
    text << "    <Missions>\n";
    // The names go into the attributes as given, in the list's order; an empty list leaves an
    // empty Missions element.
    for (const std::string& mission : missions)
        text << "      <Mission Name=\"" << mission << "\"/>\n";
    text << "    </Missions>\n  </Environment>\n</Brelmora>\n";
    return text.str();
}

} // namespace testsupport
