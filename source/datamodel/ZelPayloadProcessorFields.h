#pragma once

// The field readers every reader of the payload processor is built on (defined in
// ZelPayloadProcessor.cpp, the envelope checks in ZelPayloadProcessorSpecialty.cpp): member lookups
// by type, member tables and array readers. Readers take a member only when its JSON type fits the
// field and otherwise leave the field at the reader's default; they never use the non-const
// operator[], which would insert members into the answer being read.

#include <cpprest/json.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

// ===== Field readers ========================================================================

// A member name as the readers take it: a literal or a string_t, looked up without a copy.
using FieldName = std::basic_string_view<utility::char_t>;

// The member's value when it is an integral number that fits 32 bits; otherwise -1.
int GetIntegerField(const web::json::value& object, FieldName name);

// The member's text when it is a string; otherwise empty.
std::wstring GetStringField(const web::json::value& object, FieldName name);

// The member's value when it is a boolean; otherwise false.
bool GetBoolField(const web::json::value& object, FieldName name);

// A copy of the member, of whatever type, when the object has it; otherwise null.
web::json::value GetFieldOrNull(const web::json::value& object, FieldName name);

// A string member as UTF-8; an array or object member under one of the names that carry
// embedded JSON ("Properties", "Representations", "Shapes", "mesh", "geometry",
// "standardCodeIndex", "Matrix") as its serialised text; anything else empty.
std::string GetFieldAsUtf8(const web::json::value& object, FieldName name);

// The member of that name when `object` is an object that has it; otherwise null. Used by the
// readers to test a member's type before taking it, with one lookup. With duplicate names it is
// the member the REST SDK's own find gives.
const web::json::value* FindField(const web::json::value& object, FieldName name);

// The members of `value` when it is an object; none for any other value.
const web::json::object& MembersOf(const web::json::value& value);

// The REST SDK's own (binary) search of an object's members.
const web::json::value* FindMemberByKey(const web::json::object& members, FieldName name);

// A word of `Word`'s size read from unaligned storage.
template <typename Word>
inline Word LoadWord(const unsigned char* at) {
    Word word;
    std::memcpy(&word, at, sizeof(word));
    return word;
}

// Whether `count` bytes at `left` and `right` are the same, compared in words: member names are
// short, and the lookups compare one for each candidate member, where a call to memcmp costs more
// than the comparison. The last word of a run overlaps the one before it rather than reading past
// the end.
inline bool SameBytes(const void* left, const void* right, std::size_t count) {
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    using Long = std::uint64_t;
    using Short = std::uint32_t;
    if (count >= sizeof(Long)) {
        for (std::size_t at = 0; at + sizeof(Long) < count; at += sizeof(Long)) {
            if (LoadWord<Long>(a + at) != LoadWord<Long>(b + at)) {
                return false;
            }
        }
        const std::size_t last = count - sizeof(Long);
        return LoadWord<Long>(a + last) == LoadWord<Long>(b + last);
    }
    if (count >= sizeof(Short)) {
        const std::size_t last = count - sizeof(Short);
        return LoadWord<Short>(a) == LoadWord<Short>(b) &&
               LoadWord<Short>(a + last) == LoadWord<Short>(b + last);
    }
    for (std::size_t at = 0; at < count; ++at) {
        if (a[at] != b[at]) {
            return false;
        }
    }
    return true;
}

// Whether `text` is `name`, exactly: how member keys and the texts of name tables are matched.
inline bool SameText(const utility::string_t& text, FieldName name) {
    return text.size() == name.size() &&
           SameBytes(text.data(), name.data(), name.size() * sizeof(utility::char_t));
}

// What FindField gives for an object with these members. Inline: the readers look up every
// member of their table this way, and small objects are searched in order, which is cheaper than
// building a key for the REST SDK's binary search; both find the same member, the first match in
// storage order, for sorted and for order-keeping objects alike, duplicates included.
inline const web::json::value* FindMember(const web::json::object& members, FieldName name) {
    constexpr std::size_t kLinearSearchLimit = 16;
    if (members.size() > kLinearSearchLimit) {
        return FindMemberByKey(members, name);
    }
    for (const auto& member : members) {
        if (SameText(member.first, name)) {
            return &member.second;
        }
    }
    return nullptr;
}

// The text of a member found by FindField when it is a string; otherwise empty.
std::wstring StringText(const web::json::value* member);

// The value of a member found by FindField when it is an integral number that fits 32 bits;
// otherwise `whenMissing`.
inline int Int32Or(const web::json::value* member, int whenMissing) {
    return member != nullptr && member->is_integer() && member->as_number().is_int32()
               ? member->as_number().to_int32()
               : whenMissing;
}

// ===== Member tables ========================================================================
// A reader of a record lists the members it takes in one table: each entry names the member
// and the rule that writes it into its field. ReadMembers finds each member once and applies
// the rules in table order, so a later entry may refine what an earlier one wrote. A rule
// writes its field whether or not the member is there: a member that is missing or of another
// type gives the rule's default, unless the rule says it keeps the field.

template <typename Record>
struct Member {
    FieldName key;
    void (*read)(const web::json::value* member, Record& record);
};

// The record type of a pointer to one of its fields.
template <typename Pointer>
struct FieldOwner;
template <typename Record, typename Field>
struct FieldOwner<Field Record::*> {
    using type = Record;
};
template <auto Field>
using RecordOf = typename FieldOwner<decltype(Field)>::type;

// A string as wide text; empty otherwise.
template <auto Field>
void AsText(const web::json::value* member, RecordOf<Field>& record) {
    record.*Field = StringText(member);
}

// A string as valid UTF-8; empty otherwise.
template <auto Field>
void AsUtf8(const web::json::value* member, RecordOf<Field>& record) {
    if (member != nullptr && member->is_string()) {
        AssignUtf8(record.*Field, member->as_string());
    } else {
        (record.*Field).clear();
    }
}

// An integral number that fits 32 bits; `WhenMissing` otherwise.
template <auto Field, int WhenMissing = -1>
void AsInt32(const web::json::value* member, RecordOf<Field>& record) {
    record.*Field = Int32Or(member, WhenMissing);
}

// An integral number that fits 64 bits; 0 otherwise.
template <auto Field>
void AsInt64(const web::json::value* member, RecordOf<Field>& record) {
    record.*Field = member != nullptr && member->is_integer() && member->as_number().is_int64()
                        ? member->as_number().to_int64()
                        : 0;
}

// A boolean; false otherwise.
template <auto Field>
void AsBool(const web::json::value* member, RecordOf<Field>& record) {
    record.*Field = member != nullptr && member->is_boolean() && member->as_bool();
}

// The index of a string's text among `Names`, compared exactly; -1 when the member is missing,
// not a string or matches no name.
template <auto Field, const auto& Names>
void AsNameIndex(const web::json::value* member, RecordOf<Field>& record) {
    record.*Field = -1;
    if (member == nullptr || !member->is_string()) {
        return;
    }
    const auto& text = member->as_string();
    for (size_t index = 0; index < std::size(Names); ++index) {
        if (SameText(text, Names[index])) {
            record.*Field = static_cast<int>(index);
            return;
        }
    }
}

// Applies every entry of `members` (an array or container of Member<Record>) to `object`.
template <typename Record, typename Members>
void ReadMembers(const web::json::value& object, const Members& members, Record& record) {
    const auto& fields = MembersOf(object);
    for (const Member<Record>& member : members) {
        member.read(FindMember(fields, member.key), record);
    }
}

// A fresh record read through `members`.
template <typename Record, typename Members>
Record RecordByMembers(const web::json::value& object, const Members& members) {
    Record record;
    ReadMembers(object, members, record);
    return record;
}

// ===== Array readers ========================================================================

// Appends one struct per element, in array order, when `array` is an array. `readOne` either
// returns the struct of an element or, called as readOne(element, added), fills one added in
// place, which spares moving each struct into the vector.
template <typename T, typename ReadOne>
void AppendArray(const web::json::value& array, std::vector<T>& out, ReadOne readOne) {
    if (!array.is_array()) {
        return;
    }
    const auto& elements = array.as_array();
    out.reserve(out.size() + elements.size());
    for (const auto& element : elements) {
        if constexpr (std::is_invocable_v<ReadOne&, const web::json::value&, T&>) {
            readOne(element, out.emplace_back());
        } else {
            out.push_back(readOne(element));
        }
    }
}

// Replaces `out` with one struct per element, in array order, when `array` is an array with at
// least one element; otherwise leaves `out` exactly as it was. `readOne` as for AppendArray.
template <typename T, typename ReadOne>
void ReplaceWithArray(const web::json::value& array, std::vector<T>& out, ReadOne readOne) {
    if (!array.is_array() || array.size() == 0) {
        return;
    }
    std::vector<T> read;
    AppendArray(array, read, readOne);
    out = std::move(read);
}

// ===== Envelope and typed-member checks (ZelPayloadProcessorSpecialty.cpp) ===================

// The "code" of an answer envelope that carries its data.
inline constexpr int kAckSuccessCode = 10000;

// Whether the envelope's "code" is an integer equal to kAckSuccessCode.
bool HasAckSuccessCode(const web::json::value& answer);

// The member's text; the REST SDK's json_exception when it is missing or not a string.
std::wstring RequiredStringField(const web::json::value& object, const utility::string_t& name);

// Whether the value read as an integer (a fraction cut toward zero) is `expected`; the REST
// SDK's json_exception when it is not a number.
bool NumberReadAsIntegerIs(const web::json::value& value, int expected);

// The member when it is an integral number that fits 32 bits; otherwise null.
inline const web::json::value* FindInt32Field(const web::json::value& object,
                                              const utility::string_t& name) {
    const auto* member = FindField(object, name);
    return member != nullptr && member->is_integer() && member->as_number().is_int32() ? member
                                                                                       : nullptr;
}

// The member's value when it is an integral number that fits 32 bits; otherwise `fallback`,
// for the integer members whose default is not -1.
inline int GetIntegerFieldOr(const web::json::value& object, const utility::string_t& name,
                             int fallback) {
    return Int32Or(FindField(object, name), fallback);
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
