// Animated-mesh records: one named, skinned and animated figure each, the
// file "AnimatedMeshes\<Name>.amp". A record names the X file and the
// skinning effect of the figure (both in "AnimatedMeshes"), the class of
// scene object made from it, how the mesh is oriented, scaled, brightened
// and lifted, its bounding box, and one entry per animation set of the mesh
// with a speed factor. All records are read at start, live in one list for
// the whole run and are written back, each whole or not at all, when they
// are deleted at exit. Main thread only.
#pragma once

#include "app/xml/XmlDocument.h"
#include "app/xml/XmlFileSnapshot.h"
#include "platform/math/D3DXMath.h"
#include "scene/animated/AnimationProperties.h"
#include "scene/objects/Properties.h"

#include <string>

class CAnimatedMesh;
class ID3DXAnimationController;

class CAnimatedMeshProperties : public CProperties {
public:
    static constexpr int kDefaultClass = 1;

    // A record with the defaults and no name, read from no file.
    CAnimatedMeshProperties();
    // The record of "AnimatedMeshes\<name>.amp"; the defaults, and a log
    // line, when the file cannot be read.
    explicit CAnimatedMeshProperties(const char* pszName);
    // Writes the record's file.
    ~CAnimatedMeshProperties() override;
    int GetPropertiesType() override { return kAnimatedMeshProperties; }

    static void LoadAll();
    // The first record of that name without regard to case; with bCreate, one
    // read from the file of that name when there is none.
    static CAnimatedMeshProperties* GetByName(const char* pszName, int bCreate);
    // The record of that name, or one read from its file when the file is
    // there; null otherwise (no record of defaults is made up, to be
    // written out at exit).
    static CAnimatedMeshProperties* FindOrRead(const char* pszName);
    static void DeleteAll();
    static CAnimatedMeshProperties* GetFirst() { return s_pFirst; }
    CAnimatedMeshProperties* GetNext() const { return m_pNext; }
    static int GetCount() { return s_nCount; }

    const char* GetName() const { return m_pszName; }
    // Whether its file was there but not read as a record (its reading said
    // why).
    bool IsFileUnread() const { return m_bUnreadable; }
    int GetClass() const { return m_nClass; }
    float GetBrightness() const { return m_fBrightness; }
    // The stored box; both corners zero first get the box of a figure of
    // radius fRadius (unscaled) standing on its origin, which is stored.
    void GetBoundingBox(D3DXVECTOR3* pMin, D3DXVECTOR3* pMax, float fRadius);
    CAnimationProperties* FindAnimation(const char* pszName) const;
    CAnimationProperties* GetFirstAnimation() const { return m_pFirstAnimation; }
    int GetAnimationCount() const { return m_nAnimationCount; }
    // Makes the entries the controller's sets: entries keep their place,
    // speed factor and flags, sets without one are appended, entries
    // without a set go.
    void RemapAnimations(ID3DXAnimationController* pController);

    CAnimatedMesh* GetAnimatedMesh() const { return m_pAnimatedMesh; }
    void SetAnimatedMesh(CAnimatedMesh* pMesh) { m_pAnimatedMesh = pMesh; }
    // "AnimatedMeshes\<Name>.amp".
    std::string FilePath() const;
    // false, with a log line, when the file could not be written.
    bool WriteFile() const;

    // The fields the editor writes in place; texts are new[] copies or null.
    char* m_pszName = nullptr;
    char* m_pszMeshName = nullptr;
    char* m_pszEffectName = nullptr;
    int m_nClass = kDefaultClass;
    D3DXMATRIX m_matTransform;
    float m_fScalingFactor = 1.0f;
    float m_fBrightness = 0.0f;
    float m_fOriginFactor = 0.0f;
    D3DXVECTOR3 m_vBoundingBoxMin{0, 0, 0};
    D3DXVECTOR3 m_vBoundingBoxMax{0, 0, 0};

private:
    friend class CAnimationProperties;
    void CommonConstructionLogic();
    void ReadFile();
    void ReadDocument(CXmlDocument* pDoc, XMLNODE root);
    void BuildDocument(CXmlDocument* pDoc) const;

    CAnimatedMeshProperties* m_pPrev = nullptr;
    CAnimatedMeshProperties* m_pNext = nullptr;
    int m_nAnimationCount = 0;
    CAnimationProperties* m_pFirstAnimation = nullptr;
    CAnimationProperties* m_pLastAnimation = nullptr;
    CAnimatedMesh* m_pAnimatedMesh = nullptr;
    // The file was there but could not be read, or is no record of ours
    // (another root element): it is never written over.
    bool m_bUnreadable = false;
    // The file as read or last written; written at exit only when changed.
    mutable CXmlFileSnapshot m_Saved;

    static CAnimatedMeshProperties* s_pFirst;
    static CAnimatedMeshProperties* s_pLast;
    static int s_nCount;
};
