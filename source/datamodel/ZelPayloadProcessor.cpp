#include "datamodel/ZelPayloadProcessor.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Bedrock/Utils.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

// Members whose array or object value is embedded JSON handed on as text.
const utility::char_t* const kEmbeddedJsonNames[] = {
    _XPLATSTR("Properties"), _XPLATSTR("Representations"),   _XPLATSTR("Shapes"), _XPLATSTR("mesh"),
    _XPLATSTR("geometry"),   _XPLATSTR("standardCodeIndex"), _XPLATSTR("Matrix")};

bool IsEmbeddedJsonName(FieldName name) {
    for (const auto* candidate : kEmbeddedJsonNames) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

// Objects up to this many members are searched in order, which is cheaper than building a key
// for the REST SDK's binary search; both find the same member.
constexpr size_t kLinearSearchLimit = 16;

// Well-formed UTF-8 stays as it is; anything else goes through the wide form, which replaces
// each ill-formed piece by U+FFFD. Overloads, since only some of them fit utility::string_t.
std::string RepairedUtf8(const std::string& utf8) {
    return utils::UnicodeToUtf8(utils::Utf8ToUnicode(utf8));
}

[[maybe_unused]] std::string ValidUtf8(const std::string& utf8) {
    return utils::IsValidUtf8(utf8) ? utf8 : RepairedUtf8(utf8);
}

[[maybe_unused]] std::string ValidUtf8(std::string&& utf8) {
    return utils::IsValidUtf8(utf8) ? std::move(utf8) : RepairedUtf8(utf8);
}

[[maybe_unused]] std::string ValidUtf8(const std::wstring& wide) {
    return utils::UnicodeToUtf8(wide);
}

[[maybe_unused]] void AssignValidUtf8(std::string& out, const std::string& utf8) {
    if (utils::IsValidUtf8(utf8)) {
        out = utf8;
    } else {
        out = RepairedUtf8(utf8);
    }
}

[[maybe_unused]] void AssignValidUtf8(std::string& out, const std::wstring& wide) {
    out = utils::UnicodeToUtf8(wide);
}

// Whether two texts of the same length are equal: eight bytes at a time and without a library
// call, so that the search over an object's members stays a small loop.
bool SameUnits(const utility::char_t* left, const utility::char_t* right, size_t length) {
    const auto* leftBytes = reinterpret_cast<const unsigned char*>(left);
    const auto* rightBytes = reinterpret_cast<const unsigned char*>(right);
    size_t bytes = length * sizeof(utility::char_t);
    for (; bytes >= sizeof(uint64_t); bytes -= sizeof(uint64_t)) {
        uint64_t leftWord = 0;
        uint64_t rightWord = 0;
        std::memcpy(&leftWord, leftBytes, sizeof(leftWord));
        std::memcpy(&rightWord, rightBytes, sizeof(rightWord));
        if (leftWord != rightWord) {
            return false;
        }
        leftBytes += sizeof(uint64_t);
        rightBytes += sizeof(uint64_t);
    }
    for (; bytes > 0; --bytes, ++leftBytes, ++rightBytes) {
        if (*leftBytes != *rightBytes) {
            return false;
        }
    }
    return true;
}

// The REST SDK's own binary search, for large objects.
const web::json::value* FindByKey(const web::json::object& members, FieldName name) {
    const auto found = members.find(utility::string_t(name));
    return found == members.end() ? nullptr : &found->second;
}

// The first match in storage order: what the REST SDK's find gives for sorted and for
// order-keeping objects alike, duplicates included.
const web::json::value* FindInOrder(const web::json::object& members, FieldName name) {
    for (const auto& member : members) {
        if (member.first.size() == name.size() &&
            SameUnits(member.first.data(), name.data(), name.size())) {
            return &member.second;
        }
    }
    return nullptr;
}

const web::json::value* FindMember(const web::json::object& members, FieldName name) {
    return members.size() > kLinearSearchLimit ? FindByKey(members, name)
                                               : FindInOrder(members, name);
}

}  // namespace

const web::json::object& MembersOf(const web::json::value& value) {
    // Never destroyed, so that a reader still works while the process exits.
    static const auto* const kNoMembers = new web::json::value(web::json::value::object());
    return value.is_object() ? value.as_object() : kNoMembers->as_object();
}

const web::json::value* FindField(const web::json::value& object, FieldName name) {
    return object.is_object() ? FindMember(object.as_object(), name) : nullptr;
}

void FindFields(const web::json::object& members, const FieldName* names, size_t count,
                const web::json::value** found) {
    for (size_t index = 0; index < count; ++index) {
        found[index] = FindMember(members, names[index]);
    }
}

std::wstring StringText(const web::json::value* member) {
    return member != nullptr && member->is_string() ? fromStringT(member->as_string())
                                                    : std::wstring();
}

int GetIntegerField(const web::json::value& object, FieldName name) {
    const auto* member = FindField(object, name);
    if (member == nullptr || !member->is_integer() || !member->as_number().is_int32()) {
        return -1;
    }
    return member->as_number().to_int32();
}

std::wstring GetStringField(const web::json::value& object, FieldName name) {
    return StringText(FindField(object, name));
}

bool GetBoolField(const web::json::value& object, FieldName name) {
    const auto* member = FindField(object, name);
    return member != nullptr && member->is_boolean() && member->as_bool();
}

web::json::value GetFieldOrNull(const web::json::value& object, FieldName name) {
    const auto* member = FindField(object, name);
    return member == nullptr ? web::json::value::null() : *member;
}

std::string GetFieldAsUtf8(const web::json::value& object, FieldName name) {
    const auto* member = FindField(object, name);
    if (member == nullptr) {
        return std::string();
    }
    if (member->is_string()) {
        return ToUtf8(member->as_string());
    }
    if ((member->is_array() || member->is_object()) && IsEmbeddedJsonName(name)) {
        return ValidUtf8(member->serialize());
    }
    return std::string();
}

std::string ToUtf8(const utility::string_t& text) {
    return ValidUtf8(text);
}

void AssignUtf8(std::string& out, const utility::string_t& text) {
    AssignValidUtf8(out, text);
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
