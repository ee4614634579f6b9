// Where a building's mesh is generated: pieces (a quad, a dome, a doorway)
// are put together one at a time and then committed whole, so a piece that
// would not fit the arrays is dropped entirely and never leaves an index to
// a vertex that was not written. Without arrays the writer only counts,
// which is how a mesh is sized before it is built.
#pragma once

#include "buildings/BuildingVertex.h"

#include <vector>

class CBuildingMeshWriter {
public:
    // A counting writer: nothing is stored.
    CBuildingMeshWriter();
    CBuildingMeshWriter(BUILDINGVERTEX* pVertices, int nVertexCapacity, WORD* pIndices, int nIndexCapacity);

    // The current piece: vertices and triangles numbered within the piece.
    int AddVertex(const BUILDINGVERTEX& v);
    void AddTriangle(int a, int b, int c);
    BUILDINGVERTEX& PieceVertex(int i) { return m_piece[i]; }
    int GetPieceVertexCount() const { return int(m_piece.size()); }
    void EndPiece();

    // What the mesh needs, whether or not it all fitted.
    int GetVertexCount() const { return m_nVertexCount; }
    int GetIndexCount() const { return m_nIndexCount; }
    // What was stored.
    int GetWrittenVertexCount() const { return m_nWrittenVertices; }
    int GetWrittenIndexCount() const { return m_nWrittenIndices; }

private:
    BUILDINGVERTEX* m_pVertices;
    int m_nVertexCapacity;
    WORD* m_pIndices;
    int m_nIndexCapacity;
    int m_nVertexCount = 0;
    int m_nIndexCount = 0;
    int m_nWrittenVertices = 0;
    int m_nWrittenIndices = 0;
    std::vector<BUILDINGVERTEX> m_piece;
    std::vector<int> m_pieceIndices;
};
