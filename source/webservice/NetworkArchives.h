#pragma once

// Web service operations: archive packages (defined in NetworkArchives.cpp).

#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ZELHTTPPayloadArchive.h"

namespace zel {
namespace ZelWebService {

// Each output envelope is replaced whole when the answer carries the mark 10000 and its data,
// and left untouched otherwise; argument checks log and assign nothing.

// GET "/archive-assignment/project/{projectId}/packages"; needs a signed-in user.
bool GetArchivePackageListByProjectId(ErrorCode& err, const std::wstring& projectId,
                                      http::ZELHTTPPayloadArchivePackageAck& packages);
// POST "/v2/search/archive-packages/versions" with the package ids.
bool GetArchiveUnitListByArchivePackageId(ErrorCode& err,
                                          const std::vector<std::wstring>& packageIds,
                                          http::ZELHTTPPayloadArchivePackageVersionAck& versions);
// POST "/search/integrate-packages/versions" with the archive-unit ids.
bool GetArchiveUnitVersionById(ErrorCode& err, const std::vector<std::wstring>& unitIds,
                               http::ZELHTTPPayloadArchiveUnitVersionAck& versions);
// POST "/integrate-packages/versions/standard/code" with the version ids as numbers.
bool GetArchiveUnitStandardCode(ErrorCode& err, const std::vector<int>& versionIds,
                                http::ZELHTTPPayloadArchiveUnitStandardCodeAck& codes);

}  // namespace ZelWebService
}  // namespace zel
