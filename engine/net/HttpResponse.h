#pragma once
// The answer to an HttpRequest. Ok is true for a completed transfer whose status is below
// 400; otherwise Error says why and ErrorKind sorts it. Status, headers and body are kept
// whenever the server answered, error answers included.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpError {
    None,
    BadRequest,  // malformed address, a scheme other than http/https, a header with a line break
    Offline,     // a host outside this machine while the client is offline
    Timeout,
    Connect,     // host not found, connection refused or reset
    TooLarge,    // body or headers over the client's limits
    Status,      // the server answered with status 400 or above
    Transfer,    // anything else the transfer ran into (bad redirect, TLS, protocol)
};

struct HttpResponse {
    bool Ok = false;
    HttpError ErrorKind = HttpError::None;
    std::string Error;
    long StatusCode = 0;
    // In the order received; names as the server wrote them, values without surrounding blanks.
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;

    // The first header of that name, letter case ignored.
    std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace engine
