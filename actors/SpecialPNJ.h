#pragma once
// A service character standing on a parcel. Its video service, bubble and button come with
// the actors; parcels only need to know it is there.
#include "engine/scene/Component.h"

class SpecialPNJ : public engine::Behaviour {};
