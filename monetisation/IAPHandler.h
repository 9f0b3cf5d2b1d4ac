#pragma once
// The product catalogue: the numbers of rewarded videos that unlock the cat, the dog, the VIP
// product and the barn add-on; the remote game configuration replaces them at start.
class IAPHandler {
public:
    static inline int catRVNum = 5;
    static inline int dogRVNum = 5;
    static inline int tzRVNum = 3;
    static inline int houseRVNum = 5;
};
