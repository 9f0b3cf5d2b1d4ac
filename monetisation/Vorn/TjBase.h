#pragma once
// The SDK's analytics side: custom events, alone, with a label or with text attributes.
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

// Attribute texts in the order they were given.
using TjAttributes = std::vector<std::pair<std::string, std::string>>;

class TjBase {
public:
    virtual ~TjBase() = default;
    virtual void init() = 0;
    virtual void TJCustomEvent(const std::string& eventId) = 0;
    virtual void TJCustomEvent(const std::string& eventId, const std::string& label) = 0;
    virtual void TJCustomEvent(const std::string& eventId, const TjAttributes& attributes) = 0;
};

}  // namespace Vorn
