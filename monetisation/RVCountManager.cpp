/*
 * Counts videos in the preferences, keyed by the placement itself or by the string GetRVId builds;
 * a key never written reads as 0. Both AddRVCount forms end in Add, which reads, increments and
 * saves.
 */
#include "monetisation/RVCountManager.h"

#include "engine/prefs/Prefs.h"

int RVCountManager::GetRVCount(const std::string& place) { return engine::Prefs::GetInt(place, 0); }

int RVCountManager::GetRVCount(const std::string& place, int id) { return engine::Prefs::GetInt(GetRVId(place, id), 0); }

// The parts join without a separator: "coin_zozi" with id 3 gives "coin_zozi3".
std::string RVCountManager::GetRVId(const std::string& place, int id) {
    if (place == "coin_zozi" && id == 0) return "level_win_zozi";
    return place + std::to_string(id);
}

int RVCountManager::AddRVCount(const std::string& place) { return Add(place); }

int RVCountManager::AddRVCount(const std::string& place, int id) { return Add(GetRVId(place, id)); }

void RVCountManager::ClearRVCount(const std::string& place) {
    engine::Prefs::SetInt(place, 0);
    engine::Prefs::Save();
}

int RVCountManager::Add(const std::string& key) {
    const int count = engine::Prefs::GetInt(key, 0) + 1;
    engine::Prefs::SetInt(key, count);
    // Written at once: a watched video is paid for, and a kill must not take it back.
    engine::Prefs::Save();
    return count;
}
