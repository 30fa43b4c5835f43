#pragma once

// The service's code and message of a refused call, recovered from an error text.

#include <string>

#include "ZelNetwork/ZelNetworkExport.h"

namespace zel {

struct HttpMessage {
    int code = 0;
    std::wstring message;
    std::wstring body;
};

namespace http {

// Empty text: code 0, empty message and body, true. A JSON object with an integer "code": that
// code, its "msg" (or "message") when a string, the whole text as body, true. Any other text:
// code -1, the text as message and body, false.
ZELNETWORK_API bool ParseErrorBody(HttpMessage& message, const std::wstring& errorText);

}  // namespace http
}  // namespace zel
