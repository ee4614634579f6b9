// The disc the Profile shapes and the clone tools use over a footprint
// rectangle: centred half its height from its top-left corner, of radius half
// its height, with each sample's distance from the rectangle's centre
// normalised to the rectangle's size.
#pragma once

#include "platform/win/Windows.h"

#include <cmath>

class CFootprintDisc {
public:
    explicit CFootprintDisc(const RECT& rect) : m_rect(rect), m_fHalf(float(rect.bottom - rect.top) / 2) {}

    bool Contains(int x, int y) const
    {
        const float dx = float(x - m_rect.left) - m_fHalf, dy = float(y - m_rect.top) - m_fHalf;
        return std::sqrt(dx * dx + dy * dy) < m_fHalf;
    }
    // Below 0.5 inside the disc of a square.
    float NormalisedRadius(int x, int y) const
    {
        const float u = std::fabs(float(x - m_rect.left)) / std::fabs(float(m_rect.right - m_rect.left));
        const float v = std::fabs(float(y - m_rect.top)) / std::fabs(float(m_rect.bottom - m_rect.top));
        return std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
    }

private:
    RECT m_rect;
    float m_fHalf;
};
