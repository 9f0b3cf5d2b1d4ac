#pragma once
// The fisherman on a parcel: unlocking him lets fish schools come.
class IFishermanContent {
public:
    virtual ~IFishermanContent() = default;
};
