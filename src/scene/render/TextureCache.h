// Shared textures loaded from files: one entry per file name (compared
// exactly, letter case included), counted by its users, freed when the last
// user releases it. A file that cannot be loaded leaves an entry without a
// texture, reported once, and shared until its users have released it.
#pragma once

#include "platform/gfx/D3D9.h"

#include <string>

class CTextureCache {
public:
    static CTextureCache* Acquire(LPDIRECT3DDEVICE9 device, const char* fileName);

    LPDIRECT3DTEXTURE9 GetTexture() const { return m_pTexture; }
    void Release();

    const std::string& GetFileName() const { return m_fileName; }
    int GetReferenceCount() const { return m_nReferences; }

    static CTextureCache* GetFirst() { return s_pHead; }
    CTextureCache* GetNext() const { return m_pNext; }
    static int GetCount() { return s_nCount; }

private:
    CTextureCache(LPDIRECT3DDEVICE9 device, const char* fileName);
    ~CTextureCache();

    CTextureCache* m_pPrev = nullptr;
    CTextureCache* m_pNext = nullptr;
    int m_nReferences = 1;
    // A string rather than a fixed buffer: long names cannot overrun it.
    std::string m_fileName;
    LPDIRECT3DTEXTURE9 m_pTexture = nullptr;

    static CTextureCache* s_pHead;
    static CTextureCache* s_pTail;
    static int s_nCount;
};
