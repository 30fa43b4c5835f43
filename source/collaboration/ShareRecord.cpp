/*
 * Keeps five texts describing one share record as copies and gives them back by reference, without
 * checking or interpreting them.
 */
#include "ShareRecord.h"

namespace zel {

// In each initializer the outer name is the field and the inner one the parameter, which is why
// equal names work here.
ShareRecord::ShareRecord(const std::wstring& id, const std::wstring& shareId,
                         const std::wstring& consumedId, const std::wstring& name,
                         const std::wstring& status)
    : id(id), shareId(shareId), consumedId(consumedId), name(name), status(status) {}

ShareRecord::ShareRecord(const ShareRecord& other) = default;
ShareRecord& ShareRecord::operator=(const ShareRecord& other) = default;
ShareRecord::~ShareRecord() = default;

const std::wstring& ShareRecord::getId() const {
    return id;
}

const std::wstring& ShareRecord::getShareId() const {
    return shareId;
}

const std::wstring& ShareRecord::getConsumedId() const {
    return consumedId;
}

const std::wstring& ShareRecord::getName() const {
    return name;
}

// The status stays plain text; no enum translation happens in this class.
const std::wstring& ShareRecord::getStatus() const {
    return status;
}

}  // namespace zel
