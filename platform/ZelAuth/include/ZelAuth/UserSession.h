#pragma once

// The signed-in user's session, set by the host (ZelAuth/Control.h). A session is an
// immutable snapshot; signing in again or out replaces or drops the current one.

#include <memory>
#include <string>

#include "ZelAuth/ZelAuthExport.h"

namespace zel {

class ZELAUTH_API UserSession {
public:
    // The current session; empty when nobody is signed in.
    static std::shared_ptr<UserSession> GetInstance();

    UserSession(std::wstring sessionId, std::wstring accountId, std::wstring accessToken,
                std::wstring displayName);

    const std::wstring& GetId() const { return m_sessionId; }
    const std::wstring& GetAccountId() const { return m_accountId; }
    // A secret: never log or store it.
    const std::wstring& GetAccessToken() const { return m_accessToken; }
    const std::wstring& GetDisplayName() const { return m_displayName; }

private:
    const std::wstring m_sessionId;
    const std::wstring m_accountId;
    const std::wstring m_accessToken;
    const std::wstring m_displayName;
};

}  // namespace zel
