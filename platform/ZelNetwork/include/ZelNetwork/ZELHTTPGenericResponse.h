#pragma once

// The generic answer envelope {"code", "msg", "data"} and its reader.

#include <cpprest/json.h>

#include <string>

#include "ZelNetwork/ZelNetworkExport.h"

namespace zel {
namespace http {

struct ZELHTTPGenericResponse {
    int code = -1;
    std::wstring msg;
    web::json::value data;
};

}  // namespace http

namespace ZelPayloadProcessor {

// True when the body is an object with an integer "code"; then fills code, "msg" when it is a
// string and "data" when present. On false the output is untouched.
ZELNETWORK_API bool ParseZELHTTPGenericResponse(const web::json::value& body,
                                                http::ZELHTTPGenericResponse& out);

}  // namespace ZelPayloadProcessor
}  // namespace zel
