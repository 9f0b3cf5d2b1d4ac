#pragma once
// The fisherman: a merchant with nothing of its own. Its parcel marks the world's fisherman
// unlocked when it opens.
#include "actors/Merchand.h"

class FishemanPNJ : public Merchand {};
