#pragma once

// Web service operations: component library (defined in NetworkComponents.cpp).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "Category.h"
#include "Component.h"
#include "ComponentInfo.h"
#include "Cutline.h"
#include "SearchCriteria.h"

namespace zel {
namespace ZelWebService {

// Under "structure". Answers are read whatever their content type says (but in
// AddComponentsWithIds); a 200 answer whose "data" has the wrong shape logs "response is not
// normal: " with the body (URL queries redacted), then the status line, and gives false with
// `err` and the outputs untouched. Argument checks assign FAILED with
// "<Operation>：参数输入有误!" and log it. Output vectors are appended to, never cleared.

// POST "/structural/project/suites/search" with {"categoryCodes", "keyword", "page",
// "pageSize", "projectId"}; the components of "data"."list" and the integral
// "data"."totalCount" (0 otherwise).
bool SearchComponents(ErrorCode& err, const std::wstring& projectId, const SearchCriteria& criteria,
                      std::vector<Component>& components, int& totalCount);
// POST ".../{projectId}/suites/check4update?category_code=&keyword=&major=" (each only when set,
// major when not -1) with [{"id", "version"}] of the held components; "data" an array.
bool SearchComponentsCanBeUpdated(ErrorCode& err, const std::wstring& projectId,
                                  const std::vector<ComponentInfo>& held,
                                  const std::wstring& categoryCode, const std::wstring& keyword,
                                  int major, std::vector<Component>& components);
// GET ".../{projectId}/components/changed?major=&time="; "data"."updateComponents" an array.
// An empty project id or the major "-1" is refused.
bool GetComponentsChanged(ErrorCode& err, const std::wstring& projectId, const std::wstring& major,
                          int64_t time, std::vector<Component>& components);
// GET ".../{projectId}/suite/major/categories?major="; the string elements of the "data" array.
bool GetCategoryCodes(ErrorCode& err, const std::wstring& projectId, const std::wstring& major,
                      std::vector<std::wstring>& codes);
// POST ".../{projectId}/suite/category" with {"categoryCodes", "keyword", "softwareVersion"};
// one category per element of the "data" array.
bool GetCategoryTree(ErrorCode& err, const std::wstring& projectId,
                     const std::vector<std::wstring>& categoryCodes, const std::wstring& keyword,
                     const std::wstring& softwareVersion, std::vector<Category>& categories);
// POST ".../{projectId}/renewable/suites/categories" with {"keyword", "major",
// "projectComponentRequestBeans": [{"id", "version"}]}; as GetCategoryTree.
bool GetCategoryTreeCanBeUpdated(ErrorCode& err, const std::wstring& projectId, int major,
                                 const std::vector<ComponentInfo>& held,
                                 const std::wstring& keyword, std::vector<Category>& categories);

// GET ".../{projectId}/suite/{suiteId}/{version}/info"; the "data" object written into
// `component` (members the answer does not carry keep what they held).
bool GetDetailInfoOfComponent(ErrorCode& err, const std::wstring& projectId,
                              const std::wstring& suiteId, const std::wstring& version,
                              Component& component);
// GET ".../suite/{suiteId}/placeholder?version="; one placeholder per element of "data".
bool GetCutlineOfComponent(ErrorCode& err, const std::wstring& projectId,
                           const std::wstring& suiteId, const std::wstring& version,
                           std::vector<Cutline>& cutlines);
// GET ".../suite/{suiteId}/{version}"; the string "data".
bool GetDownloadUrlOfComponent(ErrorCode& err, const std::wstring& projectId,
                               const std::wstring& suiteId, const std::wstring& version,
                               std::wstring& url);
// GET ".../suite/{suiteId}/family_types?version="; the "data" object as JSON text.
bool GetAllFamilyTypeInfosOfComponent(ErrorCode& err, const std::wstring& projectId,
                                      const std::wstring& suiteId, const std::wstring& version,
                                      std::wstring& info);
// GET ".../suite/{suiteId}/{version}/family/info?name="; the "data" object as JSON text.
bool GetFamilyTypeInfoOfComponent(ErrorCode& err, const std::wstring& projectId,
                                  const std::wstring& suiteId, const std::wstring& version,
                                  const std::wstring& name, std::wstring& info);
// GET ".../suite/{suiteId}/detail/xml?version="; the whole 200 body as text.
bool GetXmlInfoOfComponent(ErrorCode& err, const std::wstring& projectId,
                           const std::wstring& suiteId, const std::wstring& version,
                           std::wstring& xml);
// GET ".../{projectId}/subject/suite/{id}/exist"; the boolean "data"."exist".
bool IsComponentExist(ErrorCode& err, const std::wstring& projectId, const std::wstring& id,
                      bool& exist);
// GET "/structural/project/{projectId}/suite/{familyId}/{familyVersion}"; the string "data",
// empty text on any failure (logged without the tag).
std::wstring GetFamilyFileUrl(ErrorCode& err, const std::wstring& projectId,
                              const std::wstring& familyId, const std::wstring& familyVersion);

// POST "/structural/v2/project/{projectId}/suite/upload" with the caller's text; the "data"
// object written into `component`.
bool UploadComponent(ErrorCode& err, const std::wstring& projectId, const std::wstring& body,
                     Component& component);
// PUT ".../{projectId}/suite/{suiteId}/upgrade" with the caller's text; as UploadComponent.
bool UpgradeComponent(ErrorCode& err, const std::wstring& projectId, const std::wstring& suiteId,
                      const std::wstring& body, Component& component);
// POST ".../{projectId}/suite/local" with {"softwareVersion",
// "publicComponentIdToProjectComponentIdMap": {mapped value: key, ...}}; true on 200 with the
// string "code" "success". The answer's content type must be JSON.
bool AddComponentsWithIds(ErrorCode& err, const std::map<std::wstring, std::wstring>& ids,
                          const std::wstring& projectId);
// GET ".../{projectId}/suite/{suiteId}" (a GET, not a DELETE); the boolean "data".
bool DeleteComponent(ErrorCode& err, const std::wstring& projectId, const std::wstring& suiteId,
                     bool& deleted);

// The "softwareVersion" of an application version: its first two dot-separated parts ("3.1"
// of "3.1.0.7"), or the whole text when it has fewer.
std::wstring SoftwareVersionOf(const std::wstring& appVersion);

}  // namespace ZelWebService
}  // namespace zel
