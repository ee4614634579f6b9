#include "app/xml/XmlFileDamage.h"

#include "app/log/Log.h"
#include "app/xml/XmlDocument.h"
#include "platform/fs/ReadFile.h"

#include <cstring>

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

std::string XmlFileDamage(CXmlDocument* pXml, const std::string& path, const char* pszRoot)
{
    HRESULT hr = S_OK;
    {
        // The caller's line tells a refused file, with the reason, once.
        platform::fs::CallerSaysRefusals callerSays;
        hr = pXml->Load(path.c_str());
    }
    if (hr != S_OK) {
        if (platform::fs::IsRefused(path, platform::fs::FileKind::kXml))
            return "cannot be read (" + pXml->GetLoadFailure() + ")";
        return "cannot be read";
    }
    XMLNODE root = pXml->GetRootElement();
    if (root == INVALID_XMLNODE || !root)
        return "has no root element";
    const std::string damage = ForeignRoot(pXml, root, pszRoot);
    pXml->ReleaseNode(root);
    return damage;
}

std::string ForeignRoot(CXmlDocument* pXml, XMLNODE root, const char* pszRoot)
{
    char szName[64] = "";
    pXml->CopyNodeName(root, szName, sizeof szName);
    if (std::strcmp(szName, pszRoot) != 0)
        return "has the root element " + Quoted(szName) + ", not " + Quoted(pszRoot);
    return "";
}

bool SayForeignRootKept(CXmlDocument* pXml, XMLNODE root, const char* pszRoot, const std::string& path)
{
    const std::string foreign = ForeignRoot(pXml, root, pszRoot);
    if (foreign.empty())
        return false;
    // Read again (a record looked up anew, a second start in one process),
    // it is the same file: said the first time.
    const std::string line = "ERROR: " + path + " " + foreign + ": it is read, and kept as it is";
    LogPrintOnce("foreign root\n" + path + "\n" + foreign, line.c_str());
    return true;
}
