// What the editor remembers between runs (the panel's choices and the
// current tool) and the class-wide profile curve of the Profile shape.
#include "editors/TerrainEditor.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/services/RegistrySettings.h"
#include "editors/TerrainToolPanel.h"

#include <algorithm>
#include <cstdio>

namespace {

const char kSection[] = "Terrain Editor";
constexpr float kDefaultValue = 5;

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
    // An edit left unreadable keeps the number stored before it.
    const float height = m_pPanel->GetHeight(), range = m_pPanel->GetRange();
    if (!CTerrainToolPanel::IsNoValue(height))
        WriteRegistryFloat(kSection, "Height", height);
    if (!CTerrainToolPanel::IsNoValue(range))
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
    std::snprintf(text, sizeof text, "%f", double(ReadRegistryFloat(kSection, "Height", kDefaultValue)));
    m_pPanel->SetHeightText(text);
    std::snprintf(text, sizeof text, "%f", double(ReadRegistryFloat(kSection, "Range", kDefaultValue)));
    m_pPanel->SetRangeText(text);
    m_pPanel->SetAutoSmooth(ReadRegistryFlag(kSection, "Auto Smooth", true));
    SelectTool(int(ReadRegistryChoice(kSection, "Current Tool", DWORD(kToolPoint), kToolCommands)));
}
