// The planner's map image for a terrain opened while the program runs. The
// planner cannot stand without its map, and a new planner replaces the old
// one and the scene with it: a terrain whose map will not load is refused
// before anything is replaced, so that the user's scene and its unsaved
// changes stay.
#pragma once

#include <QImage>

#include <string>

// The terrain's path with its extension replaced by ".bmp".
std::string PlannerMapPath(const std::string& terrainPath);

// The picture, read without the reader's own line: *pReason then says why
// it is null, for the caller's one box.
QImage ReadPlannerMap(const std::string& mapPath, std::string* pReason);

// The box a map that does not load shows, naming the map and the reason.
std::string MapFailureText(const std::string& mapPath, const std::string& reason);

// True when the terrain's map loads; otherwise one box says which map and
// why, and the terrain is not to be opened.
bool AcceptTerrainMap(const char* pszTerrainPath);
