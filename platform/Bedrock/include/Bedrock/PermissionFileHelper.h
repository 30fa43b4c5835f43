#pragma once

// The local store of dataset permission tokens, one record per (session id, dataset id), kept
// in the permission-token folder under the application-data folder. Records are owner-only
// files whose names are digests of the keys, so no key can steer where a record is written.
// Safe to use from any thread.

#include <mutex>
#include <string>

#include "Bedrock/BedrockExport.h"

namespace zel {
namespace utils {

class BEDROCK_API PermissionFileHelper {
public:
    // The store; null while it is switched off (Bedrock/Control.h).
    static PermissionFileHelper* GetInstance();

    // The recorded token; empty when none is recorded or the record cannot be read.
    std::string GetDatasetTokenFromFile(const std::string& sessionId, const std::string& datasetId);
    // Records the token, replacing an earlier one; the folder is made owner-only if missing.
    bool WriteTokenToFile(const std::string& sessionId, const std::string& datasetId,
                          const std::string& token);
    // Deletes the record; false when there was none to delete.
    bool ReleasePermission(const std::string& sessionId, const std::string& datasetId);

    // Where the records are: getLocalAppDataPath() + "/Tavlin/PermissionToken".
    static std::wstring FolderPath();

    PermissionFileHelper(const PermissionFileHelper&) = delete;
    PermissionFileHelper& operator=(const PermissionFileHelper&) = delete;

private:
    PermissionFileHelper();
    ~PermissionFileHelper();

    std::mutex m_mutex;
};

}  // namespace utils
}  // namespace zel
