// The Brush tool's operations. First version: each answers that it is not
// implemented, which also ends the stroke.
#include "editors/TerrainEditor.h"

void CTerrainEditor::BrushToolBoxShape(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::BrushToolSphereShape(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::BrushToolRubberStamp(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::BrushToolProfileShape(float, float) { AnswerNotImplemented(); }
