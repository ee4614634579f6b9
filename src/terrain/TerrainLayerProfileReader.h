// Reading a ".tlp" document into a layer profile.
#pragma once

#include "app/xml/XmlDocument.h"
#include "terrain/TerrainLayerProfile.h"

// The attributes of the root and its first four children (a profile with
// fewer keeps the layers it does not name), with the defaults in place of
// values no layer can have, each said in the log: scales that are not
// positive numbers (a scale of 0 stretches one texel over the world),
// offsets that are not numbers, a level-of-detail step that is not a
// positive number.
void ReadTerrainLayerProfile(CXmlDocument& doc, XMLNODE root, CTerrainLayerProfile* pProfile);
