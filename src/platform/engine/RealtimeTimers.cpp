/*
 * Keeps one-shot callbacks in a list on a single host component and fires those whose real-time
 * deadline has passed. after() creates the host when needed and stores an absolute due time.
 * update(), reached through the frame or runDue(), moves the due entries out and calls them in
 * deadline order. cancel() and pending() look only at entries still in the list and never create a
 * host.
 */
#include "platform/engine/RealtimeTimers.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace mk {

MK_COMPONENT(RealtimeTimers, .order(-1000));

namespace {
Ref<RealtimeTimers> gHost;
// Starts at 1 because cancel() and pending() treat 0 as no timer.
uint64_t gNextId = 1;
} // namespace

RealtimeTimers& RealtimeTimers::host() {
    // A host already marked for destruction is replaced, since entries added to it would go with
    // it.
    if (RealtimeTimers* h = gHost.get(); h && !h->isDestroyPending()) return *h;
    Engine& e = Engine::current();
    SceneObject* node = e.createObject("RealtimeTimers");
    e.dontDestroyOnLoad(node);
    auto* h = node->addComponent<RealtimeTimers>();
    gHost = h;
    return *h;
}

uint64_t RealtimeTimers::after(double seconds, std::function<void()> fn) {
    RealtimeTimers& h = host();
    uint64_t id = gNextId++;
    h.entries_.push_back({id, h.engine().realtimeSinceStartup() + seconds, std::move(fn)});
    return id;
}

void RealtimeTimers::cancel(uint64_t id) {
    RealtimeTimers* h = gHost.get();
    if (!h || id == 0) return;
    std::erase_if(h->entries_, [id](const Entry& e) { return e.id == id; });
}

bool RealtimeTimers::pending(uint64_t id) {
    RealtimeTimers* h = gHost.get();
    if (!h || id == 0) return false;
    return std::any_of(h->entries_.begin(), h->entries_.end(), [id](const Entry& e) { return e.id == id; });
}

void RealtimeTimers::runDue() {
    if (RealtimeTimers* h = gHost.get(); h && !h->isDestroyPending()) h->update();
}

void RealtimeTimers::update() {
    double now = engine().realtimeSinceStartup();
    // Due calls are taken out first: a callback may add or cancel timers.
    std::vector<Entry> due;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // Stable, so calls with the same due time run in the order they were added.
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.due < b.due; });
    for (auto& e : due)
        Engine::guard("RealtimeTimers", e.fn);
}

} // namespace mk
