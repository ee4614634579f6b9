// How one kind of particle voxel (a billboard puff) lives: its life span,
// how its opacity, radius, spin and rise rate move from their initial to
// their final values over that life, and the random and wind velocities it
// is given. Clouds, plumes, dust and smoke each copy one into every voxel
// they spawn; a plume keeps its description in its scene-file element.
//
// Each Initial/Final/Weight triple gives Initial + (Final - Initial) x
// u^Weight at the elapsed fraction u of the life: a weight of 1 is linear,
// below 1 the change comes early, above 1 late.
#pragma once

#include "app/xml/XmlDocument.h"
#include "platform/math/D3DXMath.h"

struct VoxelDesc {
    int Flags = 0; // bits the owning voxel class reads
    float LifeSpan = 60;
    float InitialOpacity = 0.8f;
    float FinalOpacity = 0;
    float OpacityWeight = 0.3f;
    float InitialRadius = 2;
    float FinalRadius = 20;
    float RadiusWeight = 1;
    float InitialSpinRate = 0.2f;
    float FinalSpinRate = 0;
    float SpinRateWeight = 0.5f;
    float InitialRiseRate = 1;
    float FinalRiseRate = 0;
    float RiseRateWeight = 0.3f;
    D3DXVECTOR3 RandomVelocity{0.2f, 0, 0};
    D3DXVECTOR3 WindVelocity{1, 0, 0};

    // Every attribute by name; a missing one reads as 0, a vector without
    // exactly three numbers as (0, 0, 0).
    void LoadFromXml(CXmlDocument* pDoc, XMLNODE element);
    // Appends a "VoxelDesc" element with all sixteen attributes to parent.
    void SaveToXml(CXmlDocument* pDoc, XMLNODE parent) const;
};
