/*
 * Reads and writes the gift mode as an integer preference.
 */
#include "monetisation/GiftTimeCount.h"

#include "engine/prefs/Prefs.h"

int GiftTimeCount::GiftMode() { return engine::Prefs::GetInt("GiftMode", 0); }

void GiftTimeCount::SetGiftMode(int mode) { engine::Prefs::SetInt("GiftMode", mode); }
