#include "app/xml/XmlFileSnapshot.h"

#include <utility>

// Documents are compared in the form Save writes: a document has no other
// form to compare, and the file's form is what must not change anyway.
void CXmlFileSnapshot::Take(CXmlDocument* pDoc, const char* pszPath)
{
    m_bTaken = pDoc->SaveToString(&m_strBytes) == S_OK;
    m_strPath = pszPath ? pszPath : "";
}

bool CXmlFileSnapshot::IsChanged(CXmlDocument* pDoc, const char* pszPath) const
{
    std::string bytes;
    return pDoc->SaveToString(&bytes) != S_OK || !Holds(bytes, pszPath);
}

bool CXmlFileSnapshot::Holds(const std::string& bytes, const char* pszPath) const
{
    return m_bTaken && bytes == m_strBytes && pszPath && m_strPath == pszPath;
}

HRESULT CXmlFileSnapshot::SaveIfChanged(CXmlDocument* pDoc, const char* pszPath)
{
    std::string bytes;
    if (pDoc->SaveToString(&bytes) != S_OK)
        return E_FAIL;
    if (Holds(bytes, pszPath))
        return S_OK;
    const HRESULT hr = pDoc->Save(pszPath);
    if (hr == S_OK) {
        m_strBytes = std::move(bytes);
        m_strPath = pszPath;
        m_bTaken = true;
    }
    return hr;
}
