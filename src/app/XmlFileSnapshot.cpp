#include "app/XmlFileSnapshot.h"

#include "platform/fs/ReadFile.h"

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// The bytes Save writes for the document: a document has no other form to
// compare, and the file's form is what must not change anyway. The scratch
// file lives in memory where the machine allows.
bool FileForm(CXmlDocument* pDoc, std::string* pBytes)
{
    static const std::string scratch = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                       "/brelmora-snapshot-" + std::to_string(getpid()) + ".xml";
    const bool bRead = pDoc->Save(scratch.c_str()) == S_OK && platform::fs::ReadWholeFile(scratch, pBytes);
    std::remove(scratch.c_str());
    return bRead;
}

std::map<const void*, CXmlFileSnapshot>& Snapshots()
{
    static std::map<const void*, CXmlFileSnapshot> snapshots;
    return snapshots;
}

} // namespace

CXmlFileSnapshot& SnapshotOf(const void* pOwner) { return Snapshots()[pOwner]; }

void ForgetSnapshotOf(const void* pOwner) { Snapshots().erase(pOwner); }

void CXmlFileSnapshot::Take(CXmlDocument* pDoc, const char* pszPath)
{
    m_bTaken = FileForm(pDoc, &m_strBytes);
    m_strPath = pszPath ? pszPath : "";
}

HRESULT CXmlFileSnapshot::SaveIfChanged(CXmlDocument* pDoc, const char* pszPath)
{
    std::string bytes;
    if (!FileForm(pDoc, &bytes))
        return E_FAIL;
    if (m_bTaken && bytes == m_strBytes && pszPath && m_strPath == pszPath)
        return S_OK;
    const HRESULT hr = pDoc->Save(pszPath);
    if (hr == S_OK) {
        m_strBytes = bytes;
        m_strPath = pszPath;
        m_bTaken = true;
    }
    return hr;
}
