// What the height-field tools can take from the panel. A Range beyond the
// terrain's extent shapes nothing more than one of that extent, and reaches
// the ints of the tools' rectangles. A Height is raised (or dug) in one
// click: beyond what a 16-bit sample holds above the sea it leaves every
// sample it touches at the file's limit. Both are refused, said in the
// tools' own box, before anything is written; the settings read back at
// start are held to the same limits. The Height is judged only for a shape
// that uses it: the rubber stamp lays down its own relief and the smoothing
// moves nothing up or down by it.
#include "editors/TerrainEditor.h"

#include "editors/TerrainToolPanel.h"
#include "platform/math/NumberText.h"
#include "platform/win/MessageBox.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The highest a sample of the elevation file holds, in metres (and a
// sample dug from the sea level reaches one metre less deep).
constexpr float kHighestSampleMetres = 32767.0f;

} // namespace

float CTerrainEditor::GetMaxRange()
{
    const DEMHEADER* header = CTerrain::GetDEMHeader();
    return header ? float(std::max(header->nColumns, header->nRows)) : 0.0f;
}

float CTerrainEditor::GetMaxHeight()
{
    if (!CTerrain::GetDEMHeader())
        return 0.0f;
    // The Height is typed in grid units: the file's metres over its cell
    // size, as the refusal says it in six digits, so that the number said is
    // taken when typed. A rounding up of it saturates where it would overshoot.
    float said = 0.0f;
    platform::ScanFloat(platform::FormatG(CTerrain::MetersToGrid(kHighestSampleMetres)).c_str(), &said);
    return said;
}

bool CTerrainEditor::ShapeUsesHeight() const
{
    return m_nShape == kShapeBox || m_nShape == kShapeSphere || m_nShape == kShapeProfile;
}

bool CTerrainEditor::RefusesPanelValues(float depth, float range)
{
    if (CTerrainToolPanel::IsNoValue(depth)) {
        RefusePanelValue("Non-numeric value for depth");
        return true;
    }
    if (CTerrainToolPanel::IsNoValue(range)) {
        RefusePanelValue("Non-numeric value for range");
        return true;
    }
    if (range < 0) {
        RefusePanelValue("Negative range not allowed");
        return true;
    }
    if (range > GetMaxRange()) {
        RefusePanelValue(("Range larger than the terrain: at most " + platform::FormatG(GetMaxRange())).c_str());
        return true;
    }
    if (ShapeUsesHeight() && std::fabs(depth) > GetMaxHeight()) {
        RefusePanelValue(
            ("Height beyond what the elevation file holds: at most " + platform::FormatG(GetMaxHeight())).c_str());
        return true;
    }
    return false;
}
