/*
 * Stores listeners by event kind and runs those that match a fired event, in list order.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    Entry e;
    e.eventID = type;
    e.callback.AddListener(std::move(fn));
    Triggers.push_back(std::move(e));
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    // A listener may clear the entries: run a copy.
    std::vector<UiEvent<PointerEventData&>> run;
    for (const Entry& entry : Triggers)
        if (entry.eventID == type) run.push_back(entry.callback);
    // The enabled check ran beforehand, so a listener that disables the trigger does not stop the
    // remaining copies.
    for (auto& cb : run) cb.Invoke(e);
}

}  // namespace engine
