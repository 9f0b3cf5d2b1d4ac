/*
 * Overwrites entry 0 of the first worker's price list, the hire price, when the object wakes.
 */
#include "world/BarnTutoPatcher.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "world/Barn.h"

void BarnTutoPatcher::Awake() {
    _barn = gameObject()->GetComponent<Barn>();
    Barn* barn = _barn.Get();
    if (!barn) {
        engine::Log::Errorf("'{}': BarnTutoPatcher needs a Barn beside it", gameObject()->Name());
        return;
    }
    // Entry 0 must exist before it is written; a longer list keeps its upgrade prices.
    if (barn->Worker1Prices.empty()) barn->Worker1Prices.resize(1);
    barn->Worker1Prices[0] = HugeNumber(FirstWorkerPrice);
}
