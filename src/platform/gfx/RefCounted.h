// The reference counting that the device and its objects share: created with
// one reference, deleted when the last one is released.
#pragma once

#include "platform/win/WinTypes.h"

namespace platform::gfx {

class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    virtual DWORD AddRef() { return ++m_references; }
    virtual DWORD Release()
    {
        const DWORD left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~RefCounted() = default;

private:
    DWORD m_references = 1;
};

// Releases the object, if any, and forgets it.
template <class T>
void SafeRelease(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// Holds one reference for as long as it points at an object.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(const RefPtr& other) { Reset(other.m_object); }
    RefPtr& operator=(const RefPtr& other) { Reset(other.m_object); return *this; }
    ~RefPtr() { Reset(nullptr); }

    void Reset(T* object)
    {
        if (object)
            object->AddRef();
        if (m_object)
            m_object->Release();
        m_object = object;
    }
    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

} // namespace platform::gfx
