/*
 * Makes apple trees, either at a point with a random size and turn or from a saved scene, and
 * hangs apples on their named frames. The constructor links the tree into a class list and checks
 * its frames; since it cannot return a failure, it leaves the missing frame's name in
 * m_strMissingFrame. Both makers must look there and delete a tree that has one. Apples belong to
 * a list of their own, not to the tree that hung them.
 */
#include "wheelchair/AppleTree.h"

#include "platform/math/Pi.h"
#include "platform/math/Random.h"
#include "platform/win/MessageBox.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshProperties.h"
#include "wheelchair/Apple.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

// Indexed by size number; each text has to equal the name of a mesh-properties record, because
// Create looks the record up by it.
constexpr const char* kSizeNames[CAppleTree::kSizeCount] = {"Apple Tree (large)", "Apple Tree (medium)",
                                                            "Apple Tree (small)"};

// Seven in ten apples are good, two rotten, one golden.
int DrawKind()
{
    // The draw is 0 to 9: 0 to 6 is good, 7 and 8 rotten, 9 golden.
    const int r = platform::Rand() % 10;
    return r == 9 ? CApple::kGolden : r >= 7 ? CApple::kRotten : CApple::kGood;
}

std::string FrameName(int nNumber)
{
    // Pads to two digits: 3 gives Dummy03 and 12 gives Dummy12, the spelling that the mesh's
    // frames must have.
    char frame[16];
    std::snprintf(frame, sizeof frame, "Dummy%.2d", nNumber);
    return frame;
}

// Whether the text was shown before in this run; it is then kept as shown.
bool SaidBefore(const std::string& text)
{
    static std::set<std::string> s_said;
    // The insertion reports true for a new text, so the negation is true only from the second time
    // on.
    return !s_said.insert(text).second;
}

} // namespace

CAppleTree* CAppleTree::s_pHead = nullptr;
CAppleTree* CAppleTree::s_pTail = nullptr;

const char* CAppleTree::GetRecordName(int nSize)
{
    return nSize >= 0 && nSize < kSizeCount ? kSizeNames[nSize] : nullptr;
}

CAppleTree* CAppleTree::Create(const D3DXVECTOR3* pPosition)
{
    const char* pszRecord = GetRecordName(platform::Rand() % kSizeCount);
    CMeshProperties* pProperties = CMeshProperties::GetByMeshName(pszRecord);
    if (!pProperties) {
        const std::string text =
            "Can't find mesh properties for Apple tree\n\n" + CMeshProperties::DescribeMissingRecord(pszRecord);
        MessageBox(GetMainWindow(), text.c_str(), "CAppleTree::Create()", MB_OK);
        return nullptr;
    }
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, pPosition->x, pPosition->y, pPosition->z);
    MatrixRotateLocalAxes(&world, RandomRange(0, 1) * kTwoPi, 0, 0);
    auto* pTree = new CAppleTree(&world, pProperties);
    if (pTree->m_strMissingFrame.empty())
        return pTree;
    // Built before the delete, because the text is read out of the tree.
    const std::string text = WithoutFrameText(pTree) + "\nThe tree is not made.";
    MessageBox(GetMainWindow(), text.c_str(), "CAppleTree::Create()", MB_OK | MB_ICONERROR);
    delete pTree;
    return nullptr;
}

void CAppleTree::LoadFromFile(CXmlDocument* pDoc, XMLNODE element)
{
    // The record's name is its file's, in Models.
    const std::string name = pDoc->GetFileNameAttribute(element, "PropertiesName").value_or("");
    const D3DXMATRIX world = pDoc->GetPlacementMatrixAttribute(element, "WorldMatrix");
    CMeshProperties* pProperties = CMeshProperties::GetByMeshName(name.c_str());
    if (!pProperties) {
        CMeshProperties::SayRecordNotFound(GetMainWindow(), "CAppleTree::LoadFromFile()", name, false);
        return;
    }
    // The pointer need not be kept: the constructor has already put the tree in the class list.
    auto* pTree = new CAppleTree(&world, pProperties);
    if (pTree->m_strMissingFrame.empty())
        return;
    // The rest of the scene is read; a scene of many such trees says it once.
    const std::string text = WithoutFrameText(pTree) + "\nThe tree is left out of " + pDoc->GetPath() + ".";
    delete pTree;
    if (!SaidBefore(text))
        MessageBox(GetMainWindow(), text.c_str(), "CAppleTree::LoadFromFile()", MB_OK | MB_ICONERROR);
}

// Tries the frames in order of number and returns the first that is missing, or an empty string
// when all are there. Only the lookup's success counts; the position is dropped.
std::string CAppleTree::FindMissingFrame()
{
    for (int n = 0; n < kFrameCount; ++n) {
        const std::string frame = FrameName(n);
        D3DXVECTOR3 position;
        if (!GetFramePosition(frame.c_str(), &position))
            return frame;
    }
    return {};
}

// Reads the tree's properties without a null check; both makers call it only for trees built with
// a record they found.
std::string CAppleTree::WithoutFrameText(const CAppleTree* pTree)
{
    const CMeshProperties* pProperties = pTree->GetProperties();
    return "Can't find frame \"" + pTree->m_strMissingFrame + "\" in apple tree \"" + pProperties->GetMeshName() +
           "\" (" + pProperties->GetXFileName() + ").";
}

void CAppleTree::DeleteAll()
{
    // The tree's destructor only unlinks the tree, so the apples have to be cleared by a call of
    // their own. This removes every apple, whichever tree it came from.
    CApple::DeleteAll();
    while (s_pHead)
        delete s_pHead;
}

CAppleTree::CAppleTree(const D3DXMATRIX* pWorld, CMeshProperties* pProperties) : CMeshObject(pWorld, pProperties)
{
    m_pPrevTree = s_pTail;
    (s_pTail ? s_pTail->m_pNextTree : s_pHead) = this;
    s_pTail = this;
    // Checked before any apple hangs: a mesh that is no tree, or a tree
    // without its frames, is refused by the maker as a whole.
    m_strMissingFrame = FindMissingFrame();
    if (m_strMissingFrame.empty())
        HangApples();
}

CAppleTree::~CAppleTree()
{
    (m_pPrevTree ? m_pPrevTree->m_pNextTree : s_pHead) = m_pNextTree;
    (m_pNextTree ? m_pNextTree->m_pPrevTree : s_pTail) = m_pPrevTree;
}

// Hangs two to four apples on different frames, drawing a number again when its frame is taken.
// That redrawing can end only while a frame is free, so kFrameCount must be at least 4. It relies
// on the constructor's check that every frame exists.
void CAppleTree::HangApples()
{
    const int n = platform::Rand() % 3 + 2;
    bool taken[kFrameCount] = {};
    for (int i = 0; i < n; ++i) {
        int number;
        do
            number = platform::Rand() % kFrameCount;
        while (taken[number]);
        taken[number] = true;
        D3DXVECTOR3 local, position;
        // The result needs no test, as FindMissingFrame has just found every one of these frames.
        GetFramePosition(FrameName(number).c_str(), &local);
        // The frame's position is in the tree's own space; the world matrix carries it to where
        // this tree stands and how it is turned.
        D3DXVec3TransformCoord(&position, &local, GetWorldMatrix());
        // When the kind's record is missing, Create shows its message and returns null, and the
        // tree simply has one apple fewer.
        CApple::Create(&position, DrawKind());
    }
}

bool CAppleTree::GetBoundingVolume(BOUNDINGVOLUME* pVolume)
{
    // Brought up to date before the radius and centre are read from it. The centre is in world
    // space, unlike the box below.
    UpdateBoundingSphere(false);
    pVolume->fRadius = GetRadius();
    pVolume->vCenter = *GetWorldCenter();
    // A tree without properties counts as unscaled.
    const float s = GetProperties() ? GetProperties()->GetScalingFactor() : 1.0f;
    // The trunk's box in the tree's own frame.
    pVolume->vBoxMin = D3DXVECTOR3(-0.5f * s, -6 * s, 0);
    pVolume->vBoxMax = D3DXVECTOR3(4 * s, -2 * s, 5);
    return true;
}

// Writes just the record's name and the world matrix, the two things LoadFromFile reads. Apples
// are not written, so a loaded tree draws a fresh set with other numbers, places and kinds.
void CAppleTree::SaveToFile(CXmlDocument* pDoc, XMLNODE parent)
{
    if (!GetProperties())
        return;
    XMLNODE element = pDoc->AddElement(parent, "AppleTree", nullptr);
    pDoc->SetAttribute(element, "PropertiesName", GetProperties()->GetMeshName());
    pDoc->SetMatrixAttribute(element, "WorldMatrix", GetWorldMatrix());
    pDoc->ReleaseNode(element);
}
