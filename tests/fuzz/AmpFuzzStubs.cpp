// What the animated-mesh records reach outside their files, in the fuzz
// build: the program's string copy, and a mesh's animation controller, of
// which there is none here (no record is re-mapped).
#include "platform/d3dx/D3DXAnimationController.h"
#include "scene/math/MathUtil.h"

#include <cstring>

char* StrDup(const char* text)
{
    if (!text)
        return nullptr;
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

HRESULT ID3DXAnimationController::GetAnimationSet(UINT, ID3DXAnimationSet**) const { return E_FAIL; }
