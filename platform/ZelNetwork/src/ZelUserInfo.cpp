/*
 * Holds an account id and display name, set once at construction; the getters return references
 * valid only while the object lives.
 */
#include "ZelNetwork/ZelUserInfo.h"

#include <utility>

namespace zel {

ZelUserInfo::ZelUserInfo(std::wstring accountId, std::wstring displayName)
    : m_accountId(std::move(accountId)), m_displayName(std::move(displayName)) {}

const std::wstring& ZelUserInfo::getAccountId() const {
    return m_accountId;
}

const std::wstring& ZelUserInfo::getDisplayName() const {
    return m_displayName;
}

}  // namespace zel
