/*
 * Forwards component library requests to the web service. Each public method makes one
 * RetriedInFrame call, handing over a site label, the ZelWebService function of the same name, err
 * and then its own arguments, with the objects that receive results last. The only work done on
 * the way is changing a specialty into its major code and a version number into text. Nothing is
 * kept between calls, so a result reaches the caller only through the reference parameters and the
 * returned bool.
 */
#include "IProjectComponentLibrary.h"

#include "Bedrock/Utils.h"
#include "collaboration/SpecialtyMajorCodes.h"
#include "webservice/NetworkComponents.h"
#include "webservice/RetriedCall.h"

namespace zel {

// The library has no data of its own: its special members only set up the interface part.
IProjectComponentLibrary::IProjectComponentLibrary() = default;
IProjectComponentLibrary::IProjectComponentLibrary(const IProjectComponentLibrary&) = default;
IProjectComponentLibrary& IProjectComponentLibrary::operator=(const IProjectComponentLibrary&) =
    default;
IProjectComponentLibrary::~IProjectComponentLibrary() = default;

namespace {

// The prefix and the name are joined as adjacent string literals, so the argument must itself be a
// literal; a variable would not compile. LIBRARY_SITE("DeleteComponent") labels the call as
// zel::IProjectComponentLibrary::DeleteComponent, so a renamed method needs its label changed by
// hand.
#define LIBRARY_SITE(name) ZEL_API_SITE("zel::IProjectComponentLibrary::" name)

// Used where the service function takes the major code as wide text. The two CanBeUpdated calls
// pass the result of MajorCodeOf directly instead, so the two forms follow the parameter type of
// the function called.
std::wstring MajorText(SpecialtyType specialty) {
    return utils::toWstring(MajorCodeOf(specialty));
}

// The callers hold versions as int while the service functions take them as text; version 12 is
// sent as the text 12. No range check is made, so zero or a negative number is converted like any
// other.
std::wstring VersionText(int version) {
    return utils::toWstring(version);
}

}  // namespace

// The criteria go on unchanged. Two results come back: the components found and, separately,
// total, so a caller should not take the size of the vector for the total.
bool IProjectComponentLibrary::SearchComponents(const std::wstring& projectId,
                                                const SearchCriteria& criteria,
                                                std::vector<Component>& components, int& total,
                                                ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("SearchComponents"), false, &ZelWebService::SearchComponents,
                          err, projectId, criteria, components, total);
}

// The specialty becomes its major code here and stands after the keyword in the service call. The
// components passed in and the result vector are separate parameters, so the caller's input list
// is const and stays as it was.
bool IProjectComponentLibrary::SearchComponentsCanBeUpdated(
    const std::wstring& projectId, const std::vector<ComponentInfo>& components,
    const std::wstring& categoryCode, const std::wstring& keyword, SpecialtyType specialty,
    std::vector<Component>& result, ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("SearchComponentsCanBeUpdated"), false,
                          &ZelWebService::SearchComponentsCanBeUpdated, err, projectId, components,
                          categoryCode, keyword, MajorCodeOf(specialty), result);
}

// There is no specialty in this request; the tree is narrowed by the category codes, the keyword
// and the software version. softwareVersion is taken by value, so the caller's string cannot be
// changed through it.
bool IProjectComponentLibrary::GetCategoryTree(const std::wstring& projectId,
                                               const std::vector<std::wstring>& categoryCodes,
                                               const std::wstring& keyword,
                                               std::wstring softwareVersion,
                                               std::vector<Category>& categories, ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("GetCategoryTree"), false, &ZelWebService::GetCategoryTree,
                          err, projectId, categoryCodes, keyword, softwareVersion, categories);
}

// Here the major code comes straight after the project id, ahead of the components, unlike in
// SearchComponentsCanBeUpdated where it follows the keyword. Arguments are matched by position, so
// the two calls cannot be copied from one another without reordering.
bool IProjectComponentLibrary::GetCategoryTreeCanBeUpdated(
    const std::wstring& projectId, SpecialtyType specialty,
    const std::vector<ComponentInfo>& components, const std::wstring& keyword,
    std::vector<Category>& categories, ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("GetCategoryTreeCanBeUpdated"), false,
                          &ZelWebService::GetCategoryTreeCanBeUpdated, err, projectId,
                          MajorCodeOf(specialty), components, keyword, categories);
}

// Sends the specialty as text through MajorText, and receives plain category codes rather than the
// Category entries of the tree requests.
bool IProjectComponentLibrary::GetCategoryCodes(const std::wstring& projectId,
                                                SpecialtyType specialty,
                                                std::vector<std::wstring>& codes, ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("GetCategoryCodes"), false, &ZelWebService::GetCategoryCodes,
                          err, projectId, MajorText(specialty), codes);
}

// The time is handed over as the same 64-bit number the caller gave, with no conversion of unit or
// zone here, so the caller must already use what the service expects.
bool IProjectComponentLibrary::GetComponentsChanged(const std::wstring& projectId,
                                                    SpecialtyType specialty, int64_t time,
                                                    std::vector<Component>& components,
                                                    ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("GetComponentsChanged"), false,
                          &ZelWebService::GetComponentsChanged, err, projectId,
                          MajorText(specialty), time, components);
}

// There are two answers to read: the returned bool tells how the call went, and exist holds what
// was asked. A false return must not be read as a missing component.
bool IProjectComponentLibrary::IsComponentExist(const std::wstring& projectId,
                                                const std::wstring& componentId, bool& exist,
                                                ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("IsComponentExist"), false, &ZelWebService::IsComponentExist,
                          err, projectId, componentId, exist);
}

// The project and component ids are both wide strings, and so is the converted version. Swapping
// them in the call would still compile and would ask for the wrong thing, so keep the order of the
// service function.
bool IProjectComponentLibrary::GetDetailInfoOfComponent(const std::wstring& projectId,
                                                        const std::wstring& componentId,
                                                        int version, Component& component,
                                                        ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("GetDetailInfoOfComponent"), false,
                          &ZelWebService::GetDetailInfoOfComponent, err, projectId, componentId,
                          VersionText(version), component);
}

// Fetches the address only; nothing is downloaded here.
bool IProjectComponentLibrary::GetDownloadUrlOfComponent(const std::wstring& projectId,
                                                         const std::wstring& componentId,
                                                         int version, std::wstring& url,
                                                         ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("GetDownloadUrlOfComponent"), false,
                          &ZelWebService::GetDownloadUrlOfComponent, err, projectId, componentId,
                          VersionText(version), url);
}

// The text made by VersionText is a temporary. It lives until the whole return expression is
// finished, and so through the entire RetriedInFrame call.
bool IProjectComponentLibrary::GetXmlInfoOfComponent(const std::wstring& projectId,
                                                     const std::wstring& componentId, int version,
                                                     std::wstring& xml, ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("GetXmlInfoOfComponent"), false,
                          &ZelWebService::GetXmlInfoOfComponent, err, projectId, componentId,
                          VersionText(version), xml);
}

// The name selects one family type and follows the version in the service call. The info comes
// back as one string that is not parsed here.
bool IProjectComponentLibrary::GetFamilyTypeInfoOfComponent(const std::wstring& projectId,
                                                            const std::wstring& componentId,
                                                            int version, const std::wstring& name,
                                                            std::wstring& info, ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("GetFamilyTypeInfoOfComponent"), false,
                          &ZelWebService::GetFamilyTypeInfoOfComponent, err, projectId, componentId,
                          VersionText(version), name, info);
}

// Takes no type name, and the information on the types arrives together in a single string, not in
// a vector with one entry per type.
bool IProjectComponentLibrary::GetAllFamilyTypeInfosOfComponent(const std::wstring& projectId,
                                                                const std::wstring& componentId,
                                                                int version, std::wstring& infos,
                                                                ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("GetAllFamilyTypeInfosOfComponent"), false,
                          &ZelWebService::GetAllFamilyTypeInfosOfComponent, err, projectId,
                          componentId, VersionText(version), infos);
}

// Unlike the neighbouring text requests, this one fills a vector of Cutline values for the given
// version.
bool IProjectComponentLibrary::GetCutlineOfComponent(const std::wstring& projectId,
                                                     const std::wstring& componentId, int version,
                                                     std::vector<Cutline>& cutlines,
                                                     ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("GetCutlineOfComponent"), false,
                          &ZelWebService::GetCutlineOfComponent, err, projectId, componentId,
                          VersionText(version), cutlines);
}

// The body is passed on as given, so the caller must have built it completely. No component id is
// sent, since the caller learns about the stored component from the component parameter.
bool IProjectComponentLibrary::UploadComponent(const std::wstring& projectId,
                                               const std::wstring& body, Component& component,
                                               ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("UploadComponent"), false, &ZelWebService::UploadComponent,
                          err, projectId, body, component);
}

// Differs from UploadComponent by the component id, which names the existing component to upgrade.
// Id and body are both wide strings, so the compiler would not notice them exchanged.
bool IProjectComponentLibrary::UpgradeComponent(const std::wstring& projectId,
                                                const std::wstring& componentId,
                                                const std::wstring& body, Component& component,
                                                ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("UpgradeComponent"), false, &ZelWebService::UpgradeComponent,
                          err, projectId, componentId, body, component);
}

// As with IsComponentExist, the outcome is split: the return value is about the call and deleted
// is about the component. No version is sent, so the request names the component as a whole.
bool IProjectComponentLibrary::DeleteComponent(const std::wstring& projectId,
                                               const std::wstring& componentId, bool& deleted,
                                               ErrorCode& err) {
    return RetriedInFrame(LIBRARY_SITE("DeleteComponent"), false, &ZelWebService::DeleteComponent,
                          err, projectId, componentId, deleted);
}

}  // namespace zel
