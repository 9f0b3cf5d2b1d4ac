#pragma once
// A configuration as it is served and cached: a first line "ed25519 " with the signature of the
// rest in hexadecimal, then the configuration text. Configurations carry code, so one is read
// only when its signature verifies against the public key the game holds as a setting.
#include <optional>
#include <string>
#include <string_view>

class SignedConfig {
public:
    static constexpr std::string_view Header = "ed25519 ";

    // The configuration text of the document, or none (with the reason in `why`) when it is
    // unsigned, its signature does not verify with the key (64 hexadecimal digits) or the key
    // is missing or malformed.
    static std::optional<std::string> Open(const std::string& document, const std::string& publicKeyHex, std::string& why);

    // Hexadecimal to bytes; false when the text is not exactly `size` bytes of hexadecimal.
    static bool FromHex(std::string_view hex, unsigned char* out, size_t size);
    static std::string ToHex(const unsigned char* bytes, size_t size);
};
