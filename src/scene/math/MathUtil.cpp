#include "scene/math/MathUtil.h"

#include "platform/math/NumberText.h"
#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float PI = 3.1415927f;
// A curve segment shorter than this is treated as this long, so that its
// direction can still be divided out.
constexpr float MIN_SEGMENT_LENGTH = 0.01f;
constexpr float SNAP_LIMIT = 0.99f;

// (p, q) -> (p cos - q sin, p sin + q cos).
void TurnPair(float& p, float& q, float c, float s)
{
    float turnedP = p * c - q * s;
    float turnedQ = p * s + q * c;
    p = turnedP;
    q = turnedQ;
}

// Turns columns a and b of every axis row: a rotation about a world axis.
void TurnColumns(D3DXMATRIX* m, int a, int b, float angle)
{
    if (angle == 0.0f)
        return;
    float c = std::cos(angle), s = std::sin(angle);
    for (int row = 0; row < 3; ++row)
        TurnPair(m->m[row][a], m->m[row][b], c, s);
}

// Turns axis rows a and b into each other: a rotation about the third axis.
void TurnRows(D3DXMATRIX* m, int a, int b, float angle)
{
    if (angle == 0.0f)
        return;
    float c = std::cos(angle), s = std::sin(angle);
    for (int col = 0; col < 3; ++col)
        TurnPair(m->m[a][col], m->m[b][col], c, s);
}

D3DXVECTOR3 AxisRow(const D3DXMATRIX* m, int row) { return D3DXVECTOR3(m->m[row][0], m->m[row][1], m->m[row][2]); }

void SetAxisRow(D3DXMATRIX* m, int row, const D3DXVECTOR3& v)
{
    m->m[row][0] = v.x;
    m->m[row][1] = v.y;
    m->m[row][2] = v.z;
}

float Snap(float v)
{
    if (v > SNAP_LIMIT)
        return 1.0f;
    return v < -SNAP_LIMIT ? -1.0f : 0.0f;
}

// Direction d with d.z neither 0 nor +-1: x level and to the right of d.
D3DXVECTOR3 LevelXAxis(const D3DXVECTOR3& d)
{
    D3DXVECTOR3 flat(d.x, d.y, 0.0f), x;
    D3DXVec3Cross(&x, &flat, &d);
    D3DXVec3Normalize(&x, &x);
    return d.z > 0.0f ? -x : x;
}

// The axis rows of BuildLookMatrix for a unit direction d.
void SetLookAxes(D3DXMATRIX* out, const D3DXVECTOR3& d)
{
    D3DXVECTOR3 x, y, z = d;
    if (std::fabs(d.z) == 1.0f) {
        x = D3DXVECTOR3(1, 0, 0);
        y = D3DXVECTOR3(0, d.z, 0);
        z = D3DXVECTOR3(0, 0, d.z);
    } else if (d.z == 0.0f) {
        x = D3DXVECTOR3(-d.y, d.x, 0);
        y = D3DXVECTOR3(0, 0, 1);
    } else {
        x = LevelXAxis(d);
        D3DXVec3Cross(&y, &d, &x);
    }
    SetAxisRow(out, 0, x);
    SetAxisRow(out, 1, y);
    SetAxisRow(out, 2, z);
}

// A Hermite arc from p0 to p1 whose unit tangents t0 and t1 are scaled with
// the chord, so the arc keeps its shape whatever the distance.
D3DXVECTOR2 HermiteSegment(const D3DXVECTOR2& p0, const D3DXVECTOR2& p1, const D3DXVECTOR2& t0,
                           const D3DXVECTOR2& t1, float u)
{
    D3DXVECTOR2 chord = p1 - p0;
    float length = std::max(D3DXVec2Length(&chord), MIN_SEGMENT_LENGTH);
    chord /= length;
    D3DXVECTOR2 origin(0.0f, 0.0f), h;
    D3DXVec2Hermite(&h, &origin, &t0, &chord, &t1, u);
    return p0 + h * length;
}

// The least-squares line through (time, value) at time t, worked relative
// to the first sample to keep large times and positions precise.
float FitAt(float t, const POSITIONSAMPLE* samples, int count, float POSITIONSAMPLE::*value)
{
    float t0 = samples[0].time, v0 = samples[0].*value;
    float meanT = 0, meanV = 0, sumTT = 0, sumTV = 0;
    for (int k = 0; k < count; ++k) {
        float dt = samples[k].time - t0, dv = samples[k].*value - v0;
        meanT += dt;
        meanV += dv;
        sumTT += dt * dt;
        sumTV += dt * dv;
    }
    float n = float(count);
    meanT /= n;
    meanV /= n;
    float denominator = sumTT - n * meanT * meanT;
    if (denominator == 0.0f)
        return v0 + meanV;
    float slope = (sumTV - n * meanT * meanV) / denominator;
    float intercept = (meanV * sumTT - meanT * sumTV) / denominator;
    return v0 + intercept + slope * (t - t0);
}

// Into [0, 2 pi) by whole turns.
float WrapAngle(float a)
{
    a = std::fmod(a, TWO_PI);
    if (a < 0.0f)
        a += TWO_PI;
    return a >= TWO_PI ? a - TWO_PI : a;
}

float UnitDraw() { return float(platform::Rand()) / float(platform::kRandMax); }

} // namespace

float WindowEndAngle(float fStart, float fEnd)
{
    // Up to here a turn still moves a float, and the loop stays short.
    constexpr float kFarthestBearing = 1e5f;
    if (!(std::fabs(fStart) <= kFarthestBearing && std::fabs(fEnd) <= kFarthestBearing))
        return fEnd;
    // Turn by turn, as the window has always been laid out, so that ordinary
    // bearings land on the very same float.
    while (fEnd < fStart)
        fEnd += TWO_PI;
    return fEnd;
}

void MatrixRotateWorldAxes(D3DXMATRIX* m, float ax, float ay, float az)
{
    TurnColumns(m, 1, 2, ax);
    TurnColumns(m, 2, 0, ay);
    TurnColumns(m, 0, 1, az);
}

void MatrixRotateLocalAxes(D3DXMATRIX* m, float angleZ, float angleX, float angleY)
{
    TurnRows(m, 2, 1, angleX);
    TurnRows(m, 2, 0, angleY);
    TurnRows(m, 1, 0, angleZ);
}

void MatrixLevelFromMatrix(D3DXMATRIX* out, const D3DXMATRIX* in)
{
    float heading = std::atan2(in->_12, in->_11);
    D3DXMatrixTranslation(out, in->_41, in->_42, in->_43);
    MatrixRotateLocalAxes(out, heading, 0.0f, 0.0f);
}

D3DXMATRIX* MatrixSnapAxes(D3DXMATRIX* m)
{
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m->m[row][col] = Snap(m->m[row][col]);
    return m;
}

D3DXMATRIX* MatrixNormalizeAxes(D3DXMATRIX* out, const D3DXMATRIX* in, float scale)
{
    D3DXMATRIX result = *in;
    for (int row = 0; row < 3; ++row) {
        D3DXVECTOR3 axis = AxisRow(in, row);
        D3DXVec3Normalize(&axis, &axis);
        SetAxisRow(&result, row, axis * scale);
    }
    *out = result;
    return out;
}

D3DXMATRIX* BuildLookMatrix(D3DXMATRIX* out, const D3DXVECTOR3* position, const D3DXVECTOR3* target)
{
    D3DXVECTOR3 from = *position, to = *target;
    D3DXMatrixTranslation(out, from.x, from.y, from.z);
    if (to == from)
        return out;
    D3DXVECTOR3 d = to - from;
    D3DXVec3Normalize(&d, &d);
    SetLookAxes(out, d);
    return out;
}

void MatrixToString(const D3DXMATRIX* m, char* buf)
{
    std::string text;
    for (int i = 0; i < 16; ++i) {
        if (i > 0)
            text += ',';
        text += platform::FormatG(m->m[i / 4][i % 4]);
    }
    std::memcpy(buf, text.c_str(), text.size() + 1);
}

int MatrixFromString(const char* text, D3DXMATRIX* m)
{
    const char* p = text;
    for (int i = 0; i < 16; ++i) {
        if (i > 0 && *p++ != ',')
            return i;
        int used = platform::ScanFloat(p, &m->m[i / 4][i % 4]);
        if (used == 0)
            return i;
        p += used;
    }
    return 16;
}

void HermiteCurvePoint(float t, int count, const D3DXVECTOR2* points, float* outX, float* outY)
{
    // A NaN reads the curve's start: as an index it would point anywhere.
    t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
    float segments = float(count - 1);
    int i = int(segments * t);
    D3DXVECTOR2 result = points[count - 1];
    if (i < count - 1) {
        float u = (t - float(i) / segments) * segments;
        D3DXVECTOR2 t0 = Normalized(points[i + 1] - points[i == 0 ? 0 : i - 1]);
        D3DXVECTOR2 t1 = Normalized(points[i + 1 == count - 1 ? i + 1 : i + 2] - points[i]);
        result = HermiteSegment(points[i], points[i + 1], t0, t1, u);
    }
    *outX = result.x;
    *outY = result.y;
}

float HermiteCurveValue(float x, int count, const D3DXVECTOR2* points)
{
    float span = points[count - 1].x - points[0].x;
    // A curve with no width in x has no position along it to find; answer
    // its start rather than NaN.
    if (span == 0.0f)
        return points[0].y;
    float curveX, curveY;
    HermiteCurvePoint((x - points[0].x) / span, count, points, &curveX, &curveY);
    return curveY;
}

void HermiteBetweenMatrices2D(D3DXVECTOR2* out, const D3DXMATRIX* from, const D3DXMATRIX* to, float t)
{
    D3DXVECTOR2 p0(from->_41, from->_42), p1(to->_41, to->_42);
    D3DXVECTOR2 t0 = Normalized(D3DXVECTOR2(from->_11, from->_12));
    D3DXVECTOR2 t1 = Normalized(D3DXVECTOR2(to->_11, to->_12));
    *out = HermiteSegment(p0, p1, t0, t1, t);
}

void HermiteBetweenMatrices3D(D3DXVECTOR3* out, const D3DXMATRIX* from, const D3DXMATRIX* to, float t)
{
    D3DXVECTOR3 p0 = AxisRow(from, 3), p1 = AxisRow(to, 3);
    D3DXVECTOR3 t0 = AxisRow(from, 0), t1 = AxisRow(to, 0);
    D3DXVECTOR3 chord = p1 - p0;
    float length = std::max(D3DXVec3Length(&chord), MIN_SEGMENT_LENGTH);
    chord /= length;
    D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f), h;
    D3DXVec3Hermite(&h, &origin, &t0, &chord, &t1, t);
    *out = p0 + h * length;
}

D3DXVECTOR3* PredictByLinearFit(D3DXVECTOR3* out, float t, const POSITIONSAMPLE* samples, int count)
{
    if (count < 2) {
        *out = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        return out;
    }
    *out = D3DXVECTOR3(FitAt(t, samples, count, &POSITIONSAMPLE::x), FitAt(t, samples, count, &POSITIONSAMPLE::y),
                       FitAt(t, samples, count, &POSITIONSAMPLE::z));
    return out;
}

float InterpolateAngle(float a, float b, float f)
{
    a = WrapAngle(a);
    b = WrapAngle(b);
    if (b > a + PI)
        b -= TWO_PI;
    else if (b < a - PI)
        b += TWO_PI;
    f = std::clamp(f, 0.0f, 1.0f);
    return f * a + (1.0f - f) * b;
}

float RandomRange(float a, float b) { return a + (float(platform::Rand()) / 32768.0f) * (b - a); }

float RandomVary(float value, float spread) { return value * (1.0f + (RandomRange(0.0f, 1.0f) - 0.5f) * spread); }

D3DXVECTOR3* RandomInEllipse(D3DXVECTOR3* out, float xMin, float xMax, float yMin, float yMax, float zMin,
                             float zMax, float scale)
{
    // One draw per statement: the order of draws is part of the result.
    float theta = RandomRange(0.0f, 2.0f) * PI;
    float h = UnitDraw();
    if (scale == 0.0f)
        scale = UnitDraw();
    float sign = (platform::Rand() & 1) ? -1.0f : 1.0f;
    float w = UnitDraw() * sign;
    float rootH = std::sqrt(h), rootRest = std::sqrt(1.0f - h);
    *out = D3DXVECTOR3(std::sin(theta) * rootH * scale * (xMax - xMin) / 2 + (xMin + xMax) / 2,
                       std::cos(theta) * rootH * scale * (yMax - yMin) / 2 + (yMin + yMax) / 2,
                       rootRest * w * scale * (zMax - zMin) / 2 + (zMin + zMax) / 2);
    return out;
}

char* StrDup(const char* text)
{
    if (!text)
        return nullptr;
    size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

D3DXVECTOR2* Vec2Scale(D3DXVECTOR2* out, const D3DXVECTOR2* v, float s)
{
    *out = *v * s;
    return out;
}

void Vec2DivideByScalar(D3DXVECTOR2* v, float s) { *v *= 1.0f / s; }
