// What the behaviour engine calls back into the program with: the action
// and predicate callbacks of its entities, and the allocator of string text
// inside parameter values, so that text made on one side is freed on the
// same heap by the other. The program derives its own callbacks from this.
#pragma once

#include "simbion/AI_Param.h"

class CSimbionCallbacks {
public:
    virtual ~CSimbionCallbacks() = default;

    // The entity argument is the engine's; the program's callbacks ignore it.
    virtual void OnAction(int nAction, int nEntity, const AI_ParamList& params) = 0;
    virtual AI_Param OnPredicate(int nPredicate, int nEntity, const AI_ParamList& params) = 0;
    // Storage of nLength + 1 bytes for text (nType kAI_String); null for any
    // other type.
    virtual void* AllocateParamData(int nType, int nLength);
    // Releases the text of a kAI_String value; other values own nothing.
    virtual void FreeParamData(AI_Param* pValue);
};
