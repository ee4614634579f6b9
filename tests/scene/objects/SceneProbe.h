// A scene object for tests: it writes every call it gets into a shared
// journal as "<name>.<call>", and runs an optional action in its update,
// its render and its collision calls, so a test can make it delete or
// create objects in the middle of a pass.
#pragma once

#include "app/services/MessageService.h"
#include "platform/NullDevice.h"
#include "scene/objects/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace scenetest {

using Journal = std::vector<std::string>;

class CProbe : public CGameObject {
public:
    CProbe(Journal* pJournal, std::string name, OBJECTTYPE type = OBJTYPE_NONE)
        : CGameObject(0xFFFFFFFF), m_pJournal(pJournal), m_name(std::move(name)), m_type(type)
    {
    }
    ~CProbe() override { Note("deleted"); }

    std::function<void(CProbe*)> onFrameMove;
    std::function<void(CProbe*)> onRender;
    std::function<void(CProbe*)> onRenderTransparent;
    std::function<void(CProbe*)> onParentDeleted;
    std::function<int(CProbe*)> onApplyCollision;
    // What the probe offers the collision pass, the picking and the map.
    BOUNDINGVOLUME volume;
    bool bHasVolume = false;
    float fPickDistance = FLT_MAX;
    // Set: the probe may be drawn anywhere in the opaque pass, sorted by it.
    std::optional<float> opaqueDistance;
    bool bHitOnMap = false;
    bool bContainsPoint = false;
    float afExtent[4] = {FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX};

    const std::string& Name() const { return m_name; }

    void FrameMove() override
    {
        Note("move");
        // Called on a copy: the action may delete this probe.
        if (auto action = onFrameMove)
            action(this);
    }
    void Render(IDirect3DDevice9*) override
    {
        Note("render");
        if (onRender)
            onRender(this);
    }
    bool GetOpaqueDrawDistance(float* pfDistance) override
    {
        if (opaqueDistance)
            *pfDistance = *opaqueDistance;
        return opaqueDistance.has_value();
    }
    void RenderTransparent(IDirect3DDevice9*) override
    {
        Note("transparent");
        if (onRenderTransparent)
            onRenderTransparent(this);
    }
    void Archive(int force) override { Note("archive" + std::to_string(force)); }
    HRESULT InitDeviceObjects(IDirect3DDevice9*) override
    {
        Note("init");
        return S_OK;
    }
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override
    {
        Note("restore");
        return S_OK;
    }
    void InvalidateDeviceObjects() override { Note("invalidate"); }
    void DeleteDeviceObjects() override { Note("delete-device"); }
    void OnParentDeleted(CGameObject*) override
    {
        Note("orphaned");
        if (auto action = onParentDeleted)
            action(this);
    }
    OBJECTTYPE GetType() override { return m_type; }
    bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) override
    {
        if (bHasVolume)
            *pVolume = volume;
        return bHasVolume;
    }
    void OnCollision(CGameObject* pOther, COLLISIONINFO*) override
    {
        Note("hit-by-" + static_cast<CProbe*>(pOther)->Name());
    }
    int ApplyCollision(COLLISIONINFO*) override
    {
        Note("apply");
        if (auto action = onApplyCollision)
            return action(this);
        return 0;
    }
    float Pick(const D3DXMATRIX*, const D3DXVECTOR3*) override { return fPickDistance; }
    bool HitTest(const POINT*, const D3DXVECTOR2*) override { return bHitOnMap; }
    bool ContainsPoint(const D3DXVECTOR2*) override { return bContainsPoint; }
    void DrawOnMap(QPainter*, const int[2], const float[4]) override { Note("map"); }
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override
    {
        pDoc->ReleaseNode(pDoc->AddElement(parent, m_name.c_str(), nullptr));
    }
    int GetName(char* buf, int size) override
    {
        if (size < static_cast<int>(m_name.size()) + 1)
            return static_cast<int>(m_name.size()) + 1;
        m_name.copy(buf, m_name.size());
        buf[m_name.size()] = '\0';
        return 0;
    }
    void GetMapExtent(float* pMinX, float* pMaxX, float* pMinY, float* pMaxY) override
    {
        *pMinX = std::min(*pMinX, afExtent[0]);
        *pMaxX = std::max(*pMaxX, afExtent[1]);
        *pMinY = std::min(*pMinY, afExtent[2]);
        *pMaxY = std::max(*pMaxY, afExtent[3]);
    }

    // Places the probe and gives it a cube of half-size r and a sphere of
    // radius r about its position.
    void SetBody(float x, float y, float z, float r)
    {
        D3DXMatrixTranslation(GetWorldMatrix(), x, y, z);
        bHasVolume = true;
        volume.vCenter = D3DXVECTOR3(x, y, z);
        volume.fRadius = r;
        volume.vBoxMin = D3DXVECTOR3(-r, -r, -r);
        volume.vBoxMax = D3DXVECTOR3(r, r, r);
    }

private:
    void Note(const std::string& call) { m_pJournal->push_back(m_name + "." + call); }

    Journal* m_pJournal;
    std::string m_name;
    OBJECTTYPE m_type;
};

// Leaves the scene as it found it: no objects, no selection, no window.
class SceneTest : public testing::Test {
protected:
    void SetUp() override
    {
        CMessageService::SetRecording(true);
        CMessageService::ClearRecorded();
    }
    void TearDown() override
    {
        CGameObject::DeleteAll();
        CGameObject::SetSelected(nullptr);
        CGameObject::SetMainWindow(nullptr);
        CMessageService::ClearRecorded();
    }

    CProbe* Make(const std::string& name, OBJECTTYPE type = OBJTYPE_NONE)
    {
        return new CProbe(&journal, name, type);
    }

    // The journal entries that end with the call.
    std::vector<std::string> Calls(const std::string& call) const
    {
        std::vector<std::string> names;
        const std::string suffix = "." + call;
        for (const std::string& entry : journal) {
            if (entry.size() > suffix.size() &&
                entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(entry.substr(0, entry.size() - suffix.size()));
        }
        return names;
    }

    Journal journal;
};

// A scene on the null recording device. The scene forgets the device before
// it goes, so later objects do not restore themselves on a freed device.
class SceneDeviceTest : public SceneTest {
protected:
    void TearDown() override
    {
        SceneTest::TearDown();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::InitAllDeviceObjects(nullptr);
    }

    platform::gfx::NullBackend& Recorder() const { return device.Recorder(); }

    nulltest::NullDevice device;
};

using Names = std::vector<std::string>;

} // namespace scenetest
