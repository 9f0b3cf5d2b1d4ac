#pragma once
// The timed gift's mode, kept in the preferences ("GiftMode"): 0 until the first interstitial
// was watched, 1 from then on.
class GiftTimeCount {
public:
    static int GiftMode();
    static void SetGiftMode(int mode);
};
