// The lower surface of a sphere that rises |H| above a footprint's centre
// and meets the ground at the footprint's radius: the Sphere shapes of the
// terrain editor's tools raise a dome (H > 0) or dig a bowl (H < 0) of it.
#pragma once

class CSphereCap {
public:
    // fRadius, fHeight (H) and fBase (the ground at the centre) in grid units.
    CSphereCap(float fRadius, float fHeight, float fBase);

    // A Height of 0 has no sphere: the shape changes nothing then.
    bool IsFlat() const { return m_fHeight == 0; }
    // The sphere's radius and the height of its centre.
    float GetRadius() const { return m_fRho; }
    float GetCentreHeight() const { return m_fCentreZ; }
    float GetFootprintRadius() const { return m_fRadius; }
    // What to add to the base at that squared distance from the centre: H at
    // the centre, 0 at the footprint's radius.
    float Delta(float fDistanceSquared) const;

private:
    float m_fRadius;
    float m_fHeight;
    float m_fBase;
    float m_fRho = 0;
    float m_fCentreZ = 0;
};
