#pragma once

#include <string>

#include "ZelSDKExport.h"

namespace zel {

// One share record of a team as the service lists it; never changed after construction.
class ZELSDK_API ShareRecord {
public:
    ShareRecord(const std::wstring& id, const std::wstring& shareId, const std::wstring& consumedId,
                const std::wstring& name, const std::wstring& status);
    ShareRecord(const ShareRecord& other);
    ShareRecord& operator=(const ShareRecord& other);
    ~ShareRecord();

    // The record's id, the key of HttpClient::getShareContentById.
    const std::wstring& getId() const;
    const std::wstring& getShareId() const;
    // The team that receives the share.
    const std::wstring& getConsumedId() const;
    const std::wstring& getName() const;
    // The state as the service sends it: "Temporary", "Shared" or "Consumed".
    const std::wstring& getStatus() const;

private:
    std::wstring id;
    std::wstring shareId;
    std::wstring consumedId;
    std::wstring name;
    std::wstring status;
};

}  // namespace zel
