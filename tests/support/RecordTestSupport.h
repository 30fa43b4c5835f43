#pragma once

// Helpers the payload and operation tests share: JSON from a text, the ids of a list of records,
// and a list a call must either replace or leave as it was.

#include <cpprest/json.h>

#include <string>
#include <vector>

#include "zelcompat/StringT.h"

namespace zel::test {

inline web::json::value JsonOf(const std::string& text) {
    return web::json::value::parse(toStringT(text));
}

template <typename Record>
std::vector<std::wstring> IdsOf(const std::vector<Record>& records) {
    std::vector<std::wstring> ids;
    for (const auto& record : records) {
        ids.push_back(record.id);
    }
    return ids;
}

// Two records with the ids "old1" and "old2".
template <typename Record>
std::vector<Record> TwoOldRecords() {
    std::vector<Record> records(2);
    records[0].id = L"old1";
    records[1].id = L"old2";
    return records;
}

}  // namespace zel::test
