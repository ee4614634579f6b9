// The Smooth shape's operations, also run as auto smoothing after a stroke.
// First version: chosen as a shape they answer that they are not
// implemented; as auto smoothing (no undo record asked) they do nothing.
#include "editors/TerrainEditor.h"

namespace {

void NotYet(CTerrainEditor* pEditor, bool bSaveUndo)
{
    if (bSaveUndo)
        pEditor->AnswerNotImplemented();
}

} // namespace

void CTerrainEditor::PointToolSmoothShape(float, float, bool bSaveUndo) { NotYet(this, bSaveUndo); }
void CTerrainEditor::SprayToolSmoothShape(float, float, bool bSaveUndo) { NotYet(this, bSaveUndo); }
void CTerrainEditor::LineToolSmoothShape(float, float, bool bSaveUndo) { NotYet(this, bSaveUndo); }
void CTerrainEditor::RectangleToolSmoothShape(float, float, bool bSaveUndo) { NotYet(this, bSaveUndo); }
void CTerrainEditor::EllipseToolSmoothShape(float, float, bool bSaveUndo) { NotYet(this, bSaveUndo); }
