// Windows and dialogs that show or keep scene objects they do not own (a
// list of missions, a network of streets, the crossing a dialog was opened
// at) hear here of every scene object's deletion, whoever deletes it: the
// planner's Close mission and Delete, a scene or scenario load, the script,
// the end of a round. The holder drops what it kept, refreshes or closes.
//
// The announcement comes from CGameObject's destructor, when the object is
// already out of its class's list and its own part is gone: a handler
// compares the address with what it keeps and never calls the object.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

class CGameObject;

class CDeletionWatch {
public:
    using Handler = std::function<void(const CGameObject* pDeleted)>;

    // Listens from construction to destruction.
    explicit CDeletionWatch(Handler handler);
    ~CDeletionWatch();
    CDeletionWatch(const CDeletionWatch&) = delete;
    CDeletionWatch& operator=(const CDeletionWatch&) = delete;

    // Tells every watch; a handler may end watches, its own included.
    static void Announce(const CGameObject* pDeleted);

private:
    Handler m_handler;

    static std::vector<CDeletionWatch*>& Watches();
};
