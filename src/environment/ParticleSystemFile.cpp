// The particle-system types: the ".par" files of the "Particle" folder, read
// into records with their texture and particle buffer at every device
// restore, and written back by the editor.
#include "environment/ParticleSystem.h"

#include "app/log/Log.h"
#include "app/services/SaveFailures.h"
#include "platform/fs/FolderFiles.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "scene/math/MathUtil.h"
#include "scene/render/TextureCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr const char* kReadCaption = "CParticleSystem::CreateFromFile()";
constexpr const char* kBufferCaption = "CParticleSystem::RestoreStaticDeviceObjects()";
// With the default of two floats per texture set, these flags describe 12 + 12 + 4 + 4 x 8 = 60
// bytes a vertex; the vertex declaration names only the first 44 of them.
constexpr DWORD kParticleFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX4;
// Pairs of label and pattern, each ended by a null; the literal's own terminator supplies the
// second null that ends the list.
constexpr const char kParFilter[] = "Particle System (*.par)\0*.par\0";

// Set once the folder's types are loaded; cleared when they are released,
// so a failed declaration does not make every restore load them again.
bool g_bTypesLoaded = false;

// The part of a program path from its last backslash on, backslash included.
const char* FromLastBackslash(const char* pszPath)
{
    // "C:\Work\Smoke.par" gives "\Smoke.par", and a text without a backslash comes back whole. The
    // result points into the argument and lives no longer than it does.
    const char* p = std::strrchr(pszPath, '\\');
    return p ? p : pszPath;
}

// A file's name without its folder, whichever separator the path uses.
std::string BareName(const char* pszPath)
{
    // Here the backslash is dropped, so "C:\Work\Smoke.par" gives "Smoke.par", the form in which
    // LoadAllTypes names its records and FindByName can match them.
    const std::string path = platform::fs::ToProgramPath(pszPath);
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void CopyName(char (&buffer)[CParticleSystemType::kNameSize], const char* pszText)
{
    // Longer text is cut to kNameSize - 1 characters and the result is terminated in any case. The
    // array reference admits only buffers of exactly that size.
    std::snprintf(buffer, sizeof buffer, "%s", pszText);
}

DWORD PackColor(float r, float g, float b, float a)
{
    // Clamping keeps a channel from spilling into its neighbour's bits, and adding 0.5 rounds to
    // the nearest step: 0.5 gives 128, while 1.0 gives 255.5, cut to 255.
    auto channel = [](float v) { return DWORD(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

// Each axis drawn z first, then y, then x, as the stored recipes were made.
D3DXVECTOR3 RandomInBox(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi)
{
    D3DXVECTOR3 v;
    v.z = RandomRange(lo.z, hi.z);
    v.y = RandomRange(lo.y, hi.y);
    v.x = RandomRange(lo.x, hi.x);
    return v;
}

D3DXVECTOR3 ParticleVelocity(const CParticleSystemType* t, const D3DXVECTOR3& P)
{
    // With BindVelocity the limits are multiples of the particle's start offset, axis by axis:
    // limits -1 and 3 at P.x = 2 become -2 and 6. At P.x = 0 both become 0, and a negative offset
    // reverses their order.
    D3DXVECTOR3 lo = t->MinVelocity, hi = t->MaxVelocity;
    if (t->BindVelocity) {
        lo = D3DXVECTOR3(P.x * lo.x, P.y * lo.y, P.z * lo.z);
        hi = D3DXVECTOR3(P.x * hi.x, P.y * hi.y, P.z * hi.z);
    }
    D3DXVECTOR3 V;
    if (t->SphericalDistribution)
        RandomInEllipse(&V, lo.x, hi.x, lo.y, hi.y, lo.z, hi.z, 0);
    else
        V = RandomInBox(lo, hi);
    return V;
}

std::vector<std::string> ListParFiles(const std::string& folder)
{
    return platform::fs::ListFolderFiles(folder, ".par", platform::fs::FolderEntries::Any);
}

} // namespace

IDirect3DVertexDeclaration9* CParticleSystem::s_pDeclaration = nullptr;

std::string CParticleSystem::GetParticleFolder()
{
    return platform::fs::ToProgramPath(platform::fs::ProgramWorkingFolder()) + "\\Particle";
}

int CParticleSystem::RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice)
{
    // Repeated calls do nothing and still report success; InvalidateStaticDeviceObjects has to run
    // before the types are read again.
    if (!pDevice || s_pDeclaration || g_bTypesLoaded)
        return 1;
    CreateDeclaration(pDevice);
    LoadAllTypes();
    g_bTypesLoaded = true;
    // Comes after loading, because the systems find their records by name in the list that
    // LoadAllTypes fills.
    RebindInstances();
    return 1;
}

void CParticleSystem::CreateDeclaration(IDirect3DDevice9* pDevice)
{
    // The offsets follow from the sizes before them: 12 + 12 + 4 = 28 for the first texture pair,
    // 28 + 8 = 36 for the second. They must agree with PARTICLEVERTEX, whose size is the stride
    // when drawing.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 24, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        {0, 28, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 36, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
        D3DDECL_END(),
    };
    // A failure is only logged: the pointer stays null and the types are loaded all the same.
    if (FAILED(pDevice->CreateVertexDeclaration(elements, &s_pDeclaration))) {
        if (s_pDeclaration)
            s_pDeclaration->Release();
        s_pDeclaration = nullptr;
        LogPrint("FAILURE: Gate Effect CreateVertexDeclaration(). Setting to default D3D vertex shader.", false);
    }
}

void CParticleSystem::LoadAllTypes()
{
    const std::string folder = GetParticleFolder();
    for (const std::string& file : ListParFiles(folder)) {
        // The constructor links the record into the type list, which is why no pointer is kept
        // here. A file that can't be read still leaves a named record, without a buffer, and
        // systems bound to it draw nothing.
        auto* pType = new CParticleSystemType;
        CreateFromFile(pType, (folder + "\\" + file).c_str());
        pType->SetName(file.c_str());
    }
}

void CParticleSystem::RebindInstances()
{
    // A name without a record gives null, and such a system is skipped when drawing.
    for (CParticleSystem* p = s_pHead; p; p = p->m_pNextSystem)
        p->m_pType = CParticleSystemType::FindByName(p->m_szTypeName);
}

void CParticleSystem::InvalidateStaticDeviceObjects()
{
    // The editor offers to save its type before the records go.
    CloseEditorDialog();
    // Each destructor unlinks its record, so the list's head moves on until none is left. It also
    // releases the vertex buffer, which lies in D3DPOOL_DEFAULT and has to be gone before the
    // device can be reset.
    while (CParticleSystemType* pType = CParticleSystemType::GetFirst())
        delete pType;
    // No system may keep a record that is gone; the next restore binds
    // them again by name.
    for (CParticleSystem* p = s_pHead; p; p = p->m_pNextSystem)
        p->m_pType = nullptr;
    if (s_pDeclaration)
        s_pDeclaration->Release();
    s_pDeclaration = nullptr;
    g_bTypesLoaded = false;
}

std::string CParticleSystem::AskForFile(bool bSave, const char* pszTitle, const char* pszFilter,
                                        const char* pszDefExt, const char* pszInitialName)
{
    const std::string folder = GetParticleFolder();
    std::error_code error;
    std::filesystem::create_directories(platform::fs::ToNativePath(folder), error);
    char file[MAX_PATH];
    // The initial name must bring its own leading backslash, since nothing is put between it and
    // the folder. The buffer serves both ways: it proposes this path and receives the chosen one.
    std::snprintf(file, sizeof file, "%s%s", folder.c_str(), pszInitialName);
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetMainWindow();
    ofn.lpstrFilter = pszFilter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = nullptr;
    ofn.lpstrTitle = pszTitle;
    ofn.lpstrDefExt = pszDefExt;
    ofn.Flags = OFN_NOCHANGEDIR | (bSave ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    // Cancelling and a dialog that fails look the same to the callers: both give an empty string.
    const BOOL bChosen = bSave ? ::GetSaveFileName(&ofn) : ::GetOpenFileName(&ofn);
    // The program's own form, so that its last backslash ends the folder.
    return bChosen ? platform::fs::ToProgramPath(file) : std::string();
}

// With a path, the file is read into pType. With null, the user picks the file and the preview's
// record, if there is a preview, takes the place of pType. Returns 0 when the user cancels, there
// is no record or the file can't be read; a missing texture or buffer still returns 1.
int CParticleSystem::CreateFromFile(CParticleSystemType* pType, const char* pszPath)
{
    std::string path = pszPath ? pszPath : "";
    if (!pszPath) {
        path = AskForFile(false, "Load Particle System", kParFilter, "par", "\\Particle.par");
        if (path.empty())
            return 0;
        // Kept with its backslash, because SaveTypeToFile hands it to AskForFile as the initial
        // name.
        CopyName(s_szSaveFileName, FromLastBackslash(path.c_str()));
        CParticleSystemType* pLoaded = CParticleSystemType::FindByName(BareName(path.c_str()).c_str());
        // If a record of that name is loaded, the preview switches to it and shares it with the
        // systems bound to it, so the reading below refreshes them too. Otherwise the file is read
        // into the record the preview already has.
        if (s_pPreview && pLoaded) {
            s_pPreview->m_pType = pLoaded;
            CopyName(s_pPreview->m_szTypeName, pLoaded->name);
        }
        pType = s_pPreview ? s_pPreview->m_pType : pType;
    }
    if (!pType)
        return 0;
    CXmlDocument doc;
    HRESULT hr = S_OK;
    {
        // The box says why the file was not read, once.
        platform::fs::CallerSaysRefusals callerSays;
        hr = doc.Load(path.c_str());
    }
    // The folder is the working folder's full path in the program's form:
    // the box names the file as this system writes it.
    const std::string shown = platform::fs::ResolvedProgramPath(path);
    if (hr != S_OK) {
        const std::string text = "Error loading particle system file\n\n" + shown + ": " + doc.GetLoadFailure();
        MessageBox(nullptr, text.c_str(), kReadCaption, MB_OK);
        return 0;
    }
    XMLNODE root = doc.GetRootElement();
    if (root == INVALID_XMLNODE) {
        const std::string text = "Error reading particle system file\n\n" + shown + ": it has no root element";
        MessageBox(nullptr, text.c_str(), kReadCaption, MB_OK);
        return 0;
    }
    ReadType(&doc, root, pType);
    doc.ReleaseNode(root);
    // TextureFile is joined without a separator and so has to begin with a backslash, as
    // LoadTypeTexture stores it.
    LoadTypeTexture(pType, (GetParticleFolder() + pType->TextureFile).c_str());
    // Needs the values just read: the particle count sets the buffer's size and the ranges fill
    // it.
    CreateTypeVertexBuffer(pType);
    UpdateEditorControls();
    return 1;
}

// After a successful save an empty record joins the type list under the file's bare name. It has
// no texture or buffer, so it draws nothing itself, and if the name is already listed, FindByName
// goes on returning the earlier record.
void CParticleSystem::WriteTypeFile(const CParticleSystemType* pType, const char* pszPath)
{
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "ParticleSystem", nullptr);
    WriteType(&doc, root, pType);
    doc.ReleaseNode(root);
    if (doc.Save(pszPath) != S_OK) {
        // Not silently lost: the user hears of it and may choose another name.
        ReportFailedSave(pszPath);
        return;
    }
    // A record of the saved name; the next device restore reads the file.
    (new CParticleSystemType)->SetName(BareName(pszPath).c_str());
}

void CParticleSystem::SaveTypeToFile()
{
    if (!s_pPreview || !s_pPreview->m_pType)
        return;
    const std::string path = AskForFile(true, "Save Particle System", kParFilter, "par", s_szSaveFileName);
    if (!path.empty())
        WriteTypeFile(s_pPreview->m_pType, path.c_str());
}

CTextureCache* CParticleSystem::LoadTypeTexture(CParticleSystemType* pType, const char* pszPath)
{
    std::string path = pszPath ? pszPath : "";
    if (!pszPath) {
        constexpr char kFilter[] = "Tga Files\0*.tga\0Png files\0*.png\0Bmp Files\0*.bmp\0Jpg Files\0*.jpg\0"
                                   "All Files\0*.*\0";
        path = AskForFile(false, "Load Texture", kFilter, "tga", "\\Particle.tga");
        if (path.empty())
            return pType ? pType->pTexture : nullptr;
    }
    if (!pType)
        return nullptr;
    // The name is stored even when there is no device or the texture can't be had. Only the part
    // from the last backslash is kept, so CreateFromFile later looks for it in the particle
    // folder.
    CopyName(pType->TextureFile, FromLastBackslash(path.c_str()));
    if (pType->pTexture)
        pType->pTexture->Release();
    pType->pTexture = GetDevice() ? CTextureCache::Acquire(GetDevice(), path.c_str()) : nullptr;
    return pType->pTexture;
}

void CParticleSystem::CreateTypeVertexBuffer(CParticleSystemType* pType)
{
    IDirect3DDevice9* pDevice = GetDevice();
    if (!pDevice || !pType)
        return;
    // The old buffer goes first, and the pointer is cleared so that a failure below leaves null,
    // which RenderTransparent checks, and not a released buffer.
    if (pType->pVB)
        pType->pVB->Release();
    pType->pVB = nullptr;
    const UINT length = UINT(pType->NumParticles) * sizeof(PARTICLEVERTEX);
    if (FAILED(pDevice->CreateVertexBuffer(length, 0, kParticleFVF, D3DPOOL_DEFAULT, &pType->pVB, nullptr))) {
        pType->pVB = nullptr;
        MessageBox(nullptr, "Failed to create vertex buffer for Particle Effect.", kBufferCaption, MB_OK);
        return;
    }
    PARTICLEVERTEX* pVertices = nullptr;
    if (FAILED(pType->pVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0))) {
        // Without particles the buffer would draw garbage: none at all.
        pType->pVB->Release();
        pType->pVB = nullptr;
        MessageBox(nullptr, "Failed to lock vertex buffer for Particle Effect.", kBufferCaption, MB_OK);
        return;
    }
    FillParticles(pType, pVertices);
    pType->pVB->Unlock();
}

// Draws every particle's values once. They stay fixed in the buffer, so a changed range shows only
// after CreateTypeVertexBuffer has run again.
void CParticleSystem::FillParticles(const CParticleSystemType* t, PARTICLEVERTEX* pVertices)
{
    for (int n = 0; n < t->NumParticles; ++n) {
        PARTICLEVERTEX& p = pVertices[n];
        p.vStartOffset = RandomInBox(t->MinStartPosition, t->MaxStartPosition);
        // Must follow the start offset, which scales the velocity limits when BindVelocity is set.
        p.vVelocity = ParticleVelocity(t, p.vStartOffset);
        const float a = RandomRange(t->MinAlpha, t->MaxAlpha);
        const float b = RandomRange(t->MinBlue, t->MaxBlue);
        const float g = RandomRange(t->MinGreen, t->MaxGreen);
        const float r = RandomRange(t->MinRed, t->MaxRed);
        p.color = PackColor(r, g, b, a);
        p.fLifespan = RandomRange(t->MinLifespan, t->MaxLifespan);
        p.fZero = 0;
        p.fStartSize = RandomRange(t->MinStartSize, t->MaxStartSize);
        p.fEndSize = RandomRange(t->MinEndSize, t->MaxEndSize);
        std::fill(std::begin(p.afUnused), std::end(p.afUnused), 0.0f);
    }
}
