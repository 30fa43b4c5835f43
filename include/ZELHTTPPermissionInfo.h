#pragma once

#include <string>

namespace zel {
namespace http {

// Why the service refused a dataset permission request.
struct ZELHTTPAcquireDataSetUploadIdResponse {
    int code = -1;     // the service's envelope code; -1 when the answer could not be read
    std::string data;  // nothing fills it
    std::wstring msg;  // the service's message, or the whole answer when it could not be read
};

// The edit token the service holds for a dataset.
struct ZELHTTPPermissionInfo {
    std::wstring dsId;
    int monitor = -1;  // -1 when the answer carried none
    std::wstring token;
};

}  // namespace http
}  // namespace zel
