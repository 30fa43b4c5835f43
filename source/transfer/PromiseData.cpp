/*
 * Builds, copies and moves the result a transfer hands to its promise. A default-built value
 * counts as a failure, so a result that was not filled in does not read as a success.
 */
#include "PromiseData.h"

#include <utility>

namespace zel {

PromiseData::PromiseData() : success(false), code(TransferResultCode::Default) {}

PromiseData::PromiseData(bool success, int code, const std::wstring& message)
    : success(success), code(code), message(message) {}

PromiseData::PromiseData(const PromiseData& other) = default;

PromiseData::PromiseData(PromiseData&& other) noexcept
    : success(other.success),
      code(other.code),
      message(std::move(other.message)),
      firstMap(std::move(other.firstMap)),
      secondMap(std::move(other.secondMap)),
      narrowText(std::move(other.narrowText)) {
    // A moved-from container need not be empty, so both maps are cleared to leave the source in a
    // known state.
    other.firstMap.clear();
    other.secondMap.clear();
}

PromiseData& PromiseData::operator=(const PromiseData& other) = default;
PromiseData& PromiseData::operator=(PromiseData&& other) noexcept = default;
PromiseData::~PromiseData() = default;

}  // namespace zel
