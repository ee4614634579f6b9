// The Rectangle and Ellipse tools' operations. First version: each answers
// that it is not implemented.
#include "editors/TerrainEditor.h"

void CTerrainEditor::RectangleToolBoxShape(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::RectangleToolSphereShape(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::RectangleToolRubberStamp(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::RectangleToolProfileShape(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::EllipseToolBoxShape(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::EllipseToolSphereShape(float, float) { AnswerNotImplemented(); }
void CTerrainEditor::EllipseToolProfileShape(float, float) { AnswerNotImplemented(); }
