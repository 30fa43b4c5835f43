#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "Category.h"
#include "Component.h"
#include "ComponentInfo.h"
#include "Cutline.h"
#include "ProjectModelTypes.h"
#include "SearchCriteria.h"
#include "ZelSDKExport.h"

namespace zel {

// The component library the service keeps for each project. Every function runs one request
// (retried while the failure allows it) on the caller's thread and returns whether the service
// answered as expected; out-parameters change only on success, result lists are appended to.
// A component's version goes out as its decimal text, a specialty as the service's major code.
class ZELSDK_API IProjectComponentLibrary {
public:
    IProjectComponentLibrary();
    IProjectComponentLibrary(const IProjectComponentLibrary& other);
    IProjectComponentLibrary& operator=(const IProjectComponentLibrary& other);
    virtual ~IProjectComponentLibrary();

    // One page of the components under the criteria's category codes matching its keyword;
    // `total` receives the number of matches the service counts.
    static bool SearchComponents(const std::wstring& projectId, const SearchCriteria& criteria,
                                 std::vector<Component>& components, int& total, ErrorCode& err);
    // Which of the held components the service can update.
    static bool SearchComponentsCanBeUpdated(const std::wstring& projectId,
                                             const std::vector<ComponentInfo>& components,
                                             const std::wstring& categoryCode,
                                             const std::wstring& keyword, SpecialtyType specialty,
                                             std::vector<Component>& result, ErrorCode& err);
    static bool GetCategoryTree(const std::wstring& projectId,
                                const std::vector<std::wstring>& categoryCodes,
                                const std::wstring& keyword, std::wstring softwareVersion,
                                std::vector<Category>& categories, ErrorCode& err);
    static bool GetCategoryTreeCanBeUpdated(const std::wstring& projectId, SpecialtyType specialty,
                                            const std::vector<ComponentInfo>& components,
                                            const std::wstring& keyword,
                                            std::vector<Category>& categories, ErrorCode& err);
    static bool GetCategoryCodes(const std::wstring& projectId, SpecialtyType specialty,
                                 std::vector<std::wstring>& codes, ErrorCode& err);
    // The components changed since `time`, passed to the service as it is given.
    static bool GetComponentsChanged(const std::wstring& projectId, SpecialtyType specialty,
                                     int64_t time, std::vector<Component>& components,
                                     ErrorCode& err);
    // True when the service answered; `exist` says what it answered.
    static bool IsComponentExist(const std::wstring& projectId, const std::wstring& componentId,
                                 bool& exist, ErrorCode& err);
    static bool GetDetailInfoOfComponent(const std::wstring& projectId,
                                         const std::wstring& componentId, int version,
                                         Component& component, ErrorCode& err);
    static bool GetDownloadUrlOfComponent(const std::wstring& projectId,
                                          const std::wstring& componentId, int version,
                                          std::wstring& url, ErrorCode& err);
    static bool GetXmlInfoOfComponent(const std::wstring& projectId,
                                      const std::wstring& componentId, int version,
                                      std::wstring& xml, ErrorCode& err);
    static bool GetFamilyTypeInfoOfComponent(const std::wstring& projectId,
                                             const std::wstring& componentId, int version,
                                             const std::wstring& name, std::wstring& info,
                                             ErrorCode& err);
    static bool GetAllFamilyTypeInfosOfComponent(const std::wstring& projectId,
                                                 const std::wstring& componentId, int version,
                                                 std::wstring& infos, ErrorCode& err);
    static bool GetCutlineOfComponent(const std::wstring& projectId,
                                      const std::wstring& componentId, int version,
                                      std::vector<Cutline>& cutlines, ErrorCode& err);
    // `body` goes to the service exactly as given.
    static bool UploadComponent(const std::wstring& projectId, const std::wstring& body,
                                Component& component, ErrorCode& err);
    static bool UpgradeComponent(const std::wstring& projectId, const std::wstring& componentId,
                                 const std::wstring& body, Component& component, ErrorCode& err);
    // True when the service answered; `deleted` says what it answered.
    static bool DeleteComponent(const std::wstring& projectId, const std::wstring& componentId,
                                bool& deleted, ErrorCode& err);
};

}  // namespace zel
