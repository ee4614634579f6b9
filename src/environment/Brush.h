// Ground brush. So far only what loading a race course asks of it: clearing
// the brush and scattering it anew away from the course. No brush is placed
// or drawn yet, so both calls have nothing to do.
#pragma once

class CBrush {
public:
    static void DeleteAll();
    static void ScatterRandom(int nCount);
};
