// The index lists shared by every tile, one per level of detail. The
// outermost ring of cells is always drawn at full resolution and fanned into
// the coarser interior, so neighbouring tiles, which share their border
// samples, meet without cracks at any mix of levels.
#include "terrain/Terrain.h"

#include <algorithm>

namespace {

// Cell starts visited along one side: 0, 1, then every step, ending on the
// last cell (the border ring) whatever the step.
std::vector<int> CellStarts(int nLast, int nStep)
{
    std::vector<int> starts = {0};
    for (int i = 1; i < nLast; i += nStep)
        starts.push_back(i);
    starts.push_back(nLast);
    return starts;
}

class IndexWriter {
public:
    IndexWriter(int nWidth, std::vector<WORD>* pOut) : m_nWidth(nWidth), m_pOut(pOut) {}
    void Triangle(int i0, int j0, int i1, int j1, int i2, int j2)
    {
        m_pOut->push_back(Index(i0, j0));
        m_pOut->push_back(Index(i1, j1));
        m_pOut->push_back(Index(i2, j2));
    }

private:
    WORD Index(int i, int j) const { return WORD(i + j * m_nWidth); }
    int m_nWidth;
    std::vector<WORD>* m_pOut;
};

} // namespace

void CTerrain::BuildLevelIndices(int nLevel, int nWidth, int nHeight, std::vector<WORD>* pOut)
{
    pOut->clear();
    pOut->reserve(static_cast<std::size_t>(nWidth - 1) * (nHeight - 1) * 6);
    IndexWriter out(nWidth, pOut);
    const int s = 1 << nLevel;
    const int lastColumn = nWidth - 2;
    const int lastRow = nHeight - 2;
    for (int j : CellStarts(lastRow, s)) {
        for (int i : CellStarts(lastColumn, s)) {
            const int e = std::min(i + s, lastColumn);
            const int f = std::min(j + s, lastRow);
            const bool bSideColumn = i == 0 || i == lastColumn;
            const bool bSideRow = j == 0 || j == lastRow;
            if (bSideColumn && bSideRow) {
                out.Triangle(i, j, i + 1, j, i + 1, j + 1);
                out.Triangle(i, j, i + 1, j + 1, i, j + 1);
            } else if (j == 0) {
                out.Triangle(i, 0, e, 1, i, 1);
                for (int k = i; k < e; ++k)
                    out.Triangle(k, 0, k + 1, 0, e, 1);
            } else if (j == lastRow) {
                out.Triangle(i, j, e, j, e, j + 1);
                for (int k = i; k < e; ++k)
                    out.Triangle(i, j, k + 1, j + 1, k, j + 1);
            } else if (i == 0) {
                out.Triangle(0, j, 1, j, 1, f);
                for (int k = j; k < f; ++k)
                    out.Triangle(0, k, 1, f, 0, k + 1);
            } else if (i == lastColumn) {
                out.Triangle(i, j, i + 1, f, i, f);
                for (int k = j; k < f; ++k)
                    out.Triangle(i, j, i + 1, k, i + 1, k + 1);
            } else {
                out.Triangle(i, j, e, j, e, f);
                out.Triangle(i, j, e, f, i, f);
            }
        }
    }
}
