// One side's hand-edited wall with its openings, in the wall's own plane
// (x across, y downward so that Ymin is the top, both centred on the wall).
#pragma once

#include "buildings/BldgOpening.h"

struct BldgWall {
    BldgWall() = default;
    BldgWall(const BldgWall& other);
    BldgWall& operator=(const BldgWall& other);
    ~BldgWall();

    // The first seven fields match BldgOpening's in type and order.
    int Flags = 0;
    float Xmin = -1.0f;
    float Xmax = 1.0f;
    float Ymin = -1.0f;
    float Ymax = 1.0f;
    int Texture = 0; // WallTextures
    int Color = 0;
    float Thickness = 0.01f; // depth of the reveals
    int XRepeat = 1;
    int YRepeat = 1;
    int nOpenings = 0;
    BldgOpening* pOpenings = nullptr; // owned; null when nOpenings is 0

    // A building's mesh holds kMaxVertices (16000); an opening takes twenty
    // on each face (its panel and four reveals), and the four walls have two
    // faces each: more openings than this could not be drawn, and the band
    // sweep costs about the cube of their number.
    static constexpr int kMaxOpenings = 100;

    // Replaces the openings with copies of the given ones.
    void SetOpenings(const BldgOpening* pSource, int nCount);
    // Fits the wall to width x height about its centre, scaling the openings
    // and the reveal depth with it. A side that already has the size keeps
    // its openings as they are.
    void Resize(float fWidth, float fHeight);
    void Save(CXmlDocument* pDoc, XMLNODE parent) const;
    // Missing attributes read as 0; every child node is one opening, the
    // first kMaxOpenings of them.
    void Load(CXmlDocument* pDoc, XMLNODE element);
};
