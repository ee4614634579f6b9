/*
 * Collects one piece at a time in two vectors and, at EndPiece, counts it and copies it to the
 * caller's arrays if it fits whole. AddVertex and AddTriangle touch only the current piece, so
 * nothing counts or is stored until EndPiece.
 */
#include "buildings/BuildingMeshWriter.h"

#include <algorithm>

CBuildingMeshWriter::CBuildingMeshWriter() : CBuildingMeshWriter(nullptr, 0, nullptr, 0) {}

// The arrays stay the caller's: the writer neither frees nor grows them.
CBuildingMeshWriter::CBuildingMeshWriter(BUILDINGVERTEX* pVertices, int nVertexCapacity, WORD* pIndices,
                                         int nIndexCapacity)
    : m_pVertices(pVertices), m_nVertexCapacity(nVertexCapacity), m_pIndices(pIndices),
      m_nIndexCapacity(nIndexCapacity)
{
    m_piece.reserve(512);
    m_pieceIndices.reserve(2048);
}

int CBuildingMeshWriter::AddVertex(const BUILDINGVERTEX& v)
{
    m_piece.push_back(v);
    return int(m_piece.size()) - 1;
}

void CBuildingMeshWriter::AddTriangle(int a, int b, int c) { m_pieceIndices.insert(m_pieceIndices.end(), {a, b, c}); }

void CBuildingMeshWriter::EndPiece()
{
    const int nv = int(m_piece.size());
    const int ni = int(m_pieceIndices.size());
    // Counted before the fit is tested, so the totals give the full need even when pieces are
    // dropped.
    m_nVertexCount += nv;
    m_nIndexCount += ni;
    // 16-bit indices cannot reach past 65535 whatever the capacity.
    const bool bFits = m_pVertices && m_pIndices && m_nWrittenVertices + nv <= m_nVertexCapacity &&
                       m_nWrittenIndices + ni <= m_nIndexCapacity && m_nWrittenVertices + nv <= 65536;
    // A dropped piece does not stop the writer; a smaller one after it may still fit.
    if (bFits) {
        std::copy(m_piece.begin(), m_piece.end(), m_pVertices + m_nWrittenVertices);
        // Moves piece numbers to mesh numbers: with 8 vertices already written, index 2 becomes
        // 10.
        for (int i = 0; i < ni; ++i)
            m_pIndices[m_nWrittenIndices + i] = WORD(m_nWrittenVertices + m_pieceIndices[i]);
        m_nWrittenVertices += nv;
        m_nWrittenIndices += ni;
    }
    m_piece.clear();
    m_pieceIndices.clear();
}
