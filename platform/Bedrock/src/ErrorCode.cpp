/*
 * Pairs an error number with an optional shared category that supplies its name and text.
 * Categories receive their strings at construction and return copies of them. ErrorCode guards
 * number and category with one mutex, and both assignment and Clear go through Assign, so readers
 * never see half of a change.
 */
#include "Bedrock/ErrorCode.h"

#include <utility>

namespace zel {

ErrorCategory::ErrorCategory(std::wstring name, std::wstring message)
    : m_name(std::move(name)), m_message(std::move(message)) {}

ErrorCategory::~ErrorCategory() = default;

std::wstring ErrorCategory::GetName() const {
    return m_name;
}

std::wstring ErrorCategory::GetErrorMessage() const {
    return m_message;
}

GenericError::GenericError(std::wstring message)
    : ErrorCategory(L"GenericError", std::move(message)) {}

GenericError::GenericError(std::wstring name, std::wstring message)
    : ErrorCategory(std::move(name), std::move(message)) {}

GenericError::~GenericError() = default;

HttpError::HttpError(std::wstring name, std::wstring message, int code, int subCode)
    : ErrorCategory(std::move(name), std::move(message)), m_code(code), m_subCode(subCode) {}

HttpError::~HttpError() = default;

int HttpError::GetCode() const {
    return m_code;
}

int HttpError::GetSubCode() const {
    return m_subCode;
}

ErrorCode::ErrorCode() = default;

ErrorCode::ErrorCode(const ErrorCode& other) {
    std::lock_guard<std::mutex> lock(other.m_mutex);
    m_value = other.m_value;
    m_category = other.m_category;
}

ErrorCode& ErrorCode::operator=(const ErrorCode& other) {
    if (this == &other) {
        return *this;
    }
    // Copied out under the other object's lock and stored under this one's. The two locks are
    // never held together, so a = b racing with b = a cannot deadlock.
    int64_t value = 0;
    std::shared_ptr<ErrorCategory> category;
    {
        std::lock_guard<std::mutex> lock(other.m_mutex);
        value = other.m_value;
        category = other.m_category;
    }
    Assign(value, std::move(category));
    return *this;
}

ErrorCode::~ErrorCode() = default;

void ErrorCode::Assign(int64_t value, std::shared_ptr<ErrorCategory> category) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_value = value;
    m_category = std::move(category);
}

void ErrorCode::Clear() {
    Assign(kNoError, nullptr);
}

int64_t ErrorCode::GetValue() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_value;
}

std::shared_ptr<ErrorCategory> ErrorCode::GetCategory() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_category;
}

std::wstring ErrorCode::GetErrorMessage() const {
    // The shared pointer keeps the category alive while its text is read outside the lock, even if
    // another thread reassigns this code.
    const std::shared_ptr<ErrorCategory> category = GetCategory();
    return category ? category->GetErrorMessage() : std::wstring();
}

bool ErrorCode::HasError() const {
    // One read serves both comparisons. A category alone, set together with kNoError, does not
    // count as an error.
    const int64_t value = GetValue();
    return value != kNoError && value != kNoErrorSignExtended;
}

}  // namespace zel
