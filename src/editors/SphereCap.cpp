/*
 * Fits a sphere to the footprint once, in the constructor, and then reads height changes off its
 * lower half.
 */
#include "editors/SphereCap.h"

#include <algorithm>
#include <cmath>

CSphereCap::CSphereCap(float fRadius, float fHeight, float fBase) : m_fRadius(fRadius), m_fHeight(fHeight), m_fBase(fBase)
{
    if (IsFlat())
        return;
    const float depth = std::fabs(fHeight);
    // Radius 4 and height 2 give (4 + 16) / 4 = 5, with the centre at fBase + 3.
    m_fRho = (fHeight * fHeight + fRadius * fRadius) / (2 * depth);
    m_fCentreZ = fBase + m_fRho - depth;
}

float CSphereCap::Delta(float fDistanceSquared) const
{
    if (IsFlat())
        return 0;
    // Past the sphere's own radius there is no surface: the rim's height.
    const float under = std::sqrt(std::max(0.0f, m_fRho * m_fRho - fDistanceSquared));
    const float surface = m_fCentreZ - under;
    return m_fHeight > 0 ? m_fBase - surface : surface - m_fBase;
}
