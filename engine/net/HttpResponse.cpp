/*
 * Finds headers by linear scan and returns a copy, so the result outlives the response.
 */
#include "engine/net/HttpResponse.h"

#include "engine/text/Ascii.h"

namespace engine {

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : Headers)
        if (EqualsIgnoreCaseAscii(key, name)) return value;
    return std::nullopt;
}

}  // namespace engine
