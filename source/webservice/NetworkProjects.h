#pragma once

// Web service operations: projects (defined in NetworkProjects.cpp).

#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ZELHTTPPayloadProject.h"

namespace zel {
namespace ZelWebService {

// GET "/v2/projects/{id}"; the payload read into `project` only on success.
bool GetProject(ErrorCode& err, const std::wstring& projectId,
                http::ZELHTTPPayloadProject& project);
// GET "/projects?scenario=" ("DEFAULT", "ARCHIVE", "OWNER"); `projects` replaced only by a
// non-empty array.
bool GetAllProjects(ErrorCode& err, std::vector<http::ZELHTTPPayloadProject>& projects,
                    const std::string& scenario);
// GET "/projects/status?status=" ("Ongoing", "Suspended", "Completed").
bool GetProjectByStatus(ErrorCode& err, const std::wstring& status,
                        std::vector<http::ZELHTTPPayloadProject>& projects);
// GET "/v2/sampleProjects".
bool GetSampleProjects(ErrorCode& err, std::vector<http::ZELHTTPPayloadProject>& projects);
// POST "/v3/projects" with the name, status text, template id, description and, when set, id.
bool CreateProject(ErrorCode& err, const http::ZELHTTPPayloadProject& input,
                   http::ZELHTTPPayloadProject& created);
// DELETE "/v2/projects/{id}"; true only for status 200.
bool DeleteProject(ErrorCode& err, const std::wstring& projectId);
// GET "/resource/limit"; the reader's result.
bool GetResourceLimit(ErrorCode& err, http::ZELHTTPPayloadResourceLimit& limit);

}  // namespace ZelWebService
}  // namespace zel
