// Reading and writing the rows of a route frame's matrix, and where a value
// falls in an interval, for the route's resampling and its queries. An axis
// row reads with MatrixRow.
#pragma once

#include "scene/math/MathUtil.h"

// The translation row of m.

inline void SetMatrixRow(D3DXMATRIX* m, int row, const D3DXVECTOR3& v)
{
    m->m[row][0] = v.x;
    m->m[row][1] = v.y;
    m->m[row][2] = v.z;
}

// (value - from) / (to - from), 0 for an interval of no length.
inline float SpanFraction(float value, float from, float to)
{
    float span = to - from;
    return span > 0.0f ? (value - from) / span : 0.0f;
}
