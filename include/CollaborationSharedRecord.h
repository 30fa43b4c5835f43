#pragma once

#include <string>
#include <vector>

#include "ICollaborationSharedRecord.h"
#include "ZelSDKExport.h"

namespace zel {

// A share record as a team handle makes it; never changed after construction, holds no
// connection and may outlive the handle.
class ZELSDK_API CollaborationSharedRecord : public ICollaborationSharedRecord {
public:
    CollaborationSharedRecord(const std::wstring& id, ShareStatus status, const std::wstring& name,
                              const std::wstring& shareId, const std::wstring& consumedId);
    ~CollaborationSharedRecord() override;

    std::vector<CollaborationSharedDatasetInfo> GetSharedDataSets(ErrorCode& err) override;
    std::vector<CollaborationSharedDatasetInfo> GetSharedDataSets() override;
    ShareStatus GetStatus() override;
    std::wstring GetName() override;
    std::wstring GetShareId() override;

private:
    std::wstring id;
    std::wstring name;
    ShareStatus status;
    std::wstring shareId;
    std::wstring consumedId;
};

}  // namespace zel
