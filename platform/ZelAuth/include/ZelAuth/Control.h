#pragma once

// What a host or a test sets: who is signed in. Library code never calls these.

#include <string>

#include "ZelAuth/ZelAuthExport.h"

namespace zel {
namespace auth {

// Makes this the current session, replacing any other. False, and nothing changed, when the
// session id or the account id is empty.
ZELAUTH_API bool SignIn(const std::wstring& sessionId, const std::wstring& accountId,
                        const std::wstring& accessToken, const std::wstring& displayName);
// Nobody is signed in afterwards; sessions already handed out stay readable.
ZELAUTH_API void SignOut();

}  // namespace auth
}  // namespace zel
