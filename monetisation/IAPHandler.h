#pragma once
// The product catalogue: the numbers of rewarded videos that unlock the cat, the dog, the VIP
// product and the barn add-on; the remote game configuration replaces them at start. It grants
// products by name; so far the VIP bundle's bike, the rest comes with the shop.
#include <string>

class IAPHandler {
public:
    static inline int catRVNum = 5;
    static inline int dogRVNum = 5;
    static inline int tzRVNum = 3;
    static inline int houseRVNum = 5;

    // Grants the product without checking anything, then saves.
    static void ValidatePurchase(const std::string& name, bool fromStart);
};
