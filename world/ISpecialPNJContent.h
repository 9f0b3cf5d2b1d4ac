#pragma once
// A service character standing on a parcel.
class ISpecialPNJContent {
public:
    virtual ~ISpecialPNJContent() = default;
};
