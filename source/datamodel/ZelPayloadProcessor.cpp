/*
 * Looks up members of a JSON object and turns them into plain values without throwing on a missing
 * member or a wrong type. The typed getters go through FindField, which gives a null pointer for a
 * non-object, and then test the type before converting. A caller therefore sees a fallback value
 * and cannot tell an absent field from an unusable one.
 */
#include "datamodel/ZelPayloadProcessorFields.h"

#include <cstddef>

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

}  // namespace

// Gives a reference into the value itself, or to one shared empty object for an array, null or
// scalar, so a caller can search without testing the type. It must not outlive the value.
const web::json::object& MembersOf(const web::json::value& value) {
    // Never destroyed, so that a reader still works while the process exits.
    static const auto* const kNoMembers = new web::json::value(web::json::value::object());
    return value.is_object() ? value.as_object() : kNoMembers->as_object();
}

// The pointer aims into the members and is valid only while they live unchanged.
const web::json::value* FindMemberByKey(const web::json::object& members, FieldName name) {
    const auto found = members.find(utility::string_t(name));
    return found == members.end() ? nullptr : &found->second;
}

const web::json::value* FindField(const web::json::value& object, FieldName name) {
    return object.is_object() ? FindMember(object.as_object(), name) : nullptr;
}

std::wstring StringText(const web::json::value* member) {
    return member != nullptr && member->is_string() ? fromStringT(member->as_string())
                                                    : std::wstring();
}

int GetIntegerField(const web::json::value& object, FieldName name) {
    return Int32Or(FindField(object, name), -1);
}

std::wstring GetStringField(const web::json::value& object, FieldName name) {
    return StringText(FindField(object, name));
}

// Only a JSON true gives true; the number 1 and the text "true" both give false.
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
        return fromStringTUtf8(member->as_string());
    }
    // The array [1,0] under "Matrix" becomes the text "[1,0]", while the same array under a name
    // not in the list gives an empty string, as a number or boolean does.
    if ((member->is_array() || member->is_object()) && IsEmbeddedJsonName(name)) {
        return fromStringTUtf8(member->serialize());
    }
    return std::string();
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
