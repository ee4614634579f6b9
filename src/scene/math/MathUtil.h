// The program's own math, curve and random helpers.
//
// Conventions: D3DXMATRIX with row vectors; rows 0, 1, 2 are its x, y and z
// axes and row 3 its translation; z is up; angles in radians. Matrices as
// text are "%g" numbers in the C locale, whatever the process locale.
#pragma once

#include "platform/math/D3DXMath.h"

// One timed position of a moving thing, as the position history keeps it.
struct POSITIONSAMPLE {
    float x, y, z, time;
};

// Room for MatrixToString's text: sixteen "%g" numbers of at most 13
// characters ("-1.17549e-38"), fifteen commas and the terminator.
constexpr int kMatrixTextSize = 256;

// Turns the axis rows about the world's x, then y, then z axis (the 3x3 part
// times RotationX(ax) * RotationY(ay) * RotationZ(az)). Translation and the
// fourth column are kept; a zero angle leaves its step out entirely.
void MatrixRotateWorldAxes(D3DXMATRIX* m, float ax, float ay, float az);
// Turns m about its own x axis by angleX, then its y axis by angleY, then its
// z axis by angleZ (heading). Translation and the fourth column are kept.
void MatrixRotateLocalAxes(D3DXMATRIX* m, float angleZ, float angleX, float angleY);
// A level matrix at in's position whose x axis has in's heading.
void MatrixLevelFromMatrix(D3DXMATRIX* out, const D3DXMATRIX* in);
// Rounds each axis element within 0.01 of +-1 to +-1 and the rest to 0.
D3DXMATRIX* MatrixSnapAxes(D3DXMATRIX* m);
// Axis rows of unit length times scale; the rest copied.
D3DXMATRIX* MatrixNormalizeAxes(D3DXMATRIX* out, const D3DXMATRIX* in, float scale);
// A matrix at position whose z axis points at target and whose x axis is
// level; identity axes when target is position.
D3DXMATRIX* BuildLookMatrix(D3DXMATRIX* out, const D3DXVECTOR3* position, const D3DXVECTOR3* target);

// The end of a bearing window that runs counter-clockwise from fStart:
// fEnd raised by whole turns until it is not below fStart. An angle that is
// not a number or lies beyond any bearing (where a turn no longer changes
// the float) comes back unchanged rather than turning for ever.
float WindowEndAngle(float fStart, float fEnd);

// The first three elements of a row: an axis (rows 0 to 2) or the position (3).
inline D3DXVECTOR3 MatrixRow(const D3DXMATRIX& m, int row)
{
    return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]);
}

// A world matrix's position: its translation row.
inline D3DXVECTOR3 MatrixPosition(const D3DXMATRIX& m) { return MatrixRow(m, 3); }

// v at unit length.
inline D3DXVECTOR3 Normalized(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, &v);
    return n;
}

inline D3DXVECTOR2 Normalized(const D3DXVECTOR2& v)
{
    D3DXVECTOR2 n;
    D3DXVec2Normalize(&n, &v);
    return n;
}

// "%g,%g,...,%g", row by row; buf holds at least kMatrixTextSize characters.
void MatrixToString(const D3DXMATRIX* m, char* buf);
// Reads MatrixToString's text; returns how many elements were read. The
// element that fails and all after it keep their values.
int MatrixFromString(const char* text, D3DXMATRIX* m);

// A smooth curve through count >= 2 points, t from 0 (first point) to 1
// (last), each segment an equal share of t. t is clamped to 0..1.
void HermiteCurvePoint(float t, int count, const D3DXVECTOR2* points, float* outX, float* outY);
// The curve's y where x lies between the first and last point's x.
float HermiteCurveValue(float x, int count, const D3DXVECTOR2* points);
// From one matrix's position to another's, leaving and arriving along their
// x axes: in the x-y plane with unit tangents, or in 3-D with the axes as
// they are.
void HermiteBetweenMatrices2D(D3DXVECTOR2* out, const D3DXMATRIX* from, const D3DXMATRIX* to, float t);
void HermiteBetweenMatrices3D(D3DXVECTOR3* out, const D3DXMATRIX* from, const D3DXMATRIX* to, float t);

// The position at time t on the least-squares line through the samples, each
// coordinate on its own; zero for fewer than two samples, and the mean when
// all samples share one time.
D3DXVECTOR3* PredictByLinearFit(D3DXVECTOR3* out, float t, const POSITIONSAMPLE* samples, int count);

// Blends two angles the short way round: f = 1 gives a, f = 0 gives b
// (both brought into 0..2 pi first). f is clamped to 0..1.
float InterpolateAngle(float a, float b, float f);

// a + (b - a) * r / 32768 for one draw r of platform::Rand(): a <= x < b.
float RandomRange(float a, float b);
// value give or take half of spread as a fraction of it.
float RandomVary(float value, float spread);
// A random point inside the ellipsoid inscribed in the box, scaled about
// its centre by scale; scale 0 draws a random scale too.
D3DXVECTOR3* RandomInEllipse(D3DXVECTOR3* out, float xMin, float xMax, float yMin, float yMax, float zMin,
                             float zMax, float scale);

// A copy made with new[], or nullptr for nullptr.
char* StrDup(const char* text);

D3DXVECTOR2* Vec2Scale(D3DXVECTOR2* out, const D3DXVECTOR2* v, float s);
void Vec2DivideByScalar(D3DXVECTOR2* v, float s);
