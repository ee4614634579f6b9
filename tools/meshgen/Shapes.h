// Solids the demo models are made of, added to a mesh with one material.
#pragma once

#include "meshgen/XModel.h"

#include <string>

namespace meshgen {

// An axis-aligned box from min to max, each side textured once, or tiled
// every tile metres when tile is above 0.
void AddBox(XMesh* mesh, Vec3 min, Vec3 max, int material, float tile = 0);

// A round solid along the axis from base to top: radii at both ends (a cone
// when the top radius is 0), with caps, in segments around the axis.
void AddRound(XMesh* mesh, Vec3 base, Vec3 top, float baseRadius, float topRadius, int segments, int material);

// A flat plate through the points a, b, c, d (clockwise seen from the front)
// given thickness along its normal: wings, fins and tail planes.
void AddPlate(XMesh* mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, float thickness, int material);

// A mesh of one mid-grey box from min to max, as tests and benchmarks use.
XMesh GreyBox(const std::string& name, Vec3 min, Vec3 max);

} // namespace meshgen
