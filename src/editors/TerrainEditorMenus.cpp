/*
 * Keeps the terrain editor's commands as constant tables and hands them to callers. Three
 * accessors return a pointer to a table and write its length through pCount; two lookups search a
 * table by command id and return a string. The CTerrainEditor ids are the only link between the
 * tables, so a new command has to be entered by hand in each one that should offer it. Nothing
 * here changes at run time, so calls may come in any order and returned pointers stay valid.
 */
#include "editors/TerrainEditorMenus.h"

#include "editors/TerrainEditor.h"

#include <Qt>

#include <iterator>

namespace terraineditor {
namespace {

using E = CTerrainEditor;

// A {-1, 0} pair separates two groups. The first number is the image, not the position: the first
// button shows image 1 and the last one image 0.
const planner::ToolbarButton kButtons[] = {
    {1, E::kCmdMaxContrast}, {10, E::kCmdOpenBitmap}, {-1, 0},
    {8, E::kToolZoomIn},     {9, E::kToolZoomOut},    {-1, 0},
    {6, E::kCmdUndo},        {7, E::kCmdRedo},        {-1, 0},
    {2, E::kToolPoint},      {3, E::kToolLine},       {4, E::kToolRectangle},
    {5, E::kToolEllipse},    {11, E::kToolSpray},     {12, E::kToolBrush},
    {13, E::kToolRamp},      {-1, 0},                 {0, E::kCmdEditMissions},
};

const planner::MenuItem kMenu[] = {
    {E::kCmdMaxContrast, "Maximize contrast\tCtrl+C"},
    {E::kCmdOpenBitmap, "Open bitmap\tCtrl+O"},
    {0, nullptr},
    {E::kToolZoomIn, "Zoom in"},
    {E::kToolZoomOut, "Zoom out"},
    {0, nullptr},
    {E::kCmdUndo, "Undo\tCtrl+Z"},
    {E::kCmdRedo, "Redo\tCtrl+Y"},
    {0, nullptr},
    {E::kToolPoint, "Point tool\tCtrl+P"},
    {E::kToolLine, "Line tool\tCtrl+L"},
    {E::kToolRectangle, "Rectangle tool\tCtrl+R"},
    {E::kToolEllipse, "Ellipse tool\tCtrl+E"},
    {E::kToolSpray, "Airbrush tool\tCtrl+X"},
    {E::kToolBrush, "Brush tool\tCtrl+N"},
    {E::kToolRamp, "Ramp tool\tCtrl+A"},
    {0, nullptr},
    {E::kCmdEditMissions, "Edit missions\tCtrl+M"},
    {E::kCmdProfileCurve, "Edit profile curve\tCtrl+D"},
};

// These entries bind the keys. The Ctrl+ texts in kMenu and kTips are only labels, so a changed
// key must be changed there too.
const planner::Accelerator kKeys[] = {
    {Qt::Key_C, true, E::kCmdMaxContrast}, {Qt::Key_O, true, E::kCmdOpenBitmap},
    {Qt::Key_Z, true, E::kCmdUndo},        {Qt::Key_Y, true, E::kCmdRedo},
    {Qt::Key_P, true, E::kToolPoint},      {Qt::Key_L, true, E::kToolLine},
    {Qt::Key_R, true, E::kToolRectangle},  {Qt::Key_E, true, E::kToolEllipse},
    {Qt::Key_X, true, E::kToolSpray},      {Qt::Key_N, true, E::kToolBrush},
    {Qt::Key_A, true, E::kToolRamp},       {Qt::Key_M, true, E::kCmdEditMissions},
    {Qt::Key_D, true, E::kCmdProfileCurve},
};

struct Text {
    int nCommand;
    const char* pszText;
};

// The profile curve has no entry, so ToolTip returns null for it.
const Text kTips[] = {
    {E::kCmdMaxContrast, "Maximize editor contrast (Ctrl+C)"},
    {E::kCmdOpenBitmap, "Load rubber-stamp data from bitmap (Ctrl+O)"},
    {E::kToolZoomIn, "Zoom-in tool"},
    {E::kToolZoomOut, "Zoom-out tool"},
    {E::kCmdUndo, "Undo (Ctrl+Z)"},
    {E::kCmdRedo, "Redo (Ctrl+Y)"},
    {E::kToolPoint, "Point tool (Ctrl+P)"},
    {E::kToolLine, "Line tool (Ctrl+L)"},
    {E::kToolRectangle, "Rectangle tool (Ctrl+R)"},
    {E::kToolEllipse, "Ellipse tool (Ctrl+E)"},
    {E::kToolSpray, "Spray tool (Ctrl+X)"},
    {E::kToolBrush, "Brush tool (Ctrl+N)"},
    {E::kToolRamp, "Ramp tool (Ctrl+A)"},
    {E::kCmdEditMissions, "Switch to mission edit mode (Ctrl+M)"},
};

const Text kToolNames[] = {
    {E::kToolPoint, "Point tool"},     {E::kToolLine, "Line tool"},   {E::kToolRectangle, "Rectangle tool"},
    {E::kToolEllipse, "Ellipse tool"}, {E::kToolSpray, "Spray tool"}, {E::kToolBrush, "Brush tool"},
    {E::kToolRamp, "Ramp tool"},
};

// Scans from the front, so the first of two entries with one id would win. The caller gets the
// literal itself and must not free it.
const char* Find(const Text* pTexts, int nCount, int nCommand)
{
    for (int i = 0; i < nCount; ++i)
        if (pTexts[i].nCommand == nCommand)
            return pTexts[i].pszText;
    return nullptr;
}

} // namespace

// pCount must not be null. The count includes the separators: 18 entries for 14 commands.
const planner::ToolbarButton* ToolbarButtons(int* pCount)
{
    *pCount = int(std::size(kButtons));
    return kButtons;
}

const planner::MenuItem* MenuItems(int* pCount)
{
    *pCount = int(std::size(kMenu));
    return kMenu;
}

const planner::Accelerator* Accelerators(int* pCount)
{
    *pCount = int(std::size(kKeys));
    return kKeys;
}

const char* ToolTip(int nCommand) { return Find(kTips, int(std::size(kTips)), nCommand); }

const char* ToolName(int nTool)
{
    const char* name = Find(kToolNames, int(std::size(kToolNames)), nTool);
    // The blank replaces Find's null, so callers can use the result as text untested.
    return name ? name : " ";
}

} // namespace terraineditor
