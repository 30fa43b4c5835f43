#pragma once

// Error values handed through the public operations: a 64-bit value plus a shared category that
// says what went wrong. Kinds of category are told apart by dynamic_cast, so the classes are
// exported whole.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Bedrock/BedrockExport.h"

namespace zel {

class BEDROCK_API ErrorCategory {
public:
    ErrorCategory(std::wstring name, std::wstring message);
    virtual ~ErrorCategory();

    virtual std::wstring GetName() const;
    virtual std::wstring GetErrorMessage() const;

private:
    const std::wstring m_name;
    const std::wstring m_message;
};

// Argument and answer checks; never retried.
class BEDROCK_API GenericError : public ErrorCategory {
public:
    explicit GenericError(std::wstring message);
    GenericError(std::wstring name, std::wstring message);
    ~GenericError() override;
};

// Transport and status failures; the only kind a retry policy looks at.
class BEDROCK_API HttpError : public ErrorCategory {
public:
    HttpError(std::wstring name, std::wstring message, int code, int subCode);
    ~HttpError() override;

    int GetCode() const;
    int GetSubCode() const;

private:
    const int m_code;
    const int m_subCode;
};

// One ErrorCode may be written from several task-pool threads at once (parallel entries of one
// batch share the caller's value), so both fields are read and written under a lock.
class BEDROCK_API ErrorCode {
public:
    // The two values that mean "no error": zero and the sign-extended NONE value.
    static constexpr int64_t kNoError = 0;
    static constexpr int64_t kNoErrorSignExtended = static_cast<int64_t>(0xFFFFFFFFE8000000ull);

    ErrorCode();
    ErrorCode(const ErrorCode& other);
    ErrorCode& operator=(const ErrorCode& other);
    ~ErrorCode();

    void Assign(int64_t value, std::shared_ptr<ErrorCategory> category);
    void Clear();

    int64_t GetValue() const;
    // Empty when no error is held.
    std::shared_ptr<ErrorCategory> GetCategory() const;
    // The category's message; empty when no category is held.
    std::wstring GetErrorMessage() const;
    // True unless the value is one of the two "no error" values.
    bool HasError() const;

private:
    mutable std::mutex m_mutex;
    int64_t m_value = 0;
    std::shared_ptr<ErrorCategory> m_category;
};

}  // namespace zel
