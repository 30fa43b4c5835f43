/*
 * Reads the module category tree, asks whether a module may be uploaded, and adds a module's file
 * to a project. Each operation first refuses empty required texts, then sends one request to the
 * Module service and works on the "data" of the answer. A refusal can also arrive inside an
 * accepted answer, as an error code that AssignRefusal turns into an HTTP error. The two upload
 * operations report this differently: IsModuleCanUpload still returns true and shows the refusal
 * only in `err`, while AddModuleToProject returns false.
 */
#include <initializer_list>
#include <string>

#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkAsync.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkModules.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;
using ZelPayloadProcessor::FindField;
using ZelPayloadProcessor::GetBoolField;
using ZelPayloadProcessor::GetStringField;

// The code that stands for no objection. IsModuleCanUpload treats an empty code the same way.
const std::wstring kVerdictAccepted = L"none";

std::wstring ModuleLogName(const std::wstring& operation) {
    return L"[ZELSDK]ZelWebService::" + operation;
}

// The argument check of the module operations: any empty required text is INVALID_PARAMETER.
bool RequiredTextsGiven(ErrorCode& err, std::initializer_list<const std::wstring*> requiredTexts) {
    // The list holds pointers, so no text is copied for the check; they are dereferenced untested
    // and must not be null. The first empty text ends the loop, and the error does not say which
    // one it was.
    for (const auto* text : requiredTexts) {
        if (text->empty()) {
            return rc::RefuseArgument(err, {ErrorValue::INVALID_PARAMETER, {}, L"param is empty"});
        }
    }
    return true;
}

// Fills the two placeholders the upload endpoints share. The category path has two more and is
// built in GetModuleCategories itself.
std::wstring ModulePath(const std::wstring& pathTemplate, const std::wstring& spaceType,
                        const std::wstring& spaceTypeParameter) {
    return rc::RequestPath(pathTemplate)
        .Fill(L"{spaceType}", spaceType)
        .Fill(L"{spaceTypeParameter}", spaceTypeParameter)
        .Text();
}

// The 400 is set here and is not the status of the response, because these refusals are found in
// the body of an answer that was already accepted.
void AssignRefusal(ErrorCode& err, const std::wstring& errorCode) {
    rc::AssignHttpError(err, ErrorValue::HTTP_ERROR, L"Invalid argument", errorCode, 400, 0);
}

}  // namespace

// Calls itself for each child, so the recursion goes as deep as the tree is nested. Children are
// added to those `node` already has, so a node used a second time keeps its earlier ones.
void ParseModuleCategory(ModuleCategoryData& node, const web::json::value& value) {
    if (value.is_null()) {
        return;
    }
    node.id = GetStringField(value, ZSTR("id"));
    node.name = GetStringField(value, ZSTR("name"));
    const auto* children = FindField(value, ZSTR("children"));
    // A leaf ends here with its id and name already taken.
    if (children == nullptr || !children->is_array()) {
        return;
    }
    // Counts the children already present because the new ones are appended: 2 present and 3 read
    // reserve room for 5.
    node.children.reserve(node.children.size() + children->size());
    for (const auto& element : children->as_array()) {
        ModuleCategoryData child;
        // Filled completely before it is moved into the list. A null element returns at once but
        // is still added, as an untouched child, so the count matches the array's.
        ParseModuleCategory(child, element);
        node.children.push_back(std::move(child));
    }
}

bool GetModuleCategories(ErrorCode& err, ModuleCategoryData& root,
                         const std::wstring& categoryTreeType, const std::wstring& resourceType,
                         const std::wstring& spaceType, const std::wstring& spaceTypeParameter) {
    if (!RequiredTextsGiven(err,
                            {&categoryTreeType, &resourceType, &spaceType, &spaceTypeParameter})) {
        return false;
    }
    const std::wstring operation = L"GetModuleCategories";
    const auto path = rc::RequestPath(Endpoint::ModuleCategories)
                          .Fill(L"{spaceType}", spaceType)
                          .Fill(L"{spaceTypeParameter}", spaceTypeParameter)
                          .Fill(L"{resourceType}", resourceType)
                          .Fill(L"{categoryTreeType}", categoryTreeType)
                          .Text();
    const auto answer =
        rc::ReadAnswer(rc::ServiceRequest(ServiceKey::Module, methods::GET, path).Send(err),
                       rc::Answer::DataAnyType, ModuleLogName(operation));
    if (!answer) {
        return false;
    }
    // Reached only with an accepted answer, so `root` stays unchanged after a refused argument or
    // a failed request. A null payload leaves it unchanged too, but the result is true.
    ParseModuleCategory(root, answer.Payload());
    return true;
}

bool IsModuleCanUpload(ErrorCode& err, const std::wstring& applicationType,
                       const std::wstring& resourceType, const std::wstring& spaceType,
                       const std::wstring& spaceTypeParameter, const std::wstring& categoryId,
                       const std::wstring& name, const std::wstring& targetModuleUid,
                       const std::wstring& md5) {
    // The category, name and md5 are not required; they go into the request even when empty.
    if (!RequiredTextsGiven(err, {&applicationType, &resourceType, &spaceType, &spaceTypeParameter,
                                  &targetModuleUid})) {
        return false;
    }
    const std::wstring operation = L"IsModuleCanUpload";
    const auto request = rc::JsonObject({{L"application_type", rc::JsonString(applicationType)},
                                         {L"md5", rc::JsonString(md5)},
                                         {L"name", rc::JsonString(name)},
                                         {L"category_id", rc::JsonString(categoryId)},
                                         {L"resource_type", rc::JsonString(resourceType)},
                                         {L"target_module_uid", rc::JsonString(targetModuleUid)}});
    const auto path = ModulePath(Endpoint::ModuleKpfFile, spaceType, spaceTypeParameter);
    const auto answer = rc::ReadAnswer(
        rc::ServiceRequest(ServiceKey::Module, methods::PUT, path).Body(request).Send(err),
        rc::Answer::DataAnyType, ModuleLogName(operation));
    if (!answer) {
        return false;
    }
    const auto verdict = GetStringField(answer.Payload(), ZSTR("error_code"));
    // Any code other than an empty one or "none" is recorded as a refusal, with the code itself
    // passed on as text.
    if (!verdict.empty() && verdict != kVerdictAccepted) {
        AssignRefusal(err, verdict);
    }
    // True means the question was answered, not that the upload is allowed; a caller has to look
    // at `err` for the verdict.
    return true;
}

bool AddModuleToProject(ErrorCode& err, std::string& newModuleUid, const std::wstring& spaceType,
                        const std::wstring& spaceTypeParameter, const std::wstring& resourceType,
                        const std::wstring& applicationType, const std::wstring& categoryId,
                        const std::wstring& fileKey, const std::wstring& name,
                        const std::wstring& md5, const std::wstring& url) {
    // Unlike in IsModuleCanUpload, the category is required here. The file key, name, md5 and url
    // are not checked.
    if (!RequiredTextsGiven(
            err, {&applicationType, &resourceType, &spaceType, &spaceTypeParameter, &categoryId})) {
        return false;
    }
    const std::wstring operation = L"AddModuleToProject";
    const auto file = rc::JsonObject({{L"access_ctl", rc::JsonString(L"private_ctl")},
                                      {L"file_key", rc::JsonString(fileKey)},
                                      {L"enforce", web::json::value::boolean(true)},
                                      {L"md5", rc::JsonString(md5)},
                                      {L"name", rc::JsonString(name)},
                                      {L"url", rc::JsonString(url)}});
    // The service takes a list of files; exactly one is sent.
    const auto request = rc::JsonObject({{L"application_type", rc::JsonString(applicationType)},
                                         {L"category_id", rc::JsonString(categoryId)},
                                         {L"resource_type", rc::JsonString(resourceType)},
                                         {L"kpf_files", rc::JsonArray({file})}});
    const auto path = ModulePath(Endpoint::ModuleKpfFiles, spaceType, spaceTypeParameter);
    // The shape rule demands an array, which the as_array call below relies on, since it throws on
    // any other kind.
    const auto answer = rc::ReadAnswer(
        rc::ServiceRequest(ServiceKey::Module, methods::POST, path).Body(request).Send(err),
        rc::WithShape(rc::Answer::DataAnyType, rc::IsJsonArray), ModuleLogName(operation));
    if (!answer) {
        return false;
    }
    const auto* data = &answer.Payload();
    // Must come before at(0), which throws on an empty array. The call then counts as done, and
    // `newModuleUid` keeps its former value.
    if (data->size() == 0) {
        return true;
    }
    // One file was sent, so only the first result is looked at.
    const auto& first = data->as_array().at(0);
    const bool success = GetBoolField(first, ZSTR("success"));
    // Joins id and version with "&": id "abc" with version 3 gives "abc&3". This happens before
    // the success test, so a refused file overwrites `newModuleUid` as well, and a caller should
    // use it only after true.
    newModuleUid =
        utils::toString(GetStringField(first, ZSTR("resource_id"))) + "&" +
        std::to_string(ZelPayloadProcessor::GetIntegerField(first, ZSTR("resource_version")));
    if (!success) {
        AssignRefusal(err, GetStringField(first, ZSTR("error_code")));
        return false;
    }
    return true;
}

}  // namespace ZelWebService
}  // namespace zel
