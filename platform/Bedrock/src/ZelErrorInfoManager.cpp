/*
 * Keeps one record of the last error, a text and a type code, for the whole process and behind a
 * mutex. SetLastError overwrites the record, GetLastError copies it out without clearing it, and
 * ClearLastError empties it.
 */
#include "Bedrock/ZelErrorInfoManager.h"

namespace zel {

ZelErrorInfoManager& ZelErrorInfoManager::getInstance() {
    // Never destroyed: statics of other libraries may still record errors while the process
    // exits.
    static ZelErrorInfoManager* instance = new ZelErrorInfoManager();
    return *instance;
}

ZelErrorInfoManager::ZelErrorInfoManager() = default;

ZelErrorInfoManager::~ZelErrorInfoManager() = default;

void ZelErrorInfoManager::SetLastError(const std::wstring& text, int type) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hasError = true;
    m_text = text;
    m_type = type;
}

bool ZelErrorInfoManager::GetLastError(std::wstring& text, int& type) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // With nothing recorded, the caller's text and type stay as they were.
    if (!m_hasError) {
        return false;
    }
    text = m_text;
    type = m_type;
    return true;
}

void ZelErrorInfoManager::ClearLastError() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hasError = false;
    m_text.clear();
    m_type = ErrorType_None;
}

}  // namespace zel
