/*
 * Answers who is signed in from the UserSession singleton. Each function fetches the session once
 * and works on that pointer; without a session the token is an empty string and the user info
 * null.
 */
#include "CurrentSession.h"

#include <memory>

#include "Bedrock/Utils.h"
#include "ZelAuth/UserSession.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel {

namespace network {

std::string CurrentAccessToken() {
    const auto session = UserSession::GetInstance();
    return session ? utils::UnicodeToUtf8(session->GetAccessToken()) : std::string();
}

}  // namespace network

std::shared_ptr<ZelUserInfo> ZelWebService::GetCurrentUserInfo() {
    const auto session = UserSession::GetInstance();
    if (!session) {
        return nullptr;
    }
    return std::make_shared<ZelUserInfo>(session->GetAccountId(), session->GetDisplayName());
}

}  // namespace zel
