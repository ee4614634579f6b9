/*
 * Builds, links and writes the animation entries of an animated-mesh record. Each constructor ends
 * by appending the entry to its owner's list and the destructor takes it out, so list and count
 * follow the entries' lifetimes. The set index is not written to the file: an entry read from one
 * has index 0 until its owner's RemapAnimations matches it to a set.
 */
#include "scene/animated/AnimationProperties.h"

#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/math/MathUtil.h"


CAnimationProperties::CAnimationProperties(CAnimatedMeshProperties* pOwner) : m_pOwner(pOwner)
{
    Link();
}

CAnimationProperties::CAnimationProperties(CAnimatedMeshProperties* pOwner, const char* pszName, int nSetIndex)
    : m_pszName(StrDup(pszName)), m_nSetIndex(nSetIndex), m_nFlags(kInMesh), m_pOwner(pOwner)
{
    Link();
}

CAnimationProperties::CAnimationProperties(CAnimatedMeshProperties* pOwner, CXmlDocument* pDoc, XMLNODE element)
    : m_pOwner(pOwner)
{
    m_pszName = pDoc->GetStringAttribute(element, "Name", nullptr);
    m_nFlags = pDoc->GetIntAttribute(element, "Flags", 0);
    // A missing or unusable factor plays at normal speed: 0 would freeze the
    // figure, and the editor's speed scale takes its logarithm.
    m_fSpeedFactor = pDoc->GetCheckedFloatAttribute(element, "SpeedFactor", 1.0f, kSliderFactor);
    Link();
}

void CAnimationProperties::Link()
{
    // Appending keeps the order of the file or of the mesh's sets. In an empty list the entry
    // becomes both first and last.
    m_pPrev = m_pOwner->m_pLastAnimation;
    if (m_pPrev)
        m_pPrev->m_pNext = this;
    else
        m_pOwner->m_pFirstAnimation = this;
    m_pOwner->m_pLastAnimation = this;
    ++m_pOwner->m_nAnimationCount;
}

CAnimationProperties::~CAnimationProperties()
{
    // The owner must still exist here, as its count and list ends are updated.
    --m_pOwner->m_nAnimationCount;
    (m_pPrev ? m_pPrev->m_pNext : m_pOwner->m_pFirstAnimation) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : m_pOwner->m_pLastAnimation) = m_pPrev;
    delete[] m_pszName;
}

void CAnimationProperties::SaveToFile(CXmlDocument* pDoc, XMLNODE parent) const
{
    XMLNODE element = pDoc->AddElement(parent, "Animation", nullptr);
    pDoc->SetAttribute(element, "Name", m_pszName);
    pDoc->SetIntAttribute(element, "Flags", m_nFlags);
    pDoc->SetFloatAttribute(element, "SpeedFactor", m_fSpeedFactor);
    pDoc->ReleaseNode(element);
}
