#pragma once
// One HTTP request as the game asks for it: the transfer runs in the background and the
// answer comes back on the main thread (see Http).
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Head };

struct HttpRequest {
    HttpMethod Method = HttpMethod::Get;
    // Only http:// and https:// addresses are accepted.
    std::string Url;
    // Whole transfer, connection included. Non-positive or non-finite means the default.
    double TimeoutSeconds = 10.0;
    // Extra request headers, name and value (no line breaks allowed).
    std::vector<std::pair<std::string, std::string>> Headers;
    // Redirects are followed up to Http::MaxRedirects, and only to http or https.
    bool FollowRedirects = true;
};

const char* HttpMethodName(HttpMethod method);

}  // namespace engine
