/*
 * Holds the process's one current session behind a mutex and replaces it as a whole. SignIn builds
 * a fresh immutable session and swaps it in, SignOut swaps in null, and GetInstance copies the
 * shared pointer under the lock. A reader therefore gets either a complete session or none, and
 * keeps it alive for as long as it holds the pointer.
 */
#include "ZelAuth/UserSession.h"

#include <mutex>

#include "ZelAuth/Control.h"

namespace zel {

namespace {

class SessionStore {
public:
    static SessionStore& Get() {
        // Never deleted, so code that runs during static destruction can still lock the mutex.
        static SessionStore* const store = new SessionStore();
        return *store;
    }

    std::shared_ptr<UserSession> Current() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_current;
    }

    void Replace(std::shared_ptr<UserSession> session) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_current = std::move(session);
    }

private:
    SessionStore() = default;

    mutable std::mutex m_mutex;
    std::shared_ptr<UserSession> m_current;
};

}  // namespace

UserSession::UserSession(std::wstring sessionId, std::wstring accountId, std::wstring accessToken,
                         std::wstring displayName)
    : m_sessionId(std::move(sessionId)),
      m_accountId(std::move(accountId)),
      m_accessToken(std::move(accessToken)),
      m_displayName(std::move(displayName)) {}

std::shared_ptr<UserSession> UserSession::GetInstance() {
    return SessionStore::Get().Current();
}

namespace auth {

bool SignIn(const std::wstring& sessionId, const std::wstring& accountId,
            const std::wstring& accessToken, const std::wstring& displayName) {
    // Checked before the store is touched; an empty token or display name is accepted.
    if (sessionId.empty() || accountId.empty()) {
        return false;
    }
    SessionStore::Get().Replace(
        std::make_shared<UserSession>(sessionId, accountId, accessToken, displayName));
    return true;
}

void SignOut() {
    SessionStore::Get().Replace(nullptr);
}

}  // namespace auth
}  // namespace zel
