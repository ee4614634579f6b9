// A scene object for message-archive tests: it archives one number in a
// camera-sized message and remembers the numbers played back to it.
#pragma once

#include "app/archive/MessageArchive.h"
#include "scene/objects/GameObject.h"

#include <cstdint>
#include <cstring>
#include <vector>

class ArchiveProbe : public CGameObject {
public:
    ArchiveProbe() : CGameObject(0) {}
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

    void Archive(int force) override
    {
        // An unchanged value is written again only when force is nonzero. As archived starts at -1
        // and value at 0, the first unforced call on a fresh probe does write.
        if (!force && value == archived)
            return;
        archived = value;
        // The number sits in element 0 and the other 18 floats are zero, 76 bytes with 4-byte
        // floats.
        float payload[19] = {value};
        CMessageArchive::WriteRecord(CMessageArchive::kMessageCamera, 3,
                                     reinterpret_cast<std::intptr_t>(this), payload, sizeof payload);
    }
    int PlayArchiveMessage(int nId, const void* pData) override
    {
        float first;
        // Copying the bytes needs no alignment of pData, which must hold at least one float; the
        // rest is ignored.
        std::memcpy(&first, pData, sizeof first);
        played.push_back(first);
        return 0;
    }

    static void SetTime(float fTime, float fElapsed) { SetSimulationTime(fTime, fElapsed, 1.0f); }

    float value = 0;
    float archived = -1;
    std::vector<float> played;
};
