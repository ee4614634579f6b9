#include "buildings/Building.h"

// There are no buildings yet whose faces could be marked.
void CBuilding::MarkAllFacesAlongSegment(const D3DXVECTOR2*, const D3DXVECTOR2*, float, bool) {}
