#pragma once

#include <string>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {

// One dataset of a share record, with the version numbers shared; never changed after
// construction.
class ZELSDK_API ShareContents {
public:
    ShareContents(const std::wstring& id, const std::wstring& name,
                  const std::vector<int>& versions);
    ShareContents(const ShareContents& other);
    ShareContents& operator=(const ShareContents& other);
    ~ShareContents();

    // The dataset's id and name.
    const std::wstring& getId() const;
    const std::wstring& getName() const;
    // The shared version numbers, in the service's order.
    const std::vector<int>& getVersions() const;

private:
    std::wstring id;
    std::wstring name;
    std::vector<int> versions;
};

}  // namespace zel
