// The position part of a world matrix.
#pragma once

#include "platform/math/D3DXMath.h"

inline D3DXVECTOR3 Translation(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }
