#include "datamodel/ZelPayloadProcessor.h"

#include "Bedrock/Utils.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

// Members whose array or object value is embedded JSON handed on as text.
const utility::char_t* const kEmbeddedJsonNames[] = {
    _XPLATSTR("Properties"), _XPLATSTR("Representations"),   _XPLATSTR("Shapes"), _XPLATSTR("mesh"),
    _XPLATSTR("geometry"),   _XPLATSTR("standardCodeIndex"), _XPLATSTR("Matrix")};

bool IsEmbeddedJsonName(const utility::string_t& name) {
    for (const auto* candidate : kEmbeddedJsonNames) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

}  // namespace

const web::json::value* FindField(const web::json::value& object, const utility::string_t& name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto& members = object.as_object();
    const auto found = members.find(name);
    return found == members.end() ? nullptr : &found->second;
}

int GetIntegerField(const web::json::value& object, const utility::string_t& name) {
    const auto* member = FindField(object, name);
    if (member == nullptr || !member->is_integer() || !member->as_number().is_int32()) {
        return -1;
    }
    return member->as_number().to_int32();
}

std::wstring GetStringField(const web::json::value& object, const utility::string_t& name) {
    const auto* member = FindField(object, name);
    if (member == nullptr || !member->is_string()) {
        return std::wstring();
    }
    return fromStringT(member->as_string());
}

bool GetBoolField(const web::json::value& object, const utility::string_t& name) {
    const auto* member = FindField(object, name);
    return member != nullptr && member->is_boolean() && member->as_bool();
}

web::json::value GetFieldOrNull(const web::json::value& object, const utility::string_t& name) {
    const auto* member = FindField(object, name);
    return member == nullptr ? web::json::value::null() : *member;
}

std::string GetFieldAsUtf8(const web::json::value& object, const utility::string_t& name) {
    const auto* member = FindField(object, name);
    if (member == nullptr) {
        return std::string();
    }
    if (member->is_string()) {
        return ToUtf8(member->as_string());
    }
    if ((member->is_array() || member->is_object()) && IsEmbeddedJsonName(name)) {
        return ToUtf8(member->serialize());
    }
    return std::string();
}

std::string ToUtf8(const utility::string_t& text) {
    return utils::UnicodeToUtf8(fromStringT(text));
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
