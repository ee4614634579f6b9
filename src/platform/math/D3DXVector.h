// Vectors and colours of the math library: D3DVECTOR, D3DXVECTOR2/3/4,
// D3DCOLORVALUE, D3DXCOLOR, D3DCOLOR and the vector and colour functions.
// Include "platform/math/D3DXMath.h" rather than this file.
#pragma once

#include "platform/win/WinTypes.h"

#include <cmath>
#include <type_traits>

// Gives the program the small vector and colour types of the D3DX interface, with their
// arithmetic, as plain runs of floats. The operators build new values, and the pointer-style
// functions further down are mostly thin wrappers over them that write through an out pointer and
// hand it back, so calls can be nested. Colours live in two forms: four floats for calculation,
// and a packed DWORD whose conversions to and from the floats define how channels are scaled and
// rounded. Nothing here holds global state, so the result of a call depends on its arguments
// alone.
constexpr float D3DX_PI = 3.141592654f;

constexpr float D3DXToRadian(float degree) { return degree * (D3DX_PI / 180.0f); }
constexpr float D3DXToDegree(float radian) { return radian * (180.0f / D3DX_PI); }

// ---------------------------------------------------------------------------
// Plain device structs. The D3DX types derive from them so that a
// D3DXVECTOR3 or D3DXCOLOR can be handed to a light or a material directly.

struct D3DVECTOR {
    float x, y, z;
};

struct D3DCOLORVALUE {
    float r, g, b, a;
};

// ---------------------------------------------------------------------------
// Like the plain structs, the vector types leave their members unset when
// default-constructed, so arrays of them can be read straight from files.

struct D3DXVECTOR2 {
    float x, y;

    // A plain declaration leaves x and y unset, but D3DXVECTOR2() or D3DXVECTOR2{} gives zeros,
    // because a defaulted constructor is value-initialised. A hand-written empty body would lose
    // that.
    D3DXVECTOR2() = default;
    explicit D3DXVECTOR2(const float* f) : x(f[0]), y(f[1]) {}
    D3DXVECTOR2(float fx, float fy) : x(fx), y(fy) {}

    // This conversion also makes indexing work: v[1] turns into (&x)[1] and reaches y. It relies
    // on the floats lying next to each other in declaration order, so the members must not be
    // reordered or separated.
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    D3DXVECTOR2& operator+=(const D3DXVECTOR2& v) { x += v.x; y += v.y; return *this; }
    D3DXVECTOR2& operator-=(const D3DXVECTOR2& v) { x -= v.x; y -= v.y; return *this; }
    // The factor is taken by value, so v *= v.x scales both members by the old x. By reference, y
    // would be multiplied by the already changed x.
    D3DXVECTOR2& operator*=(float f) { x *= f; y *= f; return *this; }
    // Division takes one reciprocal and multiplies by it, so a result can differ in the last bit
    // from dividing each member. A zero divisor is not caught: it gives infinities, or NaN for
    // members that are zero.
    D3DXVECTOR2& operator/=(float f) { return *this *= 1.0f / f; }

    D3DXVECTOR2 operator+() const { return *this; }
    D3DXVECTOR2 operator-() const { return {-x, -y}; }
    D3DXVECTOR2 operator+(const D3DXVECTOR2& v) const { return {x + v.x, y + v.y}; }
    D3DXVECTOR2 operator-(const D3DXVECTOR2& v) const { return {x - v.x, y - v.y}; }
    D3DXVECTOR2 operator*(float f) const { return {x * f, y * f}; }
    D3DXVECTOR2 operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXVECTOR2 operator*(float f, const D3DXVECTOR2& v) { return v * f; }

    // Comparison is exact, without tolerance: values that differ by a rounding step are unequal, 0
    // equals -0, and a vector holding NaN does not even equal itself.
    bool operator==(const D3DXVECTOR2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const D3DXVECTOR2& v) const { return !(*this == v); }
};

// Adds constructors and operators to D3DVECTOR but no data of its own. All the floats stay in the
// base, which keeps the size at 12 bytes and the layout standard.
struct D3DXVECTOR3 : public D3DVECTOR {
    D3DXVECTOR3() = default;
    explicit D3DXVECTOR3(const float* f) : D3DVECTOR{f[0], f[1], f[2]} {}
    // Deliberately not explicit: a plain D3DVECTOR can be passed wherever a const D3DXVECTOR3& is
    // expected, at the cost of a temporary copy.
    D3DXVECTOR3(const D3DVECTOR& v) : D3DVECTOR(v) {}
    D3DXVECTOR3(float fx, float fy, float fz) : D3DVECTOR{fx, fy, fz} {}

    operator float*() { return &x; }
    operator const float*() const { return &x; }

    D3DXVECTOR3& operator+=(const D3DXVECTOR3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    D3DXVECTOR3& operator-=(const D3DXVECTOR3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    D3DXVECTOR3& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
    D3DXVECTOR3& operator/=(float f) { return *this *= 1.0f / f; }

    D3DXVECTOR3 operator+() const { return *this; }
    D3DXVECTOR3 operator-() const { return {-x, -y, -z}; }
    D3DXVECTOR3 operator+(const D3DXVECTOR3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    D3DXVECTOR3 operator-(const D3DXVECTOR3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    D3DXVECTOR3 operator*(float f) const { return {x * f, y * f, z * f}; }
    D3DXVECTOR3 operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXVECTOR3 operator*(float f, const D3DXVECTOR3& v) { return v * f; }

    bool operator==(const D3DXVECTOR3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const D3DXVECTOR3& v) const { return !(*this == v); }
};

struct D3DXVECTOR4 {
    float x, y, z, w;

    D3DXVECTOR4() = default;
    explicit D3DXVECTOR4(const float* f) : x(f[0]), y(f[1]), z(f[2]), w(f[3]) {}
    // Extends a three-part vector by a chosen w, typically 1 for a point, which translation moves,
    // and 0 for a direction, which it does not.
    D3DXVECTOR4(const D3DVECTOR& v, float fw) : x(v.x), y(v.y), z(v.z), w(fw) {}
    D3DXVECTOR4(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}

    operator float*() { return &x; }
    operator const float*() const { return &x; }

    D3DXVECTOR4& operator+=(const D3DXVECTOR4& v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
    D3DXVECTOR4& operator-=(const D3DXVECTOR4& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
    D3DXVECTOR4& operator*=(float f) { x *= f; y *= f; z *= f; w *= f; return *this; }
    D3DXVECTOR4& operator/=(float f) { return *this *= 1.0f / f; }

    D3DXVECTOR4 operator+() const { return *this; }
    D3DXVECTOR4 operator-() const { return {-x, -y, -z, -w}; }
    D3DXVECTOR4 operator+(const D3DXVECTOR4& v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    D3DXVECTOR4 operator-(const D3DXVECTOR4& v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
    D3DXVECTOR4 operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
    D3DXVECTOR4 operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXVECTOR4 operator*(float f, const D3DXVECTOR4& v) { return v * f; }

    bool operator==(const D3DXVECTOR4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const D3DXVECTOR4& v) const { return !(*this == v); }
};

// ---------------------------------------------------------------------------
// Colours. D3DCOLOR packs 8-bit channels as 0xAARRGGBB.

using D3DCOLOR = DWORD;

// Each channel is cut to its low 8 bits before shifting, so an oversized value cannot spill into
// its neighbour; 256 becomes 0 rather than 255. For example (0xff, 0x12, 0x34, 0x56) gives
// 0xff123456.
constexpr D3DCOLOR D3DCOLOR_ARGB(DWORD a, DWORD r, DWORD g, DWORD b)
{
    return ((a & 0xffu) << 24) | ((r & 0xffu) << 16) | ((g & 0xffu) << 8) | (b & 0xffu);
}
constexpr D3DCOLOR D3DCOLOR_RGBA(DWORD r, DWORD g, DWORD b, DWORD a) { return D3DCOLOR_ARGB(a, r, g, b); }
constexpr D3DCOLOR D3DCOLOR_XRGB(DWORD r, DWORD g, DWORD b) { return D3DCOLOR_ARGB(0xff, r, g, b); }
// Channels in 0..1, truncated (not rounded) to 8 bits.
constexpr D3DCOLOR D3DCOLOR_COLORVALUE(float r, float g, float b, float a)
{
    // Nothing is clamped here, so the inputs must already lie in 0..1: 1.1 would become 280, which
    // the mask in D3DCOLOR_ARGB cuts to 24. Truncation turns 0.5 into 127, while D3DXCOLOR's own
    // conversion gives 128.
    return D3DCOLOR_RGBA(DWORD(r * 255.0f), DWORD(g * 255.0f), DWORD(b * 255.0f), DWORD(a * 255.0f));
}

// Stores r, g, b, a in that order, unlike the packed form, where alpha is on top. Arithmetic does
// not clamp, so sums above 1 and negative differences survive between steps; they are limited once
// the colour is converted to a DWORD.
struct D3DXCOLOR : public D3DCOLORVALUE {
    D3DXCOLOR() = default;
    // The shifts follow the member order r, g, b, a, so alpha, the highest byte, comes last. For
    // 0xff8000ff, red is 0x80, or 128/255, about 0.502; green is 0, and blue and alpha are full.
    D3DXCOLOR(DWORD argb)
        : D3DCOLORVALUE{Channel(argb >> 16), Channel(argb >> 8), Channel(argb), Channel(argb >> 24)} {}
    explicit D3DXCOLOR(const float* f) : D3DCOLORVALUE{f[0], f[1], f[2], f[3]} {}
    D3DXCOLOR(const D3DCOLORVALUE& c) : D3DCOLORVALUE(c) {}
    D3DXCOLOR(float fr, float fg, float fb, float fa) : D3DCOLORVALUE{fr, fg, fb, fa} {}

    // Channels outside 0..1 saturate; inside they round to the nearest step.
    operator DWORD() const { return D3DCOLOR_ARGB(Byte(a), Byte(r), Byte(g), Byte(b)); }
    operator float*() { return &r; }
    operator const float*() const { return &r; }

    D3DXCOLOR& operator+=(const D3DXCOLOR& c) { r += c.r; g += c.g; b += c.b; a += c.a; return *this; }
    D3DXCOLOR& operator-=(const D3DXCOLOR& c) { r -= c.r; g -= c.g; b -= c.b; a -= c.a; return *this; }
    D3DXCOLOR& operator*=(float f) { r *= f; g *= f; b *= f; a *= f; return *this; }
    D3DXCOLOR& operator/=(float f) { return *this *= 1.0f / f; }

    D3DXCOLOR operator+() const { return *this; }
    // Alpha is negated along with the colour channels, as it also takes part in the sums,
    // differences and scalings.
    D3DXCOLOR operator-() const { return {-r, -g, -b, -a}; }
    D3DXCOLOR operator+(const D3DXCOLOR& c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    D3DXCOLOR operator-(const D3DXCOLOR& c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
    D3DXCOLOR operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    D3DXCOLOR operator/(float f) const { return *this * (1.0f / f); }
    friend D3DXCOLOR operator*(float f, const D3DXCOLOR& c) { return c * f; }

    bool operator==(const D3DXCOLOR& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const D3DXCOLOR& c) const { return !(*this == c); }

private:
    // Masks after the caller's shift, so the higher channels still present in the shifted value do
    // not count.
    static float Channel(DWORD bits) { return float(bits & 0xffu) * (1.0f / 255.0f); }
    static DWORD Byte(float v)
    {
        // The limits are tested before the conversion because a float outside DWORD's range has no
        // defined result when cast. Between them, adding 0.5 makes the truncating cast round: 0.5
        // gives 127.5 + 0.5 = 128.
        if (v >= 1.0f)
            return 0xffu;
        return v <= 0.0f ? 0u : DWORD(v * 255.0f + 0.5f);
    }
};

// Files and vertex buffers hold these types byte for byte.
static_assert(sizeof(D3DXVECTOR2) == 8 && sizeof(D3DXVECTOR3) == 12 && sizeof(D3DXVECTOR4) == 16);
static_assert(sizeof(D3DXCOLOR) == 16);
// Standard layout is what lets the address of x serve as the address of the whole vector. A
// virtual function, or a data member added to the derived type, would break it.
static_assert(std::is_trivially_copyable_v<D3DXVECTOR3> && std::is_standard_layout_v<D3DXVECTOR3>);

// ---------------------------------------------------------------------------
// Vector functions: out pointer first, returning it. Out may alias an input.

inline float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }
// Saves the square root, which is enough for comparing distances as long as the limit is squared
// too.
inline float D3DXVec2LengthSq(const D3DXVECTOR2* v) { return v->x * v->x + v->y * v->y; }
inline float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return a->x * b->x + a->y * b->y; }

// A zero vector stays zero rather than becoming NaN.
inline D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v)
{
    // The length is taken before out is written, so both pointers may name the same vector. (3, 4)
    // has length 5 and becomes (0.6, 0.8). Components so small that their squares underflow to 0
    // also count as a zero vector.
    float length = D3DXVec2Length(v);
    *out = length > 0.0f ? *v / length : D3DXVECTOR2(0.0f, 0.0f);
    return out;
}

inline D3DXVECTOR2* D3DXVec2Lerp(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b, float s)
{
    *out = *a + (*b - *a) * s;
    return out;
}

namespace platform {
// Cubic Hermite basis weights for position 1, tangent 1, position 2, tangent 2.
struct HermiteWeights {
    float p1, t1, p2, t2;
};

// At s = 0 the weights are 1, 0, 0, 0 and at s = 1 they are 0, 0, 1, 0, so the curve passes
// through both positions. At 0.5 they are 0.5, 0.125, 0.5, -0.125. The position weights add up to
// 1, so moving both points moves the whole curve equally.
inline HermiteWeights HermiteBasis(float s)
{
    float s2 = s * s;
    float s3 = s2 * s;
    return {2.0f * s3 - 3.0f * s2 + 1.0f, s3 - 2.0f * s2 + s, -2.0f * s3 + 3.0f * s2, s3 - s2};
}
} // namespace platform

inline D3DXVECTOR2* D3DXVec2Hermite(D3DXVECTOR2* out, const D3DXVECTOR2* p1, const D3DXVECTOR2* t1,
                                    const D3DXVECTOR2* p2, const D3DXVECTOR2* t2, float s)
{
    platform::HermiteWeights h = platform::HermiteBasis(s);
    *out = *p1 * h.p1 + *t1 * h.t1 + *p2 * h.p2 + *t2 * h.t2;
    return out;
}

inline float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }
inline float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }
inline float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

// Argument order matters: swapping a and b negates the result. (1, 0, 0) with (0, 1, 0) gives (0,
// 0, 1). Parallel inputs give zero. The new vector is complete before it is assigned, so out may
// be a or b.
inline D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    return out;
}

// A zero vector stays zero rather than becoming NaN.
inline D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v)
{
    float length = D3DXVec3Length(v);
    *out = length > 0.0f ? *v / length : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return out;
}

inline D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = *a + *b;
    return out;
}

inline D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = *a - *b;
    return out;
}

inline D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s)
{
    *out = *v * s;
    return out;
}

// Works per component, so the result may equal neither input: (1, 5, 3) and (2, 4, 3) give (1, 4,
// 3). fmin ignores a NaN when the other value is a number.
inline D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = D3DXVECTOR3(std::fmin(a->x, b->x), std::fmin(a->y, b->y), std::fmin(a->z, b->z));
    return out;
}

inline D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = D3DXVECTOR3(std::fmax(a->x, b->x), std::fmax(a->y, b->y), std::fmax(a->z, b->z));
    return out;
}

inline D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s)
{
    *out = *a + (*b - *a) * s;
    return out;
}

inline D3DXVECTOR3* D3DXVec3Hermite(D3DXVECTOR3* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* t1,
                                    const D3DXVECTOR3* p2, const D3DXVECTOR3* t2, float s)
{
    // The weights depend on s alone, so one set serves x, y and z.
    platform::HermiteWeights h = platform::HermiteBasis(s);
    *out = *p1 * h.p1 + *t1 * h.t1 + *p2 * h.p2 + *t2 * h.t2;
    return out;
}

// w counts like the other components: with plane coefficients in a and a point with w = 1 in b,
// this is the plane equation's value at that point.
inline float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

inline D3DXCOLOR* D3DXColorLerp(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b, float s)
{
    *out = *a + (*b - *a) * s;
    return out;
}

// Multiplies channel by channel, alpha included: opaque white leaves the other colour unchanged,
// and a zero channel stays zero.
inline D3DXCOLOR* D3DXColorModulate(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b)
{
    *out = D3DXCOLOR(a->r * b->r, a->g * b->g, a->b * b->b, a->a * b->a);
    return out;
}
