// A window's pointer to a scene object it does not own, kept from one event
// to the next (the object of a drag, a rollover, a context menu or a page):
// it turns null as the object is deleted, whoever deletes it, and then
// tells its holder, which ends the drag, clears the name or falls back.
//
// It hears the deletion itself rather than looking the address up in the
// object list: a new object may be built where the deleted one stood, and a
// look-up would take it for the one that was held.
// Main thread only; neither copied nor moved (the watch holds its address).
#pragma once

#include "scene/objects/DeletionWatch.h"
#include "scene/objects/GameObject.h"

#include <functional>
#include <utility>

template <class T>
class CWatchedPointer {
public:
    explicit CWatchedPointer(std::function<void()> onDeleted = {}) : m_onDeleted(std::move(onDeleted)) {}
    CWatchedPointer(const CWatchedPointer&) = delete;
    CWatchedPointer& operator=(const CWatchedPointer&) = delete;

    CWatchedPointer& operator=(T* pObject)
    {
        m_pObject = pObject;
        m_pBase = pObject;
        return *this;
    }
    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    operator T*() const { return m_pObject; }

private:
    void OnDeleted(const CGameObject* pDeleted)
    {
        if (!m_pObject || pDeleted != m_pBase)
            return;
        m_pObject = nullptr;
        m_pBase = nullptr;
        // A copy: the holder may go while it handles the loss.
        if (const std::function<void()> onDeleted = m_onDeleted)
            onDeleted();
    }

    T* m_pObject = nullptr;
    // The same object as its base, taken while it was whole: the deletion is
    // announced by the base once the rest of the object has gone.
    const CGameObject* m_pBase = nullptr;
    std::function<void()> m_onDeleted;
    CDeletionWatch m_watch{[this](const CGameObject* pDeleted) { OnDeleted(pDeleted); }};
};
