#pragma once
// A dock on a dock parcel: it opens the map's travel view only once its parcel is set up.
class IDockContent {
public:
    virtual ~IDockContent() = default;
    virtual void SetInitialized(bool initialized) = 0;
};
