#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "CollaborationSharedDatasetInfo.h"
#include "ZelSDKExport.h"

namespace zel {

// The state of a share: the service's "Temporary", "Shared" and "Consumed".
enum class ShareStatus : int32_t { Temporary = 0, Shared = 1, Consumed = 2 };

// One share of datasets a team made or received, as the team handle lists it.
class ZELSDK_API ICollaborationSharedRecord {
public:
    ICollaborationSharedRecord();
    ICollaborationSharedRecord(const ICollaborationSharedRecord& other);
    ICollaborationSharedRecord& operator=(const ICollaborationSharedRecord& other);
    virtual ~ICollaborationSharedRecord();

    // The shared datasets, asked of the service on each call; empty on failure.
    virtual std::vector<CollaborationSharedDatasetInfo> GetSharedDataSets(ErrorCode& err) = 0;
    virtual std::vector<CollaborationSharedDatasetInfo> GetSharedDataSets() = 0;
    virtual ShareStatus GetStatus() = 0;
    virtual std::wstring GetName() = 0;
    virtual std::wstring GetShareId() = 0;
};

}  // namespace zel
