#include "scene/objects/DeletionWatch.h"

#include <algorithm>

CDeletionWatch::CDeletionWatch(Handler handler) : m_handler(std::move(handler)) { Watches().push_back(this); }

CDeletionWatch::~CDeletionWatch()
{
    std::vector<CDeletionWatch*>& watches = Watches();
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

std::vector<CDeletionWatch*>& CDeletionWatch::Watches()
{
    // Never destroyed: a watch held in a static may end after it would.
    static auto* watches = new std::vector<CDeletionWatch*>;
    return *watches;
}

void CDeletionWatch::Announce(const CGameObject* pDeleted)
{
    if (Watches().empty())
        return;
    // A handler that closes its window ends that window's watch, and may
    // end others: each is looked up again before it is called, and runs as
    // a copy that outlives its watch.
    const std::vector<CDeletionWatch*> snapshot = Watches();
    for (CDeletionWatch* watch : snapshot) {
        const std::vector<CDeletionWatch*>& now = Watches();
        if (std::find(now.begin(), now.end(), watch) == now.end())
            continue;
        const Handler handler = watch->m_handler;
        handler(pDeleted);
    }
}
