#include "datamodel/ZelPayloadProcessor.h"

#include <cstddef>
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

// Well-formed UTF-8 multi-byte sequences by lead byte: the sequence length and the range of
// its second byte (the narrower ranges rule out overlong forms, surrogates and values past
// U+10FFFF); later bytes are 0x80-0xBF.
struct SequenceRule {
    unsigned char firstLead;
    unsigned char lastLead;
    size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

constexpr SequenceRule kSequenceRules[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F}};

const SequenceRule* FindSequenceRule(unsigned char lead) {
    for (const auto& rule : kSequenceRules) {
        if (lead >= rule.firstLead && lead <= rule.lastLead) {
            return &rule;
        }
    }
    return nullptr;
}

// The length of the well-formed sequence at `pos`; 0 when the bytes there are ill-formed.
size_t WellFormedLength(const unsigned char* pos, const unsigned char* end) {
    if (*pos < 0x80) {
        return 1;
    }
    const auto* rule = FindSequenceRule(*pos);
    if (rule == nullptr || static_cast<size_t>(end - pos) < rule->length ||
        pos[1] < rule->secondLow || pos[1] > rule->secondHigh) {
        return 0;
    }
    for (size_t index = 2; index < rule->length; ++index) {
        if ((pos[index] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return rule->length;
}

bool IsWellFormedUtf8(const std::string& text) {
    const auto* pos = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = pos + text.size();
    while (pos != end) {
        const size_t length = WellFormedLength(pos, end);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

// Well-formed UTF-8 stays as it is; anything else goes through the wide form, which replaces
// each ill-formed piece by U+FFFD. Overloads, since only some of them fit utility::string_t.
std::string RepairedUtf8(const std::string& utf8) {
    return utils::UnicodeToUtf8(utils::Utf8ToUnicode(utf8));
}

[[maybe_unused]] std::string ValidUtf8(const std::string& utf8) {
    return IsWellFormedUtf8(utf8) ? utf8 : RepairedUtf8(utf8);
}

[[maybe_unused]] std::string ValidUtf8(std::string&& utf8) {
    return IsWellFormedUtf8(utf8) ? std::move(utf8) : RepairedUtf8(utf8);
}

[[maybe_unused]] std::string ValidUtf8(const std::wstring& wide) {
    return utils::UnicodeToUtf8(wide);
}

// The same as comparing the texts, without a library call for these few bytes.
bool SameName(const utility::string_t& key, FieldName name) {
    if (key.size() != name.size()) {
        return false;
    }
    for (size_t index = 0; index < name.size(); ++index) {
        if (key[index] != name[index]) {
            return false;
        }
    }
    return true;
}

}  // namespace

const web::json::object& MembersOf(const web::json::value& value) {
    static const web::json::value kNoMembers = web::json::value::object();
    return value.is_object() ? value.as_object() : kNoMembers.as_object();
}

const web::json::value* FindField(const web::json::object& members, FieldName name) {
    if (members.size() > kLinearSearchLimit) {
        const auto found = members.find(utility::string_t(name));
        return found == members.end() ? nullptr : &found->second;
    }
    // The first match in storage order: what the REST SDK's find gives for sorted and for
    // order-keeping objects alike, duplicates included.
    for (const auto& member : members) {
        if (SameName(member.first, name)) {
            return &member.second;
        }
    }
    return nullptr;
}

const web::json::value* FindField(const web::json::value& object, FieldName name) {
    return object.is_object() ? FindField(object.as_object(), name) : nullptr;
}

int GetIntegerField(const web::json::value& object, FieldName name) {
    const auto* member = FindField(object, name);
    if (member == nullptr || !member->is_integer() || !member->as_number().is_int32()) {
        return -1;
    }
    return member->as_number().to_int32();
}

std::wstring GetStringField(const web::json::object& members, FieldName name) {
    const auto* member = FindField(members, name);
    if (member == nullptr || !member->is_string()) {
        return std::wstring();
    }
    return fromStringT(member->as_string());
}

std::wstring GetStringField(const web::json::value& object, FieldName name) {
    return GetStringField(MembersOf(object), name);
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

}  // namespace ZelPayloadProcessor
}  // namespace zel
