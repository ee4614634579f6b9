// The description from which one building is generated: footprint, storeys,
// the atlas entry of every surface, the door and window bays of each side,
// the optional features, the faces' photo-op and threat marks, and four
// hand-edited walls. Lengths are grid units in the building's own frame
// (origin at the footprint's centre on the ground, z up); angles radians.
// Per-side values come in the order +X, -X, +Y, -Y.
#pragma once

#include "buildings/BldgWall.h"

struct BldgDesc {
    // Flags bits.
    static constexpr int kAwningPosX = 0x1;
    static constexpr int kAwningNegX = 0x2;
    static constexpr int kAwningPosY = 0x4;
    static constexpr int kAwningNegY = 0x8;
    static constexpr int kRound = 0x10;
    static constexpr int kCornice = 0x20;
    static constexpr int kDome = 0x40;
    static constexpr int kParapet = 0x80;
    static constexpr int kBalconyPosX = 0x100;
    static constexpr int kBalconyNegX = 0x200;
    static constexpr int kBalconyPosY = 0x400;
    static constexpr int kBalconyNegY = 0x800;
    static constexpr int kArcadePosX = 0x1000;
    static constexpr int kArcadeNegX = 0x2000;
    static constexpr int kArcadePosY = 0x4000;
    static constexpr int kArcadeNegY = 0x8000;
    static constexpr int kAnyArcade = 0xF000;
    static constexpr int kEditWalls = 0x10000;
    static constexpr int kPhotoOpPosX = 0x20000;
    static constexpr int kPhotoOpNegX = 0x40000;
    static constexpr int kPhotoOpPosY = 0x80000;
    static constexpr int kPhotoOpNegY = 0x100000;
    static constexpr int kPhotoOpRoof = 0x200000;
    static constexpr int kKnownThreat = 0x400000;
    static constexpr int kPotentialThreat = 0x800000;

    // The most cornice tiles the Structure page gives a side, and so the
    // largest count of a side a file may hold.
    static constexpr int kMaxCorniceRepeat = 400;

    // Wall order of the Walls array.
    enum Side { kPosX = 0, kNegX = 1, kPosY = 2, kNegY = 3 };

    float Xdim = 1.0f;
    float Ydim = 1.0f;
    float Zdim = 1.0f;       // derived: walls plus a cornice that adds height
    float WallHeight = 1.0f; // derived
    int Flags = 0;
    int Stories = 2;
    int WallTex = 0;
    int WallColor = 0;
    int RoofTex = 0;
    int RoofColor = 0;
    int DoorTex = 0;
    int DoorColor = 0;
    int XdoorRepeat = 1; // bays along the +Y and -Y sides
    int YdoorRepeat = 1; // bays along the +X and -X sides
    float GrndFloorHeight = 1.0f;
    float GrndFloorThickness = 0.2f; // arcade depth / GrndFloorHeight
    int WindowTex = 0;
    int WindowColor = 0;
    int XwindowRepeat = 1;
    int YwindowRepeat = 1;
    float UpperFloorHeight = 1.0f;
    float WindowWidthFactor = 1.0f;
    float WindowHeightFactor = 1.0f;
    float WindowVertOffset = 1.0f;
    int CorniceTex = 0;
    int CorniceColor = 0;
    int XcorniceRepeat = 1;
    int YcorniceRepeat = 1;
    float CorniceHeight = 0.2f;
    int DomeTex = 0; // a ColorTextures entry
    float DomeDiameterFactor = 0.7f;
    float DomeHeightFactor = 1.0f;
    int DomeStyle = 0; // 0 sphere, 1 onion, 2 pointed
    int AwningTex = 0;
    float AwningAngle = 0.5f;
    float AwningWidth = 0.5f;
    int BalconyFloorTex = 0;
    int BalconyColor = 0;
    float BalconyWidth = 0.5f;
    int DoorMaskPosX = 1;
    int DoorMaskNegX = 1;
    int DoorMaskPosY = 1;
    int DoorMaskNegY = 1;
    int WindowMaskPosX = 1;
    int WindowMaskNegX = 1;
    int WindowMaskPosY = 1;
    int WindowMaskNegY = 1;
    BldgWall Walls[4];

    // Recomputes WallHeight and Zdim from the storeys, the floor heights and
    // the cornice; a parapet on a rectangular building does not raise Zdim.
    void ComputeHeights();
    // Appends the element "BldgDesc" with its four "Wall" children.
    void Save(CXmlDocument* pDoc, XMLNODE parent) const;
    // Missing attributes read as 0, not as the defaults; the walls come from
    // the first four child nodes whatever their names (a missing one stays
    // a default wall).
    void Load(CXmlDocument* pDoc, XMLNODE element);
};
