#pragma once

#include <cstdint>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "ZelSDKExport.h"

namespace zel {

// The answer of a permission request.
enum class EDatasetPermission : int32_t {
    READ_ONLY = 0,
    SOFT_WRITE = 1,
    READ_WRITE = 2,
    FORBID = 3,
    UNKNOWN = 4,  // also the answer when the request could not be made
};

// Edit rights on datasets. A granted write token is recorded on this machine per signed-in
// session and dataset, offered back to the service on the next write request for that dataset
// and given back by ReleaseDatasetPermission. Every function blocks the caller's thread for the
// whole exchange, retries included.
//
// The result texts (`resultJson`) are `{"code": <int>, "msg": <text>}`: 10000 and "success" when
// the right was granted, otherwise the code and message of the service's refusal; they are left
// as passed when the call ends before any request.
class ZELSDK_API IDatasetPermission {
public:
    // Asks for a write token, offering the recorded one, and falls back to a read token when
    // the service refuses the write.
    static EDatasetPermission GetDatasetPermission(const std::string& datasetId,
                                                   std::string& resultJson, ErrorCode& err);
    // Asks for a read token alone; true when it was granted and acknowledged.
    static bool AskForReadPermission(const std::string& datasetId, std::string& resultJson,
                                     ErrorCode& err);

    // True when a token is recorded for the dataset and it is the edit token the service
    // holds; false, without a request, when nothing is recorded.
    static bool IsEditTokenValid(const std::wstring& datasetId, ErrorCode& err);
    // Gives the recorded token back and deletes the record once the service accepted it. The
    // last argument is not read.
    static bool ReleaseDatasetPermission(const std::string& datasetId, std::string& resultJson,
                                         ErrorCode& err, bool);
    // Releases by force whatever edit token the service holds for the dataset; the local
    // record is left alone.
    static bool ReleaseDatasetPermissionForce(const std::wstring& datasetId, ErrorCode& err);

    IDatasetPermission& operator=(const IDatasetPermission& other);
    IDatasetPermission& operator=(IDatasetPermission&& other) noexcept;
};

}  // namespace zel
