// One animation of an animated-mesh record: the name of an animation set in
// the record's X file with the speed factor the classes that play it read.
// An entry lives in its record's list from its construction to its
// destruction; its owner writes it into the record's ".amp" file.
#pragma once

#include "app/xml/XmlDocument.h"

class CAnimatedMeshProperties;

class CAnimationProperties {
public:
    // Bit 0 of Flags: the record's mesh has a set of this name.
    static constexpr int kInMesh = 1;

    explicit CAnimationProperties(CAnimatedMeshProperties* pOwner);
    // A set of the mesh: the name copied, the set index kept, Flags bit 0 set.
    CAnimationProperties(CAnimatedMeshProperties* pOwner, const char* pszName, int nSetIndex);
    // An "Animation" element of a ".amp" file.
    CAnimationProperties(CAnimatedMeshProperties* pOwner, CXmlDocument* pDoc, XMLNODE element);
    ~CAnimationProperties();
    CAnimationProperties(const CAnimationProperties&) = delete;
    CAnimationProperties& operator=(const CAnimationProperties&) = delete;

    // Appends one "Animation" element under parent.
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) const;

    CAnimatedMeshProperties* GetOwner() const { return m_pOwner; }
    CAnimationProperties* GetNext() const { return m_pNext; }
    const char* GetName() const { return m_pszName; }

    char* m_pszName = nullptr; // may be null
    float m_fSpeedFactor = 1.0f;
    int m_nSetIndex = 0;
    int m_nFlags = 0;

private:
    friend class CAnimatedMeshProperties;
    void Link();

    CAnimatedMeshProperties* m_pOwner;
    CAnimationProperties* m_pPrev = nullptr;
    CAnimationProperties* m_pNext = nullptr;
};
