// The building texture atlas: the tile groups of "BuildingTextures.xml" and
// the doorway outlines read from "DoorwayTemplate.bmp", shared by all
// buildings, read with the first and freed with the last.
#include "buildings/Building.h"

#include "app/services/CleanEnd.h"
#include "app/xml/FileNumber.h"
#include "platform/d3dx/ImageDecoder.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Process.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

bool CBuilding::s_bTexturesLoaded = false;
int CBuilding::s_nAtlasWidth = 0;
int CBuilding::s_nAtlasHeight = 0;
std::vector<BldgTextureSpec> CBuilding::s_Groups[kTextureGroupCount];

namespace {

constexpr const char* kGroupNames[CBuilding::kTextureGroupCount] = {
    "DoorTextures",    "WindowTextures", "CorniceTextures", "DomeTextures",  "AwningTextures",
    "BalconyTextures", "RoofTextures",   "WallTextures",    "ColorTextures",
};
constexpr const char* kSpecsCaption = "CBuilding::LoadTextureSpecs()";
// Outline points beyond these are ignored, of either colour.
constexpr size_t kMaxOutlinePoints = 200;
constexpr DWORD kMarkThreshold = 200;

// Every texture coordinate is divided by the atlas size, and every tile is
// held inside it. A size the device cannot take is held to 1..kMaxAtlasSide;
// none at all (0, below, or missing: the file's default is 0) takes the
// doorway template's, which is laid out like the atlas. Either is said once.
int ReadAtlasSide(CXmlDocument* pDoc, XMLNODE root, const char* pszName, UINT nTemplateSide)
{
    const int nTemplate = std::clamp(int(std::min<UINT>(nTemplateSide, CBuilding::kMaxAtlasSide)), 1,
                                     CBuilding::kMaxAtlasSide);
    char* pszText = pDoc->GetStringAttribute(root, pszName, nullptr);
    const bool bThere = pszText != nullptr;
    delete[] pszText;
    if (bThere)
        return pDoc->GetCheckedIntAttribute(root, pszName, nTemplate, 1, CBuilding::kMaxAtlasSide, true);
    SayRefusedFileNumber(pDoc->GetPath(), pszName, "", "is missing", std::to_string(nTemplate) + " is used");
    return nTemplate;
}

// "DoorwayTemplate.bmp", decoded; a file that cannot be read ends the
// program with its box.
platform::d3dx::Image LoadDoorwayTemplate()
{
    std::string bytes;
    platform::d3dx::Image image;
    bool bRead = false;
    {
        // The box below says why, once.
        platform::fs::CallerSaysRefusals callerSays;
        bRead = platform::fs::ReadWholeFile("DoorwayTemplate.bmp", &bytes, platform::fs::FileKind::kPicture);
    }
    if (!bRead || !platform::d3dx::DecodeImage(bytes.data(), UINT(bytes.size()), image)) {
        const std::string text = "Required file DoorwayTemplate.bmp\ncannot be loaded.\nProgram will now terminate.\n\n"
                                 "DoorwayTemplate.bmp: " + WhyPictureNotLoaded("DoorwayTemplate.bmp");
        MessageBox(nullptr, text.c_str(), "Quenlow", MB_OK | MB_ICONERROR);
        MarkCleanEnd();
        ExitProcess(1);
    }
    return image;
}

DWORD Red(DWORD argb) { return (argb >> 16) & 0xFF; }
DWORD Green(DWORD argb) { return (argb >> 8) & 0xFF; }

// The red marks of every row of the template, left to right. A door tile's
// inner points are then found row by row at the cost of its rows, not its
// pixels: 256 door tiles as large as a 4096-pixel template would otherwise
// take billions of reads.
std::vector<std::vector<int>> RedColumnsByRow(const platform::d3dx::Image& image)
{
    std::vector<std::vector<int>> rows(image.height);
    for (UINT y = 0; y < image.height; ++y)
        for (UINT x = 0; x < image.width; ++x)
            if (Red(image.pixels[size_t(y) * image.width + x]) > kMarkThreshold)
                rows[y].push_back(int(x));
    return rows;
}

} // namespace

void CBuilding::LoadTextureSpecs()
{
    if (s_bTexturesLoaded)
        return;
    CXmlDocument doc;
    HRESULT hr = S_OK;
    {
        // The box below says why, once.
        platform::fs::CallerSaysRefusals callerSays;
        hr = doc.Load("BuildingTextures.xml");
    }
    if (hr != S_OK) {
        // A damaged file is there all the same: saying it is missing would
        // send the user looking for it; one that is no file (a folder, a
        // loop of links) is neither missing nor damaged.
        const std::string text = platform::fs::FileExists("BuildingTextures.xml") ||
                                         platform::fs::IsRefused("BuildingTextures.xml", platform::fs::FileKind::kXml)
                                     ? "Can't read BuildingTextures.xml file: " + doc.GetLoadFailure()
                                     : std::string("Can't find BuildingTextures.xml file");
        MessageBox(nullptr, text.c_str(), kSpecsCaption, MB_OK | MB_ICONERROR);
        MarkCleanEnd();
        ExitProcess(1);
    }
    XMLNODE root = doc.GetRootElement();
    if (root == INVALID_XMLNODE) {
        MessageBox(nullptr, "BuildingTextures.xml file bad format", kSpecsCaption, MB_OK | MB_ICONERROR);
        MarkCleanEnd();
        ExitProcess(1);
    }
    // The template first: its size stands in for an atlas size the file
    // does not give.
    const platform::d3dx::Image doorways = LoadDoorwayTemplate();
    s_nAtlasWidth = ReadAtlasSide(&doc, root, "Width", doorways.width);
    s_nAtlasHeight = ReadAtlasSide(&doc, root, "Height", doorways.height);
    for (int g = 0; g < kTextureGroupCount; ++g)
        ReadTextureGroup(&doc, root, kGroupNames[g], &s_Groups[g]);
    doc.ReleaseNode(root);
    TraceDoorways(doorways);
    s_bTexturesLoaded = true;
}

int CBuilding::ReadTextureGroup(CXmlDocument* pDoc, XMLNODE root, const char* pszName,
                                std::vector<BldgTextureSpec>* pOut)
{
    XMLNODE group = pDoc->FindChild(root, pszName);
    if (group == INVALID_XMLNODE)
        return 0;
    int nCount = pDoc->GetChildCount(group);
    if (nCount > kMaxTilesPerGroup) {
        SayFileCountHeld(pDoc->GetPath(), pszName, nCount, "tiles", kMaxTilesPerGroup);
        nCount = kMaxTilesPerGroup;
    }
    if (nCount > 0) {
        pOut->assign(size_t(nCount), BldgTextureSpec());
        XMLNODE child = pDoc->FindChild(group, nullptr);
        for (int i = 0; i < nCount && child != INVALID_XMLNODE; ++i) {
            (*pOut)[size_t(i)].Load(pDoc, child, s_nAtlasWidth, s_nAtlasHeight);
            XMLNODE next = pDoc->GetNextSibling(child);
            pDoc->ReleaseNode(child);
            child = next;
        }
        if (child != INVALID_XMLNODE)
            pDoc->ReleaseNode(child);
    }
    pDoc->ReleaseNode(group);
    return nCount;
}

void CBuilding::InitializeOpenings(HINSTANCE) { TraceDoorways(LoadDoorwayTemplate()); }

void CBuilding::TraceDoorways(const platform::d3dx::Image& image)
{
    // Pixels outside the image read as black: a tile reaching past the
    // bitmap's edge must not read past its pixels.
    auto pixel = [&](int x, int y) -> DWORD {
        if (x < 0 || y < 0 || x >= int(image.width) || y >= int(image.height))
            return 0;
        return image.pixels[size_t(y) * image.width + size_t(x)];
    };
    const std::vector<std::vector<int>> redColumns = RedColumnsByRow(image);
    std::vector<BldgTextureSpec>& doors = s_Groups[kDoorTextures];
    for (size_t d = 0; d < doors.size(); ++d) {
        BldgTextureSpec& t = doors[d];
        const int X = t.TextureX, Y = t.TextureY, w = t.TextureWidth, h = t.TextureHeight;
        std::vector<POINT> outer;
        auto addOuter = [&](int px, int py, POINT p) {
            if (outer.size() < kMaxOutlinePoints && Green(pixel(px, py)) > kMarkThreshold)
                outer.push_back(p);
        };
        for (int i = 0; i < h; ++i)
            addOuter(X, Y + h - 1 - i, POINT{0, i});
        for (int j = 1; j < w; ++j)
            addOuter(X + j, Y, POINT{j, h - 1});
        for (int a = h - 2; a >= 0; --a)
            addOuter(X + w - 1, Y + h - 1 - a, POINT{w - 1, a});
        t.Outline.clear();
        if (outer.empty())
            continue;
        // Row by row from the bottom, each from the left; only rows inside
        // the bitmap hold marks (the rest reads black), and no mark counts
        // once the list is full.
        std::vector<POINT> inner;
        for (int k = 0; k < h && inner.size() < kMaxOutlinePoints; ++k) {
            const int y = Y + h - 1 - k;
            if (y < 0 || y >= int(image.height))
                continue;
            const std::vector<int>& row = redColumns[size_t(y)];
            for (auto x = std::lower_bound(row.begin(), row.end(), X);
                 x != row.end() && *x < X + w && inner.size() < kMaxOutlinePoints; ++x)
                inner.push_back(POINT{*x - X, k});
        }
        if (inner.size() != outer.size()) {
            char text[96];
            std::snprintf(text, sizeof text, "Green pixels not equal to red pixels for doorway %d", int(d));
            MessageBox(nullptr, text, "CBuilding::InitializeOpenings()", MB_OK | MB_ICONERROR);
            continue;
        }
        t.Outline = PairOutlinePoints(outer, inner);
    }
}

std::vector<POINT> CBuilding::PairOutlinePoints(const std::vector<POINT>& outer, const std::vector<POINT>& inner)
{
    std::vector<POINT> outline;
    std::vector<bool> taken(inner.size(), false);
    for (const POINT& o : outer) {
        int nBest = -1;
        long long nBestDistance = 0;
        for (size_t i = 0; i < inner.size(); ++i) {
            if (taken[i])
                continue;
            const long long dx = inner[i].x - o.x, dy = inner[i].y - o.y;
            const long long nDistance = dx * dx + dy * dy;
            // Strictly nearer replaces, so the first collected wins a tie.
            if (nBest < 0 || nDistance < nBestDistance) {
                nBest = int(i);
                nBestDistance = nDistance;
            }
        }
        if (nBest < 0)
            break;
        taken[size_t(nBest)] = true;
        outline.push_back(o);
        outline.push_back(inner[size_t(nBest)]);
    }
    return outline;
}

const BldgTextureSpec& CBuilding::GetTexture(int nGroup, int nIndex)
{
    static const BldgTextureSpec kNoTile;
    const std::vector<BldgTextureSpec>& group = s_Groups[nGroup];
    if (group.empty())
        return kNoTile;
    return group[size_t(std::clamp(nIndex, 0, int(group.size()) - 1))];
}

void CBuilding::FreeTextureSpecs()
{
    for (std::vector<BldgTextureSpec>& group : s_Groups)
        group.clear();
    s_bTexturesLoaded = false;
}

void CBuilding::GetDefaultColorCoords(float* pU, float* pV)
{
    const std::vector<BldgTextureSpec>& colors = s_Groups[kColorTextures];
    if (colors.empty() || s_nAtlasWidth <= 0 || s_nAtlasHeight <= 0) {
        *pU = *pV = 0;
        return;
    }
    *pU = float(colors[0].TextureX) / float(s_nAtlasWidth);
    *pV = float(colors[0].TextureY) / float(s_nAtlasHeight);
}

float CBuilding::GetTileScale() const
{
    const BldgDesc& d = m_Desc;
    const BldgTextureSpec& D = GetTexture(kDoorTextures, d.DoorTex);
    float fSum = d.GrndFloorHeight / D.WorldHeight + (d.Xdim / float(d.XdoorRepeat)) / D.WorldWidth +
                 (d.Ydim / float(d.YdoorRepeat)) / D.WorldWidth;
    if (d.Stories < 2)
        return fSum / 3;
    const BldgTextureSpec& W = GetTexture(kWindowTextures, d.WindowTex);
    fSum += d.UpperFloorHeight / W.WorldHeight + (d.Xdim / float(d.XwindowRepeat)) / W.WorldWidth +
            (d.Ydim / float(d.YwindowRepeat)) / W.WorldWidth;
    return fSum / 6;
}

BUILDINGVERTEX::BUILDINGVERTEX(const D3DXVECTOR3& pos, const D3DXVECTOR3& normal, float u, float v, float colorU,
                               float colorV)
    : p(pos), n(normal), tu(u), tv(v), cu(colorU), cv(colorV)
{
    if (cu == FLT_MAX || cv == FLT_MAX) {
        float du, dv;
        CBuilding::GetDefaultColorCoords(&du, &dv);
        if (cu == FLT_MAX)
            cu = du;
        if (cv == FLT_MAX)
            cv = dv;
    }
}
