// The math library the program's code is written against. Header-only.
//
// Conventions: row vectors (a point p is transformed as p * M, so A * B
// applies A first); rows 0-2 of a matrix are its x, y and z axes and row 3
// its translation; left-handed; the memory layout is row after row, so
// anything that writes a matrix's floats in order writes _11 _12 _13 _14 _21 ...
//
// Offers:
//  - D3DXVECTOR2/3/4, D3DXMATRIX (and D3DXMATRIXA16), D3DXQUATERNION,
//    D3DXPLANE, D3DXCOLOR with their arithmetic operators, comparison and
//    conversion to float*; the plain D3DVECTOR, D3DMATRIX and D3DCOLORVALUE
//    they derive from; D3DCOLOR and the D3DCOLOR_ARGB/RGBA/XRGB/COLORVALUE
//    packers; D3DX_PI, D3DXToRadian, D3DXToDegree.
//  - Vectors: Length, LengthSq, Dot, Normalize (a zero vector stays zero),
//    Lerp, Hermite, Cross, Add, Subtract, Scale, Minimize, Maximize;
//    Vec3Transform, Vec3TransformCoord (divides by w), Vec3TransformNormal,
//    Vec4Transform.
//  - Matrices: Identity, IsIdentity, Multiply, Transpose, Determinant,
//    Inverse (nullptr when singular), Translation, Scaling, RotationX/Y/Z,
//    RotationAxis, RotationYawPitchRoll, RotationQuaternion, Decompose,
//    LookAtLH, PerspectiveFovLH (clip depth 0..1), OrthoLH, OrthoOffCenterLH.
//  - Quaternions: Identity, Dot, Multiply, Normalize, RotationAxis,
//    RotationMatrix, Slerp.
//  - Planes: FromPointNormal, FromPoints, DotCoord, DotNormal, Normalize,
//    IntersectLine. Colours: ColorLerp, ColorModulate.
//
// Does not offer: right-handed variants, projection and unprojection to the
// viewport, splines other than Hermite, spherical harmonics, float16, or
// any SIMD; matrices other than the ones above are built by multiplying.
#pragma once

#include "platform/math/D3DXMatrix.h"
#include "platform/math/D3DXVector.h"
