/*
 * Splits the text of a failed answer into raw body, numeric code and message. A JSON object with a
 * usable "code" supplies the fields; other text becomes the message as it stands, with code -1.
 */
#include "ZelNetwork/HttpMessage.h"

#include <cpprest/json.h>

#include "Bedrock/Utils.h"
#include "zelcompat/StringT.h"

namespace zel::http {
namespace {

// The service's JSON answer in an error text; null when the text is not a JSON object.
web::json::value ParseObject(const std::wstring& text) {
    try {
        web::json::value value = web::json::value::parse(toStringT(text));
        return value.is_object() ? value : web::json::value::null();
    } catch (...) {
        // A null value has no fields, so ReadInt finds no code and the text is kept whole.
        return web::json::value::null();
    }
}

bool ReadInt(const web::json::value& object, const utility::string_t& key, int& out) {
    if (!object.has_field(key)) {
        return false;
    }
    const web::json::value& value = object.at(key);
    // A code beyond 32 bits, such as 5000000000, counts as missing instead of being narrowed.
    if (!value.is_number() || !value.as_number().is_int32()) {
        return false;
    }
    out = value.as_number().to_int32();
    return true;
}

bool ReadString(const web::json::value& object, const utility::string_t& key, std::wstring& out) {
    if (!object.has_field(key) || !object.at(key).is_string()) {
        return false;
    }
    out = fromStringT(object.at(key).as_string());
    return true;
}

}  // namespace

bool ParseErrorBody(HttpMessage& message, const std::wstring& errorText) {
    message = HttpMessage();
    if (errorText.empty()) {
        // No text is not a parse failure: the message keeps its defaults.
        return true;
    }
    message.body = errorText;
    const web::json::value object = ParseObject(errorText);
    // {"code":1001,"msg":"busy"} gives 1001, "busy" and true; the plain text Bad Gateway gives -1,
    // itself as message, and false.
    if (!ReadInt(object, ZSTR("code"), message.code)) {
        message.code = -1;
        message.message = errorText;
        return false;
    }
    // "msg" wins even when it is an empty string; "message" is read only if "msg" is absent or not
    // a string.
    if (!ReadString(object, ZSTR("msg"), message.message)) {
        ReadString(object, ZSTR("message"), message.message);
    }
    return true;
}

}  // namespace zel::http
