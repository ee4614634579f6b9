// The embedded textures of missions and waypoints, made once on first use
// by the program itself: the route line's coverage strip (resource 213,
// 256 x 1, white on its left half and red on its right), the waypoint
// marker's soft ground shadow (200, 128 x 128, black with a wedge of alpha
// pointing towards +u) and the course gate (330, 512 x 128: the banner's
// front in the top half, its back in the bottom half, the posts' colours in
// the column at u = 0.95). Each returns the resource name to hand to
// D3DXCreateTextureFromResourceExA; the bytes are registered by the first
// call.
#pragma once

const char* SplineTextureResource();
const char* WaypointShadowResource();
const char* CourseGateResource();
