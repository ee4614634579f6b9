// The Line and Ramp tools' operations.
#include "editors/TerrainEditor.h"

void CTerrainEditor::LineToolBoxShape(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::LineToolSphereShape(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::LineToolProfileShape(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::RampToolBoxShape(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::RampToolSphereShape(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::RampToolProfileShape(float, float) { AnswerNotImplemented(); }
