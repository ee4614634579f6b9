/*
 * Pairs new[] with delete[] for string text, so an override has to replace both functions
 * together.
 */
#include "simbion/SimbionCallbacks.h"

void* CSimbionCallbacks::AllocateParamData(int nType, int nLength)
{
    if (nType != kAI_String || nLength < 0)
        return nullptr;
    return new char[size_t(nLength) + 1];
}

void CSimbionCallbacks::FreeParamData(AI_Param* pValue)
{
    if (pValue)
        delete[] pValue->OwnedText();
}
