#pragma once

#include <string>

#include "ZelNetwork/ZelNetworkExport.h"

namespace zel {

// A snapshot of the signed-in user, taken when asked for; later sign-ins do not change it.
// The access token is deliberately not part of it.
class ZELNETWORK_API ZelUserInfo {
public:
    ZelUserInfo(std::wstring accountId, std::wstring displayName);

    const std::wstring& getAccountId() const;
    const std::wstring& getDisplayName() const;

private:
    const std::wstring m_accountId;
    const std::wstring m_displayName;
};

}  // namespace zel
