/*
 * Queues text messages from whichever thread sends them and hands them out on the thread that runs
 * Deliver. One mutex guards the queue; Deliver finds each target by name and offers the text to
 * its receivers. A message whose object is missing is logged and dropped.
 */
#include "engine/device/MessageRouter.h"

#include <mutex>
#include <vector>

#include "engine/log/Log.h"
#include "engine/loop/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
struct Message {
    std::string object, receiver, text;
};
std::mutex g_mutex;
std::vector<Message> g_queue;
}  // namespace

void MessageRouter::Send(std::string objectName, std::string receiver, std::string text) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back({std::move(objectName), std::move(receiver), std::move(text)});
}

void MessageRouter::Deliver() {
    std::vector<Message> batch;
    {
        std::lock_guard lock(g_mutex);
        // Swapped out so the lock is released before receivers run; one that calls Send would
        // otherwise lock the same mutex twice.
        batch.swap(g_queue);
    }
    for (auto& m : batch) {
        GameObject* go = SceneManager::Instance().Find(m.object);
        if (!go) {
            Log::Warningf("Message {}.{} has no receiver object", m.object, m.receiver);
            continue;
        }
        bool handled = false;
        // The call stands left of || so later receivers still get the message after one has taken
        // it.
        for (auto* r : go->GetComponents<IMessageReceiver>()) handled = r->ReceiveMessage(m.receiver, m.text) || handled;
        if (!handled) Log::Warningf("Message {}.{} was not received", m.object, m.receiver);
    }
}

size_t MessageRouter::Pending() {
    std::lock_guard lock(g_mutex);
    return g_queue.size();
}

void MessageRouter::Clear() {
    std::lock_guard lock(g_mutex);
    g_queue.clear();
}

void MessageRouter::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Loop::AddHook(FrameStage::Messages, [] { Deliver(); }, 10, "java-messages");
}

}  // namespace engine
