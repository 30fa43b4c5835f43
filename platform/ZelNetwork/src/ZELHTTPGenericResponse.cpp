/*
 * Fills a generic response from a JSON object, requiring an int32 "code" and taking "msg" and
 * "data" when present; the checks on "code" come before the first write, so a false return leaves
 * out untouched.
 */
#include "ZelNetwork/ZELHTTPGenericResponse.h"

#include "zelcompat/StringT.h"

namespace zel::ZelPayloadProcessor {

bool ParseZELHTTPGenericResponse(const web::json::value& body, http::ZELHTTPGenericResponse& out) {
    if (!body.is_object() || !body.has_field(ZSTR("code"))) {
        return false;
    }
    const web::json::value& code = body.at(ZSTR("code"));
    if (!code.is_number() || !code.as_number().is_int32()) {
        return false;
    }
    out.code = code.as_number().to_int32();
    // A "msg" that is not a string is skipped, and out.msg keeps its earlier value.
    if (body.has_field(ZSTR("msg")) && body.at(ZSTR("msg")).is_string()) {
        out.msg = fromStringT(body.at(ZSTR("msg")).as_string());
    }
    if (body.has_field(ZSTR("data"))) {
        out.data = body.at(ZSTR("data"));
    }
    return true;
}

}  // namespace zel::ZelPayloadProcessor
