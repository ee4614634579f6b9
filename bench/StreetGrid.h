// The street grids of the routing benchmarks: k streets along x and k along
// y, 10 apart, each reaching 5 beyond the outer ones, and optionally
// roadside bombs on every third link of every other street.
#pragma once

#include "routing/RoadsideBomb.h"
#include "routing/Street.h"

inline void ClearStreetGrid()
{
    CStreet::DeleteAll();
    CRoadsideBomb::DeleteAll();
}

inline void LayOutStreetGrid(int k, bool bBombs)
{
    ClearStreetGrid();
    const float fEnd = 10.0f * float(k) + 5;
    for (int i = 1; i <= k; ++i) {
        const D3DXVECTOR2 a(5, 10.0f * float(i)), b(fEnd, 10.0f * float(i));
        new CStreet(&a, &b, 2);
    }
    for (int i = 1; i <= k; ++i) {
        const D3DXVECTOR2 a(10.0f * float(i), 5), b(10.0f * float(i), fEnd);
        new CStreet(&a, &b, 2);
    }
    if (!bBombs)
        return;
    for (int row = 1; row <= k; row += 2) {
        for (int column = 1; column < k; column += 3) {
            const D3DXVECTOR2 at(10.0f * float(column) + 5, 10.0f * float(row));
            new CRoadsideBomb(&at, float(column % 4) / 4, float(row % 3) / 3);
        }
    }
}
