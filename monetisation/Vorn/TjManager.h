/*
 * Declares the scene component that takes custom events and hands them to the platform object its
 * singleton base holds.
 */
#pragma once
// The SDK's custom analytics events.
#include "monetisation/Vorn/MonoSingleton.h"
#include "monetisation/Vorn/TjBase.h"

namespace Vorn {

class TjManager : public Extend::MonoSingleton<TjManager, TjBase> {
public:
    // Also gives mTag: "TjManager" without "Manager" leaves "Tj".
    static const char* SimpleName() { return "TjManager"; }
    void init();
    void TJCustomEvent(const std::string& eventId);
    void TJCustomEvent(const std::string& eventId, const std::string& label);
    void TJCustomEvent(const std::string& eventId, const TjAttributes& attributes);
};

}  // namespace Vorn
