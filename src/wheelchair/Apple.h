// The wheelchair game's apples: small meshes of three kinds (good, rotten,
// golden) that hang in apple trees until the chair grabs one; it then flies
// to the chair's hand in a quarter of a second and is gone, and the chair
// takes over with the pick's effects and its score. Apples keep a class
// list of their own and are never saved: trees hang new ones when a scene
// loads. Main thread only.
#pragma once

#include "scene/meshes/MeshObject.h"

class CApple : public CMeshObject {
public:
    static constexpr int kGood = 0;
    static constexpr int kRotten = 1;
    static constexpr int kGolden = 2;
    static constexpr int kKindCount = 3;
    static constexpr float kFlightSeconds = 0.25f;

    // The mesh-properties record of each kind.
    static const char* GetRecordName(int nKind);
    // A message box and null when the kind's record is missing.
    static CApple* Create(const D3DXVECTOR3* pPosition, int nKind);
    // The nearest apple to the point, the earlier in the list on a tie, with
    // its distance; null and FLT_MAX without apples. Flying ones count.
    static CApple* FindNearest(const D3DXVECTOR3* pPoint, float* pfDistance);
    static void DeleteAll();
    static CApple* GetFirst() { return s_pHead; }
    CApple* GetNextApple() const { return m_pNextApple; }
    static int GetCount();
    // Every apple whose flight has ended by now reaches the hand. The chair
    // asks in each of its steps, so an apple lands in the step it is due,
    // while the grab that won it still runs, however long the frame.
    static void LandDue();

    CApple(const D3DXMATRIX* pWorld, CMeshProperties* pProperties, int nKind);
    ~CApple() override;

    // Starts (or restarts, from where it is) the flight to the hand. The
    // ray pick of every scene object stays reachable beside it.
    void Pick();
    using CMeshObject::Pick;
    int GetKind() const { return m_nKind; }
    float GetPickTime() const { return m_fPickTime; }

    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_APPLE; }
    void SaveToFile(CXmlDocument*, XMLNODE) override {}

private:
    // True when the flight had ended and the apple is gone.
    bool LandIfDue(float now);

    CApple* m_pPrevApple = nullptr;
    CApple* m_pNextApple = nullptr;
    int m_nKind;
    D3DXVECTOR3 m_vFlightStart{0, 0, 0};
    float m_fPickTime = 0;

    static CApple* s_pHead;
    static CApple* s_pTail;
};
