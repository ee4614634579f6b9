/*
 * Keeps loaded textures in one static linked list that Acquire searches before it loads. The
 * constructor appends the entry and the destructor unlinks it, so the list holds the entries still
 * in use. Each successful Acquire needs one matching Release.
 */
#include "scene/render/TextureCache.h"

#include "app/log/Log.h"
#include "app/services/RefusalText.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/fs/ReadFile.h"

#include <new>

CTextureCache* CTextureCache::s_pHead = nullptr;
CTextureCache* CTextureCache::s_pTail = nullptr;
int CTextureCache::s_nCount = 0;

namespace {

// Mirroring in u, v and w with the triangle filter.
constexpr DWORD kTextureFilter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR_U | D3DX_FILTER_MIRROR_V
    | D3DX_FILTER_MIRROR_W;

} // namespace

CTextureCache* CTextureCache::Acquire(LPDIRECT3DDEVICE9 device, const char* fileName)
{
    if (!fileName)
        return nullptr;
    for (CTextureCache* entry = s_pHead; entry; entry = entry->m_pNext) {
        if (entry->m_fileName == fileName) {
            ++entry->m_nReferences;
            return entry;
        }
    }
    // A new entry starts with one reference, the caller's; null comes back when memory runs out.
    return new (std::nothrow) CTextureCache(device, fileName);
}

CTextureCache::CTextureCache(LPDIRECT3DDEVICE9 device, const char* fileName) : m_fileName(fileName)
{
    // Linked before the load, so a failed file also stays findable and is not tried again while it
    // has users.
    m_pPrev = s_pTail;
    if (s_pTail)
        s_pTail->m_pNext = this;
    else
        s_pHead = this;
    s_pTail = this;
    ++s_nCount;
    // Zero mip levels ask for the full chain; managed textures outlive a device reset.
    const HRESULT hr = D3DXCreateTextureFromFileExA(device, fileName, D3DX_DEFAULT, D3DX_DEFAULT, 0, 0,
        D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, kTextureFilter, kTextureFilter, 0, nullptr, nullptr, &m_pTexture);
    if (FAILED(hr)) {
        m_pTexture = nullptr;
        if (!platform::fs::IsRefused(m_fileName, platform::fs::FileKind::kPicture))
            LogPrint(WithPictureFailure("CMesh could not find texture:", m_fileName).c_str());
    }
}

CTextureCache::~CTextureCache()
{
    --s_nCount;
    if (m_pPrev)
        m_pPrev->m_pNext = m_pNext;
    else
        s_pHead = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrev = m_pPrev;
    else
        s_pTail = m_pPrev;
    if (m_pTexture)
        m_pTexture->Release();
}

void CTextureCache::Release()
{
    // The entry may be gone after this call, so the caller must drop its pointer.
    if (--m_nReferences <= 0)
        delete this;
}
