/*
 * Checks the Ed25519 signature on a document's first line and returns the text below it only when
 * that verifies. Open decodes the key and the signature through FromHex, then verifies the bytes
 * after the first line break; each failing step sets `why` and returns none.
 */
#include "script/config/SignedConfig.h"

#include <sodium.h>

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// A bad digit stops the loop with earlier bytes already written, so `out` is meaningful only after
// true. "a7" gives 10 * 16 + 7 = 167, which ToHex splits back into 10 and 7.
bool SignedConfig::FromHex(std::string_view hex, unsigned char* out, size_t size) {
    if (hex.size() != size * 2) return false;
    for (size_t i = 0; i < size; ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return true;
}

std::string SignedConfig::ToHex(const unsigned char* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::optional<std::string> SignedConfig::Open(const std::string& document, const std::string& publicKeyHex, std::string& why) {
    // Repeated calls are fine: libsodium returns 1 when already initialised, and only a negative
    // result is a failure.
    if (sodium_init() < 0) {
        why = "the signature library did not start";
        return std::nullopt;
    }
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    if (!FromHex(publicKeyHex, key, sizeof(key))) {
        why = "no valid public key is set";
        return std::nullopt;
    }
    size_t lineEnd = document.find('\n');
    std::string_view first(document.data(), lineEnd == std::string::npos ? document.size() : lineEnd);
    // Only the first line's carriage return is dropped. The text below is verified byte for byte,
    // so converting its line ends breaks the signature.
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    unsigned char signature[crypto_sign_BYTES];
    // The header is compared first, so a line shorter than it never reaches the second substr,
    // which would throw.
    if (first.substr(0, Header.size()) != Header || !FromHex(first.substr(Header.size()), signature, sizeof(signature))) {
        why = "it is not signed";
        return std::nullopt;
    }
    std::string text = lineEnd == std::string::npos ? std::string() : document.substr(lineEnd + 1);
    if (crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(text.data()), text.size(), key) != 0) {
        why = "its signature does not verify";
        return std::nullopt;
    }
    return text;
}
