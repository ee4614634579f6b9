// The document's reading of a placement in the world: a matrix whose sixteen
// values are numbers may still place an object beyond any terrain.
#include "app/xml/XmlDocument.h"

#include "app/log/Log.h"

#include <algorithm>
#include <cmath>

D3DXMATRIX CXmlDocument::GetPlacementMatrixAttribute(XMLNODE node, const char* pszName)
{
    // Far beyond the largest terrain, in grid units: such a value is damage.
    constexpr float kWorldReach = 1e6f;
    D3DXMATRIX matrix = GetMatrixAttribute(node, pszName);
    const float* pfValues = &matrix._11;
    if (std::all_of(pfValues, pfValues + 16, [](float f) { return std::isfinite(f) && std::fabs(f) <= kWorldReach; }))
        return matrix;
    // Once per file and field: a scene read again, or many objects of it
    // alike, say it at the first.
    const std::string line =
        "ERROR: " + m_strPath + ": " + pszName + " is not a placement in the world; the identity is used";
    LogPrintOnce(m_strPath + '\n' + pszName + "\nplacement", line.c_str());
    D3DXMatrixIdentity(&matrix);
    return matrix;
}
