// Matrices, quaternions and planes of the math library, and the transforms
// between them and vectors. Include "platform/math/D3DXMath.h" rather than
// this file.
#pragma once

#include "platform/math/D3DXVector.h"

#include <cstddef>

// Sixteen floats, row after row: _11 _12 _13 _14 _21 ... _44. Archives and
// the device read and write a matrix in exactly this order.
struct D3DMATRIX {
    // Two views of the same storage: m[r][c] is the member _(r+1)(c+1), so m[3][0] is _41, the x
    // of the translation.
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};

struct D3DXMATRIX : public D3DMATRIX {
    // A plain local declared this way holds indeterminate floats; fill it before reading it.
    D3DXMATRIX() = default;
    // f must point to at least sixteen floats, in the same row-after-row order.
    explicit D3DXMATRIX(const float* f)
    {
        for (int i = 0; i < 16; ++i)
            (&_11)[i] = f[i];
    }
    D3DXMATRIX(const D3DMATRIX& mat) : D3DMATRIX(mat) {}
    D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
               float f31, float f32, float f33, float f34, float f41, float f42, float f43, float f44)
        : D3DMATRIX{{{f11, f12, f13, f14, f21, f22, f23, f24, f31, f32, f33, f34, f41, f42, f43, f44}}}
    {
    }

    float& operator()(UINT row, UINT col) { return m[row][col]; }
    float operator()(UINT row, UINT col) const { return m[row][col]; }
    operator float*() { return &_11; }
    operator const float*() const { return &_11; }

    // The product is complete in a temporary before it is assigned, so m *= m works.
    D3DXMATRIX& operator*=(const D3DXMATRIX& b) { return *this = *this * b; }
    D3DXMATRIX& operator+=(const D3DXMATRIX& b) { return Each([&](int i) { return At(i) + b.At(i); }); }
    D3DXMATRIX& operator-=(const D3DXMATRIX& b) { return Each([&](int i) { return At(i) - b.At(i); }); }
    D3DXMATRIX& operator*=(float f) { return Each([&](int i) { return At(i) * f; }); }
    // Divides once and multiplies sixteen times. f must not be zero, since the reciprocal would
    // spread infinities and NaNs through the matrix.
    D3DXMATRIX& operator/=(float f) { return *this *= 1.0f / f; }

    D3DXMATRIX operator+() const { return *this; }
    D3DXMATRIX operator-() const { return *this * -1.0f; }
    // Element (r, c) is row r of this matrix times column c of b. With row vectors, p * (A * B)
    // equals (p * A) * B, which is why the left matrix acts first.
    D3DXMATRIX operator*(const D3DXMATRIX& b) const
    {
        D3DXMATRIX out;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                out.m[r][c] = m[r][0] * b.m[0][c] + m[r][1] * b.m[1][c] + m[r][2] * b.m[2][c] + m[r][3] * b.m[3][c];
        return out;
    }
    D3DXMATRIX operator+(const D3DXMATRIX& b) const { return D3DXMATRIX(*this) += b; }
    D3DXMATRIX operator-(const D3DXMATRIX& b) const { return D3DXMATRIX(*this) -= b; }
    D3DXMATRIX operator*(float f) const { return D3DXMATRIX(*this) *= f; }
    D3DXMATRIX operator/(float f) const { return D3DXMATRIX(*this) /= f; }
    friend D3DXMATRIX operator*(float f, const D3DXMATRIX& mat) { return mat * f; }

    // Exact comparison without a tolerance: results that differ by rounding are unequal, and a
    // matrix holding a NaN is unequal even to itself.
    bool operator==(const D3DXMATRIX& b) const
    {
        for (int i = 0; i < 16; ++i)
            if (At(i) != b.At(i))
                return false;
        return true;
    }
    bool operator!=(const D3DXMATRIX& b) const { return !(*this == b); }

private:
    float At(int i) const { return m[i / 4][i % 4]; }
    // Writes element i as soon as value(i) returns, so value may read element i of this matrix but
    // not an earlier one, which is already overwritten. The operators above read only element i,
    // which also lets b be this same matrix.
    template <typename F> D3DXMATRIX& Each(F value)
    {
        for (int i = 0; i < 16; ++i)
            m[i / 4][i % 4] = value(i);
        return *this;
    }
};

using D3DXMATRIXA16 = D3DXMATRIX;

// These checks hold the layout that code reading a matrix as raw floats relies on: 64 bytes
// without padding or a virtual table, and _21 right after the four floats of the first row.
static_assert(sizeof(D3DXMATRIX) == 64);
static_assert(offsetof(D3DMATRIX, _12) == 4 && offsetof(D3DMATRIX, _21) == 16 && offsetof(D3DMATRIX, _44) == 60);
static_assert(std::is_trivially_copyable_v<D3DXMATRIX> && std::is_standard_layout_v<D3DXMATRIX>);

// (x, y, z) = axis * sin(angle/2), w = cos(angle/2). q1 * q2 turns by q1
// first, then by q2, the same order as the row-vector matrices.
struct D3DXQUATERNION {
    float x, y, z, w;

    D3DXQUATERNION() = default;
    explicit D3DXQUATERNION(const float* f) : x(f[0]), y(f[1]), z(f[2]), w(f[3]) {}
    D3DXQUATERNION(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}

    operator float*() { return &x; }
    operator const float*() const { return &x; }

    D3DXQUATERNION& operator+=(const D3DXQUATERNION& q) { x += q.x; y += q.y; z += q.z; w += q.w; return *this; }
    D3DXQUATERNION& operator-=(const D3DXQUATERNION& q) { x -= q.x; y -= q.y; z -= q.z; w -= q.w; return *this; }
    D3DXQUATERNION& operator*=(const D3DXQUATERNION& q) { return *this = *this * q; }
    D3DXQUATERNION& operator*=(float f) { x *= f; y *= f; z *= f; w *= f; return *this; }
    D3DXQUATERNION& operator/=(float f) { return *this *= 1.0f / f; }

    D3DXQUATERNION operator+() const { return *this; }
    // For a unit quaternion, -q stands for the same rotation as q, yet operator== tells them
    // apart.
    D3DXQUATERNION operator-() const { return {-x, -y, -z, -w}; }
    D3DXQUATERNION operator+(const D3DXQUATERNION& q) const { return {x + q.x, y + q.y, z + q.z, w + q.w}; }
    D3DXQUATERNION operator-(const D3DXQUATERNION& q) const { return {x - q.x, y - q.y, z - q.z, w - q.w}; }
    // The Hamilton product q * this, so that the left operand's turn comes first.
    D3DXQUATERNION operator*(const D3DXQUATERNION& q) const
    {
        // For example, a half turn about x, (1, 0, 0, 0), times a half turn about y, (0, 1, 0, 0),
        // gives (0, 0, -1, 0), a half turn about z. Swapping the operands gives (0, 0, 1, 0); in
        // general the order changes the rotation itself.
        return {q.w * x + q.x * w + q.y * z - q.z * y, q.w * y - q.x * z + q.y * w + q.z * x,
                q.w * z + q.x * y - q.y * x + q.z * w, q.w * w - q.x * x - q.y * y - q.z * z};
    }
    D3DXQUATERNION operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
    D3DXQUATERNION operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXQUATERNION operator*(float f, const D3DXQUATERNION& q) { return q * f; }

    bool operator==(const D3DXQUATERNION& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const D3DXQUATERNION& q) const { return !(*this == q); }
};

// Points p on the plane satisfy a*p.x + b*p.y + c*p.z + d = 0.
struct D3DXPLANE {
    // (a, b, c) is the normal. Multiplying all four by the same nonzero number keeps the same
    // points on the plane; a negative number turns the normal to the other side.
    float a, b, c, d;

    D3DXPLANE() = default;
    explicit D3DXPLANE(const float* f) : a(f[0]), b(f[1]), c(f[2]), d(f[3]) {}
    D3DXPLANE(float fa, float fb, float fc, float fd) : a(fa), b(fb), c(fc), d(fd) {}

    operator float*() { return &a; }
    operator const float*() const { return &a; }

    D3DXPLANE& operator*=(float f) { a *= f; b *= f; c *= f; d *= f; return *this; }
    D3DXPLANE& operator/=(float f) { return *this *= 1.0f / f; }
    D3DXPLANE operator+() const { return *this; }
    D3DXPLANE operator-() const { return {-a, -b, -c, -d}; }
    D3DXPLANE operator*(float f) const { return {a * f, b * f, c * f, d * f}; }
    D3DXPLANE operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXPLANE operator*(float f, const D3DXPLANE& p) { return p * f; }

    bool operator==(const D3DXPLANE& p) const { return a == p.a && b == p.b && c == p.c && d == p.d; }
    bool operator!=(const D3DXPLANE& p) const { return !(*this == p); }
};

// ---------------------------------------------------------------------------
// Transforming vectors: p * M, with p = (x, y, z, 1) for points and
// (x, y, z, 0) for directions.

inline D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m)
{
    // Gathered in a local because out may be v: writing out.x at once would spoil the columns
    // still to be computed.
    D3DXVECTOR4 r;
    for (int c = 0; c < 4; ++c)
        r[c] = v->x * m->m[0][c] + v->y * m->m[1][c] + v->z * m->m[2][c] + v->w * m->m[3][c];
    *out = r;
    return out;
}

inline D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    // w = 1 adds row 3 of the matrix once, which is how a translation reaches a point.
    D3DXVECTOR4 point(*v, 1.0f);
    return D3DXVec4Transform(out, &point, m);
}

// Projects back to w = 1, as a perspective transform needs.
inline D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    // With rotations, scales and translations r.w stays 1 and the division changes nothing. With
    // D3DXMatrixPerspectiveFovLH r.w is the view-space z, so the caller must keep points with z =
    // 0 out.
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, v, m);
    *out = D3DXVECTOR3(r.x / r.w, r.y / r.w, r.z / r.w);
    return out;
}

// Ignores the translation row.
inline D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    // w = 0 cancels row 3. The result is not normalised, so a scale in m also scales the
    // direction, and an uneven scale can leave a surface normal no longer perpendicular to its
    // surface.
    D3DXVECTOR4 direction(*v, 0.0f);
    D3DXVECTOR4 r;
    D3DXVec4Transform(&r, &direction, m);
    *out = D3DXVECTOR3(r.x, r.y, r.z);
    return out;
}

// ---------------------------------------------------------------------------
// Matrices. Out may alias an input.

inline D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out)
{
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// Exact comparison: a matrix times its inverse may miss by a rounding error and then give false.
inline bool D3DXMatrixIsIdentity(const D3DXMATRIX* m)
{
    D3DXMATRIX identity;
    return *m == *D3DXMatrixIdentity(&identity);
}

inline D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    *out = *a * *b;
    return out;
}

inline D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m)
{
    // Built aside because out may be m; writing in place would overwrite elements before their
    // mirror images were read.
    D3DXMATRIX t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[r][c] = m->m[c][r];
    *out = t;
    return out;
}

namespace platform {
// The 2x2 minors of rows 0-1 (s) and rows 2-3 (c) that both the
// determinant and the inverse are built from.
struct MatrixMinors {
    float s[6], c[6];
    explicit MatrixMinors(const D3DXMATRIX& a)
    {
        // Column pairs in the order of s and c. Pairs i and 5 - i together cover all four columns,
        // as {0, 2} and {1, 3} do, and the determinant multiplies exactly these partners.
        // Reordering the table would break the formulas below.
        static constexpr int cols[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
        for (int i = 0; i < 6; ++i) {
            int j = cols[i][0], k = cols[i][1];
            s[i] = a.m[0][j] * a.m[1][k] - a.m[1][j] * a.m[0][k];
            c[i] = a.m[2][j] * a.m[3][k] - a.m[3][j] * a.m[2][k];
        }
    }
    float Determinant() const
    {
        // Expands along the upper and lower row pairs, the signs following from the column order.
        // For a scaling by (2, 3, 4), s[0] = 6 and c[5] = 4 are the only partners that are both
        // nonzero, giving 24.
        return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};
} // namespace platform

inline float D3DXMatrixDeterminant(const D3DXMATRIX* m) { return platform::MatrixMinors(*m).Determinant(); }

// Returns nullptr and leaves out untouched when m has no inverse.
inline D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m)
{
    const D3DXMATRIX& a = *m;
    platform::MatrixMinors minors(a);
    const float* s = minors.s;
    const float* c = minors.c;
    float det = minors.Determinant();
    // Stored before the singular test, so the caller receives the zero even when nullptr is
    // returned. The pointer may be null.
    if (determinant)
        *determinant = det;
    // Only an exact zero counts as singular; a nearly singular matrix still gets an inverse, with
    // very large elements.
    if (det == 0.0f)
        return nullptr;
    // The transposed cofactors: columns 0 and 1 use the minors of the lower rows, columns 2 and 3
    // those of the upper rows. For a scaling by (2, 4, 5), the first element is 4 * 5 = 20 and the
    // determinant 40, giving 0.5. They are collected in inv because a refers to m, which may be
    // out.
    D3DXMATRIX inv(
        a.m[1][1] * c[5] - a.m[1][2] * c[4] + a.m[1][3] * c[3], -a.m[0][1] * c[5] + a.m[0][2] * c[4] - a.m[0][3] * c[3],
        a.m[3][1] * s[5] - a.m[3][2] * s[4] + a.m[3][3] * s[3], -a.m[2][1] * s[5] + a.m[2][2] * s[4] - a.m[2][3] * s[3],
        -a.m[1][0] * c[5] + a.m[1][2] * c[2] - a.m[1][3] * c[1], a.m[0][0] * c[5] - a.m[0][2] * c[2] + a.m[0][3] * c[1],
        -a.m[3][0] * s[5] + a.m[3][2] * s[2] - a.m[3][3] * s[1], a.m[2][0] * s[5] - a.m[2][2] * s[2] + a.m[2][3] * s[1],
        a.m[1][0] * c[4] - a.m[1][1] * c[2] + a.m[1][3] * c[0], -a.m[0][0] * c[4] + a.m[0][1] * c[2] - a.m[0][3] * c[0],
        a.m[3][0] * s[4] - a.m[3][1] * s[2] + a.m[3][3] * s[0], -a.m[2][0] * s[4] + a.m[2][1] * s[2] - a.m[2][3] * s[0],
        -a.m[1][0] * c[3] + a.m[1][1] * c[1] - a.m[1][2] * c[0], a.m[0][0] * c[3] - a.m[0][1] * c[1] + a.m[0][2] * c[0],
        -a.m[3][0] * s[3] + a.m[3][1] * s[1] - a.m[3][2] * s[0], a.m[2][0] * s[3] - a.m[2][1] * s[1] + a.m[2][2] * s[0]);
    *out = inv * (1.0f / det);
    return out;
}

// The offset sits in row 3, so it is added to points (w = 1) and not to directions (w = 0).
inline D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z)
{
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return out;
}

inline D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz)
{
    *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return out;
}

// Left-handed: looking along the axis towards the origin, a positive angle
// turns clockwise (RotationZ takes +x towards +y).
inline D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle)
{
    // Takes +y towards +z.
    float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

inline D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle)
{
    // Takes +z towards +x. That cyclic order puts the minus sign in the upper row here, whereas
    // RotationX and RotationZ have it in the lower one.
    float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

inline D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// Same sense as RotationX/Y/Z for the axes themselves; the axis need not be
// unit length.
inline D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle)
{
    D3DXVECTOR3 n;
    // The axis must not be zero: n would stay zero and the result would be cos(angle) times the
    // identity in the upper 3x3 part, not a rotation.
    D3DXVec3Normalize(&n, axis);
    // t weights the part along the axis, which the turn leaves alone; c and s turn the part across
    // it. With the axis (0, 0, 1) the terms reduce to the matrix of RotationZ.
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    *out = D3DXMATRIX(t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y, 0,
                      t * n.x * n.y - s * n.z, t * n.y * n.y + c, t * n.y * n.z + s * n.x, 0,
                      t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x, t * n.z * n.z + c, 0,
                      0, 0, 0, 1);
    return out;
}

// Roll about z first, then pitch about x, then yaw about y.
inline D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll)
{
    // Positive yaw turns the forward axis +z towards +x, positive pitch tips it towards -y, and
    // positive roll takes +x towards +y. Matrix products do not commute, so the order of the
    // factors below matters.
    D3DXMATRIX r, p, y;
    D3DXMatrixRotationZ(&r, roll);
    D3DXMatrixRotationX(&p, pitch);
    D3DXMatrixRotationY(&y, yaw);
    *out = r * p * y;
    return out;
}

// q is expected to be of unit length.
inline D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q)
{
    // Each term multiplies two components of q, so q and -q give the same matrix. For (0, 0,
    // 0.7071, 0.7071), _11 is 0 and _12 is 1: +x goes to +y, a quarter turn about z.
    float x = q->x, y = q->y, z = q->z, w = q->w;
    *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
                      2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
                      2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,
                      0, 0, 0, 1);
    return out;
}

inline D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                                      const D3DXVECTOR3* up)
{
    // The eye must differ from the target, and up must not be parallel to the line of sight, or an
    // axis collapses to zero. Up need not be perpendicular to that line.
    D3DXVECTOR3 xaxis, yaxis, zaxis = *at - *eye;
    D3DXVec3Normalize(&zaxis, &zaxis);
    D3DXVec3Cross(&xaxis, up, &zaxis);
    D3DXVec3Normalize(&xaxis, &xaxis);
    // Already of unit length, because zaxis and xaxis are perpendicular unit vectors. The axes
    // become the columns below, the transpose that undoes a rotation, and the last row brings the
    // eye to the origin: an eye at (0, 0, -5) looking at the origin gives a translation of (0, 0,
    // 5).
    D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
    *out = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0, xaxis.y, yaxis.y, zaxis.y, 0, xaxis.z, yaxis.z, zaxis.z, 0,
                      -D3DXVec3Dot(&xaxis, eye), -D3DXVec3Dot(&yaxis, eye), -D3DXVec3Dot(&zaxis, eye), 1);
    return out;
}

// Depth maps zn..zf to 0..1 after the divide by w (= view-space z).
inline D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf)
{
    // fovy is the whole vertical angle in radians, aspect is width over height. A quarter turn
    // gives yScale 1, and aspect 2 then gives xScale 0.5.
    float yScale = 1.0f / std::tan(fovy / 2.0f);
    float xScale = yScale / aspect;
    // With zn = 1 and zf = 5, q is 1.25: z = 1 gives (1.25 - 1.25) / 1 = 0, and z = 5 gives (6.25
    // - 1.25) / 5 = 1. zn must be above zero, as at zero the depth would be 1 everywhere, and must
    // differ from zf.
    float q = zf / (zf - zn);
    *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0);
    return out;
}

// Maps l..r and b..t to -1..1 and zn..zf to 0..1, leaving w at 1. The two ends of a range must
// differ but may be swapped: b = 600 and t = 0 put y = 0 at the top, as in pixel coordinates.
inline D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                              float zf)
{
    *out = D3DXMATRIX(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (zf - zn), 0,
                      (l + r) / (l - r), (t + b) / (b - t), zn / (zn - zf), 1);
    return out;
}

inline D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf)
{
    // A box centred on the view axis, so the x and y offsets in the last row come to zero.
    return D3DXMatrixOrthoOffCenterLH(out, -w / 2, w / 2, -h / 2, h / 2, zn, zf);
}

// ---------------------------------------------------------------------------
// Quaternions.

inline D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out)
{
    *out = D3DXQUATERNION(0, 0, 0, 1);
    return out;
}

// For unit quaternions this is the cosine of half the angle between the two rotations, negative
// when one of them has the opposite sign.
inline float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

inline D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                              const D3DXQUATERNION* b)
{
    *out = *a * *b;
    return out;
}

// A zero quaternion stays zero rather than becoming NaN.
inline D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q)
{
    // The length is tested before dividing, which is what keeps the zero case free of NaN.
    float length = std::sqrt(D3DXQuaternionDot(q, q));
    *out = length > 0.0f ? *q / length : D3DXQUATERNION(0, 0, 0, 0);
    return out;
}

inline D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle)
{
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, axis);
    // Half the angle, because a quaternion acts on a vector from both sides. A quarter turn about
    // z gives (0, 0, 0.7071, 0.7071). A zero axis would leave only w, which is in general not a
    // unit quaternion.
    float s = std::sin(angle / 2);
    *out = D3DXQUATERNION(n.x * s, n.y * s, n.z * s, std::cos(angle / 2));
    return out;
}

// The rotation part of m, which must be free of scale. Works from the
// largest of w, x, y, z so that no division is by a small number.
inline D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m)
{
    const D3DXMATRIX& a = *m;
    // For a unit quaternion the trace is 4w² - 1, so s in the first branch is 4w. The differences
    // across the diagonal are 4xw, 4yw and 4zw, and dividing by s leaves x, y and z.
    float trace = a._11 + a._22 + a._33;
    if (trace > 0.0f) {
        float s = 2.0f * std::sqrt(trace + 1.0f);
        *out = D3DXQUATERNION((a._23 - a._32) / s, (a._31 - a._13) / s, (a._12 - a._21) / s, s / 4);
    } else if (a._11 >= a._22 && a._11 >= a._33) {
        // Here s is 4x, so the sums across the diagonal, 4xy and 4xz, give y and z, and the
        // difference 4xw gives w. A half turn about x has the trace -1 and s = 4, hence x = 1. The
        // next two branches do the same from y and z. Apart from rounding, s is at least 2 in all
        // four.
        float s = 2.0f * std::sqrt(1.0f + a._11 - a._22 - a._33);
        *out = D3DXQUATERNION(s / 4, (a._12 + a._21) / s, (a._13 + a._31) / s, (a._23 - a._32) / s);
    } else if (a._22 >= a._33) {
        float s = 2.0f * std::sqrt(1.0f + a._22 - a._11 - a._33);
        *out = D3DXQUATERNION((a._12 + a._21) / s, s / 4, (a._23 + a._32) / s, (a._31 - a._13) / s);
    } else {
        float s = 2.0f * std::sqrt(1.0f + a._33 - a._11 - a._22);
        *out = D3DXQUATERNION((a._13 + a._31) / s, (a._23 + a._32) / s, s / 4, (a._12 - a._21) / s);
    }
    return out;
}

// Takes the shorter way round; t = 0 gives a, t = 1 gives b (or -b).
inline D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                           const D3DXQUATERNION* b, float t)
{
    // Both inputs are expected to be of unit length; otherwise this is not a cosine.
    float cosine = D3DXQuaternionDot(a, b);
    // b and -b are the same rotation; choosing the one on a's side of the sphere gives the shorter
    // way.
    float sign = cosine < 0.0f ? -1.0f : 1.0f;
    cosine *= sign;
    // Weights of the straight blend. Its result is not normalised, but with a cosine of at least
    // 0.9999 its length falls short of 1 by only about 0.000025 at t = 0.5. The test below also
    // keeps a cosine that rounding pushed above 1 away from acos.
    float wa = 1.0f - t, wb = t;
    // Nearly equal rotations: the sine below would vanish, and a straight
    // blend is as good.
    if (cosine < 0.9999f) {
        float angle = std::acos(cosine);
        float sine = std::sin(angle);
        // The weights move at constant turning speed. From the identity to a quarter turn about z,
        // the angle is 45 degrees, and at t = 0.5 both weights are 0.3827 / 0.7071 = 0.5412, which
        // gives (0, 0, 0.3827, 0.9239), an eighth of a turn.
        wa = std::sin((1.0f - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    *out = *a * wa + *b * (wb * sign);
    return out;
}

// Splits m into scale * rotation * translation. A mirroring matrix gets a
// negative x scale so that the rotation stays a proper one. Fails when a
// scale is zero.
inline HRESULT D3DXMatrixDecompose(D3DXVECTOR3* scale, D3DXQUATERNION* rotation, D3DXVECTOR3* translation,
                                   const D3DXMATRIX* m)
{
    // Since the scale comes first, each row is a rotated axis multiplied by its own scale, and its
    // length gives that scale back. The rows must be perpendicular; sheared ones cannot be
    // expressed by the three outputs.
    D3DXVECTOR3 rows[3] = {{m->_11, m->_12, m->_13}, {m->_21, m->_22, m->_23}, {m->_31, m->_32, m->_33}};
    D3DXVECTOR3 s(D3DXVec3Length(&rows[0]), D3DXVec3Length(&rows[1]), D3DXVec3Length(&rows[2]));
    *translation = D3DXVECTOR3(m->_41, m->_42, m->_43);
    // On this failure translation is already written, while scale and rotation are untouched.
    if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f)
        return E_FAIL;
    D3DXVECTOR3 cross;
    // A negative triple product means that the axes are mirrored. The sign goes to x whichever
    // axis was flipped: a scaling by (1, -1, 1) comes back as the scale (-1, 1, 1) with a half
    // turn about z, which is the same matrix.
    if (D3DXVec3Dot(D3DXVec3Cross(&cross, &rows[0], &rows[1]), &rows[2]) < 0.0f)
        s.x = -s.x;
    *scale = s;
    // Dividing by the signed scales also turns the first row round for a mirrored matrix, leaving
    // the pure rotation that D3DXQuaternionRotationMatrix requires.
    D3DXMATRIX pure;
    D3DXMatrixIdentity(&pure);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pure.m[r][c] = rows[r][c] / s[r];
    D3DXQuaternionRotationMatrix(rotation, &pure);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Planes.

inline float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v)
{
    // Positive on the side the normal points to. It is a distance only when the normal has unit
    // length; otherwise it is multiplied by that length.
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}

// Leaves d out, as suits a direction: this is how much D3DXPlaneDotCoord changes when a point
// moves by v.
inline float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v)
{
    return p->a * v->x + p->b * v->y + p->c * v->z;
}

// The normal is taken as it is, not normalised. The point (0, 5, 0) with the normal (0, 1, 0)
// gives d = -5, so (0, 7, 0) lies 2 in front.
inline D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal)
{
    *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
    return out;
}

// The normal is (b - a) x (c - a), normalised.
inline D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b,
                                      const D3DXVECTOR3* c)
{
    // Swapping two points reverses the normal. Seen from the side it points to, the points run
    // clockwise in left-handed space. Points on one line leave a zero normal and so a plane of
    // zeros.
    D3DXVECTOR3 ab = *b - *a, ac = *c - *a, normal;
    D3DXVec3Cross(&normal, &ab, &ac);
    D3DXVec3Normalize(&normal, &normal);
    return D3DXPlaneFromPointNormal(out, a, &normal);
}

// Scales the plane so that (a, b, c) has unit length.
inline D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p)
{
    // d is divided along with the normal, so the plane stays where it is: (0, 2, 0, -10) becomes
    // (0, 1, 0, -5).
    float length = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    *out = length > 0.0f ? *p / length : D3DXPLANE(0, 0, 0, 0);
    return out;
}

// Where the line through a and b (not just the segment) meets the plane;
// nullptr when the line runs parallel to it.
inline D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* a,
                                           const D3DXVECTOR3* b)
{
    D3DXVECTOR3 direction = *b - *a;
    // The change in D3DXPlaneDotCoord from a to b; the value at a divided by it tells how many
    // times direction to step back. For the plane (0, 1, 0, -5), a = (0, 1, 0) and b = (0, 3, 0),
    // that is -4 / 2 = -2, so the result is (0, 5, 0), beyond b. The plane need not be normalised,
    // as its length cancels out.
    float along = D3DXPlaneDotNormal(p, &direction);
    // Also true when a and b are the same point, and when the line lies in the plane. out is then
    // left untouched.
    if (along == 0.0f)
        return nullptr;
    *out = *a - direction * (D3DXPlaneDotCoord(p, a) / along);
    return out;
}
