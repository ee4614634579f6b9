// What the editor remembers between runs (the panel's choices and the
// current tool) and the class-wide profile curve of the Profile shape.
#include "editors/TerrainEditor.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/services/RegistrySettings.h"
#include "app/xml/FileNumber.h"
#include "editors/TerrainToolPanel.h"

#include <algorithm>
#include <cstdio>

namespace {

const char kSection[] = "Terrain Editor";
constexpr float kDefaultValue = 5;

FileNumberRange HeightRange() { return {-CTerrainEditor::GetMaxHeight(), CTerrainEditor::GetMaxHeight()}; }
// A negative Range is no Range at all: the default stands in for it.
FileNumberRange RangeRange() { return {0.0f, CTerrainEditor::GetMaxRange(), true}; }

bool IsInRange(float fValue, const FileNumberRange& range)
{
    return fValue >= range.fLowest && fValue <= range.fHighest;
}

} // namespace

bool CTerrainEditor::s_bSprayActive = false;
bool CTerrainEditor::s_bBrushActive = false;
bool CTerrainEditor::s_bProfileLoadPending = true;
// Edge to centre to edge; the twentieth entry stays 0 for the lookups that
// step one past the edge.
float CTerrainEditor::s_fProfile[20] = {0,        0.05f,    0.1f,     0.195489f, 0.285714f, 0.451128f, 0.691729f,
                                        0.842105f, 0.947368f, 1,        0.947368f, 0.842105f, 0.691729f, 0.451128f,
                                        0.285714f, 0.195489f, 0.1f,     0.05f,     0,         0};

void CTerrainEditor::GetProfile(float* pValues, int nCount)
{
    std::copy(s_fProfile, s_fProfile + std::clamp(nCount, 0, kProfileLength), pValues);
}

void CTerrainEditor::SetProfile(const float* pValues, int nCount)
{
    std::copy(pValues, pValues + std::clamp(nCount, 0, kProfileLength), s_fProfile);
}

void CTerrainEditor::SaveToolSettings()
{
    if (!m_pPanel)
        return;
    WriteRegistryDword(kSection, "Shape", DWORD(m_pPanel->GetShape()));
    WriteRegistryDword(kSection, "Mode", DWORD(m_pPanel->GetMode()));
    // An edit left unreadable, or holding what the tools refuse, keeps the
    // number stored before it: the next start would only refuse it again.
    const float height = m_pPanel->GetHeight(), range = m_pPanel->GetRange();
    if (!CTerrainToolPanel::IsNoValue(height) && IsInRange(height, HeightRange()))
        WriteRegistryFloat(kSection, "Height", height);
    if (!CTerrainToolPanel::IsNoValue(range) && IsInRange(range, RangeRange()))
        WriteRegistryFloat(kSection, "Range", range);
    WriteRegistryDword(kSection, "Auto Smooth", m_pPanel->IsAutoSmooth() ? 1 : 0);
    WriteRegistryDword(kSection, "Current Tool", DWORD(m_nTool));
}

void CTerrainEditor::LoadToolSettings()
{
    const int shape = int(ReadRegistryChoice(kSection, "Shape", 0, 0, CTerrainToolPanel::kShapeCount - 1));
    m_pPanel->SetShape(shape);
    SendMessage(m_hWnd, WM_APP_TOOL_VALUE, 0, LPARAM(shape));
    m_pPanel->SetMode(int(ReadRegistryChoice(kSection, "Mode", 0, 0, CTerrainToolPanel::kModeCount - 1)));
    char text[32];
    // Held to what the tools take, and said in the log, rather than refused
    // only at the first stroke.
    std::snprintf(text, sizeof text, "%f",
                  double(ReadCheckedRegistryFloat(kSection, "Height", kDefaultValue, HeightRange())));
    m_pPanel->SetHeightText(text);
    std::snprintf(text, sizeof text, "%f",
                  double(ReadCheckedRegistryFloat(kSection, "Range", kDefaultValue, RangeRange())));
    m_pPanel->SetRangeText(text);
    m_pPanel->SetAutoSmooth(ReadRegistryFlag(kSection, "Auto Smooth", true));
    SelectTool(int(ReadRegistryChoice(kSection, "Current Tool", DWORD(kToolPoint), kToolCommands)));
}
