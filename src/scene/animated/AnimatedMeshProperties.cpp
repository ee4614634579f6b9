// The list of animated-mesh records, lookups, the default box and the
// re-mapping of entries to a loaded mesh's animation sets.
#include "scene/animated/AnimatedMeshProperties.h"

#include "platform/d3dx/D3DXAnimationController.h"
#include "platform/fs/FolderFiles.h"
#include "platform/fs/Path.h"
#include "scene/math/MathUtil.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>
#include <vector>

// Records form one doubly linked list in construction order. The constructor appends and the
// destructor unlinks, and DeleteAll calls delete on whatever is in the list, so a record has to
// come from new.
CAnimatedMeshProperties* CAnimatedMeshProperties::s_pFirst = nullptr;
CAnimatedMeshProperties* CAnimatedMeshProperties::s_pLast = nullptr;
int CAnimatedMeshProperties::s_nCount = 0;

CAnimatedMeshProperties::CAnimatedMeshProperties()
{
    CommonConstructionLogic();
}

CAnimatedMeshProperties::CAnimatedMeshProperties(const char* pszName)
{
    CommonConstructionLogic();
    // The name must be in place before ReadFile, which builds the path from it. A null name is
    // stored as an empty text.
    m_pszName = StrDup(pszName ? pszName : "");
    ReadFile();
}

void CAnimatedMeshProperties::CommonConstructionLogic()
{
    m_pPrev = s_pLast;
    (s_pLast ? s_pLast->m_pNext : s_pFirst) = this;
    s_pLast = this;
    ++s_nCount;
    // The matrix has no initialiser in the class, so without this a new record would hold
    // arbitrary numbers.
    D3DXMatrixIdentity(&m_matTransform);
}

CAnimatedMeshProperties::~CAnimatedMeshProperties()
{
    // Must come first: the document is built from the name, the texts and the animation entries
    // that are freed below.
    WriteFile();
    (m_pPrev ? m_pPrev->m_pNext : s_pFirst) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : s_pLast) = m_pPrev;
    --s_nCount;
    // Each entry's destructor moves m_pFirstAnimation on to the next one, which is what ends the
    // loop.
    while (m_pFirstAnimation)
        delete m_pFirstAnimation;
    delete[] m_pszName;
    delete[] m_pszMeshName;
    delete[] m_pszEffectName;
}

void CAnimatedMeshProperties::LoadAll()
{
    // In name order, so that lookups by name find the same record every run.
    // Listed whatever it is: a folder or a pipe under the name is refused by
    // the reader, which says so, rather than passed over.
    for (const std::string& file :
         platform::fs::ListFolderFiles("AnimatedMeshes", ".amp", platform::fs::FolderEntries::Any))
        new CAnimatedMeshProperties(platform::fs::WithoutExtension(file).c_str());
}

CAnimatedMeshProperties* CAnimatedMeshProperties::GetByName(const char* pszName, int bCreate)
{
    if (!pszName)
        return nullptr;
    // The first match in list order wins. Records without a name are passed over.
    for (CAnimatedMeshProperties* p = s_pFirst; p; p = p->m_pNext)
        if (p->m_pszName && strcasecmp(p->m_pszName, pszName) == 0)
            return p;
    return bCreate ? new CAnimatedMeshProperties(pszName) : nullptr;
}

void CAnimatedMeshProperties::DeleteAll()
{
    while (s_pFirst)
        delete s_pFirst;
}

void CAnimatedMeshProperties::GetBoundingBox(D3DXVECTOR3* pMin, D3DXVECTOR3* pMax, float fRadius)
{
    const D3DXVECTOR3 zero(0, 0, 0);
    // Two zero corners mean "not set yet". With fRadius 3 and a scale of 2, r is 6 and the box
    // runs from (-2, -3, 0) to (2, 3, 9.6). Once stored, it no longer follows a change of radius
    // or scale here.
    if (m_vBoundingBoxMin == zero && m_vBoundingBoxMax == zero) {
        const float r = fRadius * m_fScalingFactor;
        m_vBoundingBoxMin = D3DXVECTOR3(-r / 3, -r / 2, 0);
        m_vBoundingBoxMax = D3DXVECTOR3(r / 3, r / 2, 1.6f * r);
    }
    *pMin = m_vBoundingBoxMin;
    *pMax = m_vBoundingBoxMax;
}

CAnimationProperties* CAnimatedMeshProperties::FindAnimation(const char* pszName) const
{
    for (CAnimationProperties* a = m_pFirstAnimation; a && pszName; a = a->m_pNext)
        if (a->m_pszName && strcasecmp(a->m_pszName, pszName) == 0)
            return a;
    return nullptr;
}

void CAnimatedMeshProperties::RemapAnimations(ID3DXAnimationController* pController)
{
    // Mark and sweep: the bit is cleared on every entry, set again for each set found, and entries
    // still without it are deleted at the end. The other flag bits survive.
    for (CAnimationProperties* a = m_pFirstAnimation; a; a = a->m_pNext)
        a->m_nFlags &= ~CAnimationProperties::kInMesh;
    // The first index without a set ends the loop. A null controller skips it altogether, so every
    // entry is then deleted.
    for (UINT i = 0; pController; ++i) {
        ID3DXAnimationSet* set = nullptr;
        if (FAILED(pController->GetAnimationSet(i, &set)))
            break;
        if (CAnimationProperties* entry = FindAnimation(set->GetName())) {
            entry->m_nFlags |= CAnimationProperties::kInMesh;
            entry->m_nSetIndex = int(i);
        } else {
            new CAnimationProperties(this, set->GetName(), int(i));
        }
        // GetAnimationSet handed out a reference. The new entry has copied the name, so it does
        // not depend on the set.
        set->Release();
    }
    for (CAnimationProperties* a = m_pFirstAnimation; a;) {
        // Read before the delete, which would take the link with it.
        CAnimationProperties* next = a->m_pNext;
        if (!(a->m_nFlags & CAnimationProperties::kInMesh))
            delete a;
        a = next;
    }
}
