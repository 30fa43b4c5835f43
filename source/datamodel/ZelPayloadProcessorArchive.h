#pragma once

// The payload processor's readers of archive packages (defined in
// ZelPayloadProcessorArchive.cpp).

#include <cpprest/json.h>

#include "ZELHTTPPayloadArchive.h"
#include "datamodel/ZelPayloadProcessorFields.h"

namespace zel {
namespace ZelPayloadProcessor {

// Each reader needs a body with the code 10000 and its data; then it replaces code, msg and
// data of the envelope and gives true. Otherwise false with the envelope untouched. A success
// envelope without a string "msg" throws the REST SDK's json_exception, envelope untouched.

// "data": an array of packages.
bool CreateArchivePackageAckByJson(const web::json::value& body,
                                   http::ZELHTTPPayloadArchivePackageAck& ack);
// "data": an array of package versions.
bool CreateArchivePackageVersionAckByJson(const web::json::value& body,
                                          http::ZELHTTPPayloadArchivePackageVersionAck& ack);
// "data": an array of unit versions; an element of "datasetVersions" that is not a number, or
// a number outside 32 bits, throws json_exception.
bool CreateArchiveUnitVersionAckByJson(const web::json::value& body,
                                       http::ZELHTTPPayloadArchiveUnitVersionAck& ack);
// "data"."vos": entries by integer "versionId", a later one replacing an earlier one; entries
// the map held before stay unless replaced.
bool CreateArchiveUnitStandardCodeAckByJson(const web::json::value& body,
                                            http::ZELHTTPPayloadArchiveUnitStandardCodeAck& ack);

}  // namespace ZelPayloadProcessor
}  // namespace zel
