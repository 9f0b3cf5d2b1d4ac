/*
 * Gives a method's wire name; anything but Head yields GET.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

const char* HttpMethodName(HttpMethod method) { return method == HttpMethod::Head ? "HEAD" : "GET"; }

}  // namespace engine
