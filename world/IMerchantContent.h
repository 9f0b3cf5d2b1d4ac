#pragma once
// A merchant on a parcel, as the parcel sees it.
class IMerchantContent {
public:
    virtual ~IMerchantContent() = default;
    virtual void StartAnimation(bool fromInit) = 0;
};
