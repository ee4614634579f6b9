#include "platform/win/MainThread.h"

#include <QCoreApplication>
#include <QThread>

#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// Taken while static objects are made, on the thread that runs main.
const std::thread::id g_startingThread = std::this_thread::get_id();

struct PostedWork {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    bool wakeUpPending = false;
};

PostedWork& Work()
{
    static PostedWork work;
    return work;
}

// One event in Qt's queue is enough however much work waits behind it.
void WakeUpEventLoop()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    {
        std::lock_guard lock(Work().mutex);
        if (Work().wakeUpPending)
            return;
        Work().wakeUpPending = true;
    }
    QMetaObject::invokeMethod(app, [] { RunPostedWork(); }, Qt::QueuedConnection);
}

} // namespace

bool IsMainThread()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == g_startingThread;
}

void PostToMainThread(std::function<void()> work)
{
    {
        std::lock_guard lock(Work().mutex);
        Work().queue.push_back(std::move(work));
    }
    WakeUpEventLoop();
}

int RunPostedWork()
{
    if (!IsMainThread())
        return 0;
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(Work().mutex);
        batch.swap(Work().queue);
        Work().wakeUpPending = false;
    }
    // Outside the lock: the work may post more, or log.
    for (auto& work : batch)
        work();
    return int(batch.size());
}

} // namespace platform
