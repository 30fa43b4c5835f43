/*
 * Takes the payload out of a success answer. The status must be 200, the body readable as JSON and
 * its "code" equal to the success mark; otherwise the result is false and data keeps its old
 * value.
 */
#include <cpprest/http_msg.h>
#include <cpprest/json.h>

#include <utility>

#include "ZelNetwork/ResponseBody.h"
#include "ZelNetwork/ZelWebService.h"
#include "zelcompat/StringT.h"

namespace zel::ZelWebService {

bool HasSuccessMark(const web::json::value& body, int mark) {
    if (!body.is_object() || !body.has_field(ZSTR("code"))) {
        return false;
    }
    const web::json::value& code = body.at(ZSTR("code"));
    // The range test comes before to_int32, which would narrow a larger number into a possible
    // match. A string "0" or a 0.5 is no match either.
    return code.is_integer() && code.as_number().is_int32() && code.as_number().to_int32() == mark;
}

bool ExtractSuccData(const web::http::http_response& response, web::json::value& data) {
    if (response.status_code() != web::http::status_codes::OK) {
        return false;
    }
    web::json::value body;
    try {
        body = ReadJsonBody(response, true);
    } catch (...) {
        return false;
    }
    if (!HasSuccessMark(body)) {
        return false;
    }
    // The body is ours: its payload moves out instead of being copied member by member.
    data =
        body.has_field(ZSTR("data")) ? std::move(body.at(ZSTR("data"))) : web::json::value::null();
    // A success without "data" also returns true, with data set to null.
    return true;
}

}  // namespace zel::ZelWebService
