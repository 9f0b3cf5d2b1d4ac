#pragma once
#include <cstdint>

// Receivers of an app event. Only bit 1 selects anything: both receivers get the event.
enum class TrackingChannel : std::int32_t { Facebook = 1, Firebase = 2, Appsflyer = 4, Attribution = 4, Default = 3 };

inline TrackingChannel operator|(TrackingChannel a, TrackingChannel b) {
    return static_cast<TrackingChannel>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
inline bool HasChannelBit1(TrackingChannel c) { return (static_cast<std::int32_t>(c) & 1) != 0; }
