#pragma once

// Web service operations: modules (defined in NetworkModules.cpp).

#include <cpprest/json.h>

#include <string>

#include "Bedrock/ErrorCode.h"
#include "ZELHTTPPayloadModule.h"

namespace zel {
namespace ZelWebService {

// Under "module", bodies read whatever their content type. An empty required text is
// INVALID_PARAMETER "param is empty" without a request. A 200 answer without "data" logs
// "[ZELSDK]ZelWebService::<operation> - response is not normal: " with the body, then the
// "- code:" line, and gives false.

// GET "/{spaceType}/{spaceTypeParameter}/types/{resourceType}/category_tree_types/
// {categoryTreeType}/categories"; the tree read into `root`.
bool GetModuleCategories(ErrorCode& err, ModuleCategoryData& root,
                         const std::wstring& categoryTreeType, const std::wstring& resourceType,
                         const std::wstring& spaceType, const std::wstring& spaceTypeParameter);
// PUT "/{spaceType}/{spaceTypeParameter}/types/module/kpf_file"; true once the answer is read.
// A refusal ("data"."error_code" neither empty nor "none") travels in `err` as HTTP_ERROR with
// an HttpError "Invalid argument", the code as message, 400.
bool IsModuleCanUpload(ErrorCode& err, const std::wstring& applicationType,
                       const std::wstring& resourceType, const std::wstring& spaceType,
                       const std::wstring& spaceTypeParameter, const std::wstring& categoryId,
                       const std::wstring& name, const std::wstring& targetModuleUid,
                       const std::wstring& md5);
// POST "/{spaceType}/{spaceTypeParameter}/types/module/kpf_files"; `newModuleUid` set to
// resource id + "&" + resource version of the first element of "data". That element's
// "success" false gives HTTP_ERROR with an HttpError "Invalid argument", its "error_code", 400.
bool AddModuleToProject(ErrorCode& err, std::string& newModuleUid, const std::wstring& spaceType,
                        const std::wstring& spaceTypeParameter, const std::wstring& resourceType,
                        const std::wstring& applicationType, const std::wstring& categoryId,
                        const std::wstring& fileKey, const std::wstring& name,
                        const std::wstring& md5, const std::wstring& url);
// Reads a category node: "id" and "name" (empty unless strings), then one child appended per
// element of the array "children". A null value leaves the node untouched.
void ParseModuleCategory(ModuleCategoryData& node, const web::json::value& value);

}  // namespace ZelWebService
}  // namespace zel
