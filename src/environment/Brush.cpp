#include "environment/Brush.h"

void CBrush::DeleteAll() {}

void CBrush::ScatterRandom(int nCount) {}
