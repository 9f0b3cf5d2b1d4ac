#pragma once
// Which modal screens show now: the one registry behind UIController::IsShowingPopup. Each
// screen sets its own entry as it shows and hides, and clears it when it goes, so a screen
// destroyed while showing (a scene reload) leaves no stale flag.
#include <array>

enum class ModalScreen {
    Shop, ShopInvitation, SkinShopInvitation, VIPOffer, SkinShop, Rain, Settings, WorkerPopup, WatchToEarn,
    Recap, ExitDialog, PetSpot, NewSkin, SignResult, SignCalendar, Count
};

class ModalScreens {
public:
    static void SetShowing(ModalScreen screen, bool showing) { Flags()[static_cast<int>(screen)] = showing; }
    static bool IsShowing(ModalScreen screen) { return Flags()[static_cast<int>(screen)]; }
    static bool Any() {
        for (bool f : Flags())
            if (f) return true;
        return false;
    }
    // A new scene starts with nothing showing.
    static void Reset() { Flags().fill(false); }

private:
    static std::array<bool, static_cast<int>(ModalScreen::Count)>& Flags() {
        static std::array<bool, static_cast<int>(ModalScreen::Count)> flags{};
        return flags;
    }
};
