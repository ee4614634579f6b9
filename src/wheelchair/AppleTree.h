// Apple trees of the wheelchair game: a placed mesh of one of three sizes
// that hangs two to four random apples on distinct attachment frames
// ("Dummy00" to "Dummy22") of its mesh when it is made. A mesh lacking any
// of those frames makes no tree: it is said in a box, and the program and
// the rest of the scene go on. A tree does not own its apples: deleting a
// tree leaves them; deleting all trees deletes every apple first. Saved as
// the scene element "AppleTree". Main thread only.
#pragma once

#include "app/xml/XmlDocument.h"
#include "scene/meshes/MeshObject.h"

#include <string>

class CAppleTree : public CMeshObject {
public:
    static constexpr int kFrameCount = 23;
    static constexpr int kSizeCount = 3;

    // The record of size 0 (large), 1 (medium) or 2 (small).
    static const char* GetRecordName(int nSize);
    // A tree of random size and heading; a message box and null when the
    // size's record is missing or its mesh lacks a frame.
    static CAppleTree* Create(const D3DXVECTOR3* pPosition);
    // The scene reader: a record that does not exist, or whose mesh lacks a
    // frame, is reported and the element skipped.
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);
    static void DeleteAll();
    static CAppleTree* GetFirst() { return s_pHead; }
    CAppleTree* GetNextTree() const { return m_pNextTree; }

    CAppleTree(const D3DXMATRIX* pWorld, CMeshProperties* pProperties);
    ~CAppleTree() override;

    bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) override;
    OBJECTTYPE GetType() override { return OBJTYPE_APPLETREE; }
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;

private:
    // The first attachment frame the mesh lacks; empty when it has them all.
    std::string FindMissingFrame();
    void HangApples();
    static std::string WithoutFrameText(const CAppleTree* pTree);

    std::string m_strMissingFrame;

    CAppleTree* m_pPrevTree = nullptr;
    CAppleTree* m_pNextTree = nullptr;

    static CAppleTree* s_pHead;
    static CAppleTree* s_pTail;
};
