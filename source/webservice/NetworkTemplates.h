#pragma once

// Web service operations: templates (defined in NetworkTemplates.cpp).

#include <cstdint>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "TemplateInfo.h"
#include "ZELHTTPPayloadTemplate.h"

namespace zel {
namespace ZelWebService {

// GET "/customize/project/{projectId}/sample/plates" under "structure"; the templates are
// appended to `templates` only when the whole answer was read.
bool GetAllTemplatesOfProject(ErrorCode& err, const std::wstring& projectId,
                              std::vector<TemplateInfo>& templates);
// POST "/customize/project/{projectId}/sample/plate" under "structure" with {"appVersion",
// "name", "size", "specialty", "uri"}; true on 200.
bool AddTemplateToProject(ErrorCode& err, const std::wstring& projectId, const std::wstring& uri,
                          const std::wstring& name, const std::wstring& specialty, int64_t size);
// GET ".../sample/plate/name/exist?name=" under "structure"; the answer's boolean "data", false
// also on failure.
bool IsTemplateExistedInProject(ErrorCode& err, const std::wstring& templateName,
                                const std::wstring& projectId);
// GET "/structural/dataset/{datasetId}/sample/file/list" under "structure" with the header
// "project"; `info` read from the one element of "data", untouched when "data" is empty.
bool GetTemplateFilesOfDataset(ErrorCode& err, const std::wstring& datasetId,
                               const std::wstring& projectId, http::ZELHTTPTemplateFileInfo& info);
// GET "/structural/common/template/resources?templateId=&type=TEMPLATE_FILE" under
// "structure"; `info` read from the one element of "data".
bool GetFileListOfTemplate(ErrorCode& err, const std::wstring& templateId,
                           http::ZELHTTPFileResourceInfo& info);
// GET "/structural/common/template/resources/url?resourceId=&templateId=" under "structure";
// `url` set from the string "data".
bool GetFileUrlOfTemplate(ErrorCode& err, const std::wstring& resourceId,
                          const std::wstring& templateId, std::wstring& url);
// POST "/project_templates" with {"srcProjectId", "templateName"}; the new id, empty on
// failure.
std::wstring CreateTemplate(ErrorCode& err, const std::wstring& srcProjectId,
                            const std::wstring& templateName);
// DELETE "/project_templates/{templateId}"; the answer's boolean "data", false also on failure.
bool DeleteTemplate(ErrorCode& err, const std::wstring& templateId);
// GET "/project_templates"; with the mark 10000 `templates` is replaced by "data".
bool GetProjectTemplatesOfUser(ErrorCode& err,
                               std::vector<http::ZELHTTPPayloadTemplate>& templates);

}  // namespace ZelWebService
}  // namespace zel
