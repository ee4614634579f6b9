// One opening of a hand-edited wall: a window, a door or an empty hole.
#pragma once

#include "app/xml/XmlDocument.h"

struct BldgOpening {
    // Low four bits of Flags: the kind. A wall has 0 there, which is how the
    // wall editor tells the two apart through their common first fields.
    static constexpr int kKindMask = 0xF;
    static constexpr int kWindow = 1;
    static constexpr int kDoor = 2;
    static constexpr int kEmpty = 3;
    // Beyond any building's size, in either direction, a wall's or an
    // opening's edge read from a file is damage: the wall cutter steps
    // across what lies between.
    static constexpr FileNumberRange kReadEdge{-10000.0f, 10000.0f};

    int Flags = 0;
    float Xmin = -1.0f;
    float Xmax = 1.0f;
    float Ymin = -1.0f;
    float Ymax = 1.0f;
    int Texture = 0; // WindowTextures for a window, DoorTextures otherwise
    int Color = 0;

    int GetKind() const { return Flags & kKindMask; }
    void Save(CXmlDocument* pDoc, XMLNODE parent) const;
    // Missing attributes read as 0; edges are held to kReadEdge.
    void Load(CXmlDocument* pDoc, XMLNODE element);
};
