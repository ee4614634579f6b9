#include "vehicles/RaceRosterFile.h"

#include "app/xml/XmlDocument.h"
#include "app/xml/XmlFileDamage.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"

#include <cstdint>
#include <filesystem>

namespace {

// A roster of the most opponents a race takes is a few kilobytes. One of
// megabytes is no roster the program wrote, and is not read at all.
constexpr std::uintmax_t kMaxRosterBytes = std::uintmax_t(8) << 20;

std::string Megabytes(std::uintmax_t bytes) { return std::to_string((bytes + 500000) / 1000000) + " MB"; }

std::string NameOf(CXmlDocument* pDoc, XMLNODE node)
{
    // A racer is named by its record, whose file lies in Models.
    char name[260] = "";
    pDoc->CopyFileNameAttribute(node, "Name", name, sizeof name);
    return name;
}

} // namespace

bool ReadRaceRosterFile(const char* pszPath, int nMaxOpponents, RaceRosterFile* pRoster)
{
    *pRoster = RaceRosterFile();
    // A loop of links is there, though it leads nowhere: it is read, and
    // refused with its reason, rather than taken for a missing file.
    if (!platform::fs::IsFileThere(pszPath))
        return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(platform::fs::ToNativePath(pszPath), error);
    if (!error && size > kMaxRosterBytes) {
        pRoster->damage = "is too large (" + Megabytes(size) + ")";
        pRoster->bTooLarge = true;
        return false;
    }
    CXmlDocument doc;
    pRoster->damage = XmlFileDamage(&doc, pszPath, RaceRosterFile::kRootName);
    if (!pRoster->damage.empty())
        return false;
    XMLNODE root = doc.GetRootElement();
    XMLNODE player = doc.FindChild(root, "Player");
    pRoster->player = NameOf(&doc, player);
    doc.ReleaseNode(player);
    XMLNODE opponents = doc.FindChild(root, "Opponents");
    for (XMLNODE o = doc.FindChild(opponents, nullptr); o != INVALID_XMLNODE;) {
        if (int(pRoster->opponents.size()) >= nMaxOpponents) {
            pRoster->bTooMany = true;
            doc.ReleaseNode(o);
            break;
        }
        pRoster->opponents.push_back(NameOf(&doc, o));
        XMLNODE next = doc.GetNextSibling(o);
        doc.ReleaseNode(o);
        o = next;
    }
    doc.ReleaseNode(opponents);
    doc.ReleaseNode(root);
    return true;
}
