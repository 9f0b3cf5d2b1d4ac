#pragma once
// Watched rewarded videos per placement (or placement and item), kept in the preferences:
// products, skins and vehicles are paid for in these counts.
#include <string>

class RVCountManager {
public:
    static int GetRVCount(const std::string& place);
    static int GetRVCount(const std::string& place, int id);
    // The item counter's key: the placement and the id in decimal; vehicle 0 of "coin_zozi"
    // counts under "level_win_zozi", with the VIP offer.
    static std::string GetRVId(const std::string& place, int id);
    // One more watched video; answers the new count.
    static int AddRVCount(const std::string& place);
    static int AddRVCount(const std::string& place, int id);
    static void ClearRVCount(const std::string& place);

private:
    static int Add(const std::string& key);
};
