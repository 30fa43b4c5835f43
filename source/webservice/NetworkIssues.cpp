/*
 * Posts issues, lists them by dataset or by team, sends the five actions on an existing issue, and
 * translates enumeration values to and from the service's texts. Each request operation builds a
 * path and, where needed, a JSON body, sends them to the Project service and judges the answer
 * through ReadAnswer. The five actions share one sender and the two lists share one reader, while
 * the two acknowledgement readers sit on top of the list calls. Nothing is kept between calls: the
 * result is the returned bool, the out parameter and `err`. A false result does not always come
 * with an error assigned here.
 */
#include <cstddef>
#include <string>
#include <vector>

#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelNetwork/ZELHTTPGenericResponse.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkIssues.h"
#include "webservice/NetworkVersions.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;

// The success mark of the issue service.
constexpr int kIssueSuccessMark = 0;
// The model view whose version records an issue refers to.
const std::string kIssueVersionView = "base";
// The error name of a refused issue action, the same for all five.
const std::wstring kRefusedActionName = L"SolveIssue";
// The highest page the dataset list may ask for.
constexpr int kMaxDatasetListPage = 100;

// ----- Text tables ----------------------------------------------------------------------------

template <typename Enum>
struct TextOfValue {
    const wchar_t* text;
    Enum value;
};

// Both spellings of a status lead to the same value. Open has no row because it is the fallback
// IssueStatusFromString passes to the lookup.
const TextOfValue<IssueStatus> kIssueStatusTexts[] = {
    {L"Closed", IssueStatus::Closed},
    {L"已关闭", IssueStatus::Closed},
    {L"Resolved", IssueStatus::Resolved},
    {L"已解决", IssueStatus::Resolved},
};

// Comments has no row for the same reason: it is what IssueTypeFromString falls back to.
const TextOfValue<EZELIssueType> kIssueTypeTexts[] = {
    {L"CollisionDetection", EZELIssueType::CollisionDetection},
    {L"碰撞检测", EZELIssueType::CollisionDetection},
};

// Written texts, indexed by the enumeration's number.
const wchar_t* const kIssueStatusNames[] = {L"Open", L"Closed", L"Resolved"};
const wchar_t* const kIssueTypeNames[] = {L"Comments", L"CollisionDetection"};
// The position in this table and the next is the value's number, so a text inserted in the middle
// would rename every value after it. A value added to the enumeration is written as an empty text
// until its name stands at the same position here.
const wchar_t* const kResourceTypeNames[] = {L"Folder", L"DataSet", L"Version", L"Project"};
const wchar_t* const kSubjectTypeNames[] = {L"Team", L"Personal", L"Role"};

// Walks the table from the top and takes the first row whose text is equal. The comparison is
// exact, so "closed" or "Closed " does not match "Closed" and gives the fallback.
template <typename Enum, size_t N>
Enum ValueOfText(const TextOfValue<Enum> (&table)[N], const std::wstring& text, Enum fallback) {
    for (const auto& entry : table) {
        if (text == entry.text) {
            return entry.value;
        }
    }
    return fallback;
}

// The array length is deduced, so the bound follows the table when a name is added. `fallback`
// becomes a std::wstring and must therefore not be null.
template <typename Enum, size_t N>
std::wstring NameOfValue(const wchar_t* const (&names)[N], Enum value, const wchar_t* fallback) {
    const auto index = static_cast<int32_t>(value);
    // The sign is tested before the cast to size_t, where a negative number would turn into a huge
    // one. With three names, 2 gives the third name, while 3 and -1 give the fallback.
    return index >= 0 && static_cast<size_t>(index) < N ? names[index] : fallback;
}

// ----- Posting --------------------------------------------------------------------------------

// The texts an issue cannot be posted without, in the order they are tested.
using IssueText = std::wstring (IIssue::*)() const;
const IssueText kRequiredIssueTexts[] = {&IIssue::GetTeamId, &IIssue::GetUserId, &IIssue::GetTitle,
                                         &IIssue::GetDescription};

// Calls each getter through its member pointer and stops at the first empty text. The caller
// learns only that something is missing, not which text it was.
bool LacksRequiredText(const IIssue& issue) {
    for (const auto text : kRequiredIssueTexts) {
        if ((issue.*text)().empty()) {
            return true;
        }
    }
    return false;
}

// {"isCurrent": 1 or 0, "versionId"} per issued dataset, each version id fetched under the retry
// wrapper; false at the first failed fetch, whose error stays in `err`.
bool IssuedDatasetsBody(ErrorCode& err, const std::vector<IssuedDataSet>& datasets,
                        web::json::value& body) {
    // Collected apart from `body`, which is assigned only after the last dataset. A failed fetch
    // thus leaves the caller's value as it was.
    std::vector<web::json::value> elements;
    elements.reserve(datasets.size());
    for (const auto& dataset : datasets) {
        http::ZELHTTPPayloadVersionMVD record;
        // One request per dataset, in order. If the second of three fails, the third is not
        // fetched and the whole post is given up.
        if (!http::SendNormalRequestWithRetry(&GetDatasetVersionByMvd, false, err, record,
                                              dataset.datasetId, dataset.version,
                                              kIssueVersionView)) {
            return false;
        }
        // The flag goes out as the number 1 or 0 and not as a JSON boolean.
        elements.push_back(rc::JsonObject({
            {L"isCurrent", web::json::value::number(dataset.isCurrent ? 1 : 0)},
            {L"versionId", web::json::value::number(record.id)},
        }));
    }
    body = rc::JsonArray(std::move(elements));
    return true;
}

// The issue's status travels as text in "memo", so a Closed issue sends "Closed". In the action
// requests the same key carries the caller's own remark instead. `datasets` is taken by value so
// that PostIssue can move the finished array in.
web::json::value IssueBody(const IIssue& issue, web::json::value datasets) {
    return rc::JsonObject({
        {L"teamId", rc::JsonString(issue.GetTeamId())},
        {L"userId", rc::JsonString(issue.GetUserId())},
        {L"title", rc::JsonString(issue.GetTitle())},
        {L"description", rc::JsonString(issue.GetDescription())},
        {L"elementId", rc::JsonString(issue.GetElementId())},
        {L"elementName", rc::JsonString(issue.GetElementName())},
        {L"file", rc::JsonString(issue.GetFile())},
        {L"memo", rc::JsonString(IssueStatusToString(issue.GetStatus()))},
        {L"markCoordinate", rc::JsonString(issue.GetMarkCoordinate())},
        {L"camera", rc::JsonString(issue.GetCamera())},
        {L"issueDatasets", std::move(datasets)},
    });
}

// ----- Lists and actions ----------------------------------------------------------------------

// The actions' answer: the issue service's mark, nothing logged when it lacks it.
constexpr rc::AnswerRule kActionAnswer =
    rc::AnswerRule{}.Marked(rc::AnswerMark::Code, kIssueSuccessMark);

// One of the five actions: POST {"userId", "issueId", "memo"} to `path`.
bool PostIssueAction(ErrorCode& err, const std::wstring& path, const std::wstring& operation,
                     const std::wstring& userId, int issueId, const std::wstring& memo) {
    const auto body = rc::JsonObject({
        {L"userId", rc::JsonString(userId)},
        {L"issueId", web::json::value::number(issueId)},
        {L"memo", rc::JsonString(memo)},
    });
    const auto response =
        rc::ServiceRequest(ServiceKey::Project, methods::POST, rc::RequestPath(path).Text())
            .Body(body)
            .Send(err);
    const auto answer =
        rc::ReadAnswer(response, kActionAnswer, L"[ZELSDK]ZelWebService::" + operation);
    // Only an answer that was read but lacks the success mark goes on to the error below. An
    // accepted one returns true here, and one that could not be read returns false without this
    // function changing `err`.
    if (answer || !answer.Read()) {
        return answer.Accepted();
    }
    // The service's own "msg" becomes the error text. The operation's name went only to
    // ReadAnswer, so the error name does not tell which action was refused.
    rc::AssignGenericError(err, ErrorValue::FAILED, kRefusedActionName,
                           ZelPayloadProcessor::GetStringField(answer.Body(), ZSTR("msg")));
    return false;
}

// The issue lists hand back the whole answer; they succeed when its "code" is the success mark.
bool ReadIssueList(ErrorCode& err, const rc::ServiceRequest& request, const std::wstring& logName,
                   web::json::value& out) {
    auto answer = rc::ReadAnswer(request.Send(err), rc::Answer::WholeBody, logName);
    if (!answer) {
        return false;
    }
    // Handed over before the code is tested, so a list the service refuses still leaves its body
    // in `out` although the result is false. If no answer was accepted, `out` keeps its former
    // value.
    out = answer.TakePayload();
    return GetIntegerField(out, ZSTR("code")) == kIssueSuccessMark;
}

}  // namespace

bool PostIssue(ErrorCode& err, IIssue& issue) {
    // Tested before the version fetches, so an incomplete issue causes no request at all.
    if (LacksRequiredText(issue)) {
        return rc::RefuseArgument(err, {ErrorValue::FAILED, {}, L"PostIssue：参数输入有误!"});
    }
    web::json::value datasets;
    // Has to come before the PUT, because the body needs the version ids these fetches bring back.
    if (!IssuedDatasetsBody(err, issue.GetIssuedDataSets(), datasets)) {
        return false;
    }
    const auto response = rc::ServiceRequest(ServiceKey::Project, methods::PUT,
                                             rc::RequestPath(Endpoint::Issue).Text())
                              .Body(IssueBody(issue, std::move(datasets)))
                              .Send(err);
    const auto answer =
        rc::ReadAnswer(response, rc::Answer::WholeBody, L"[ZELSDK]ZelWebService::PostIssue");
    if (!answer) {
        return false;
    }
    http::ZELHTTPGenericResponse envelope;
    if (!ZelPayloadProcessor::ParseZELHTTPGenericResponse(answer.Payload(), envelope)) {
        // An answer without a readable envelope counts as done.
        return true;
    }
    // Any other code gives false, and no error is assigned for it here.
    return envelope.code == kIssueSuccessMark;
}

bool GetIssuesListByDataSetId(ErrorCode& err, const std::string& datasetId, int page,
                              web::json::value& out) {
    // Both ends are allowed: pages 0 and 100 are sent, -1 and 101 are refused. The message below
    // spells out the limit and has to change together with kMaxDatasetListPage.
    if (datasetId.empty() || page < 0 || page > kMaxDatasetListPage) {
        return rc::RefuseArgument(
            err, {ErrorValue::FAILED, {}, L"dsId is empty or page < 0 or page > 100"});
    }
    const auto path = rc::RequestPath(Endpoint::IssuesByDatasetIds).Query(L"page", page).Text();
    // The body is an array even though it holds a single id.
    return ReadIssueList(err,
                         rc::ServiceRequest(ServiceKey::Project, methods::POST, path)
                             .Body(rc::JsonArray({rc::JsonString(utils::toWstring(datasetId))})),
                         L"[ZELSDK]ZelWebService::GetIssuesListByDataSetId", out);
}

bool GetIssuesListByTeamId(ErrorCode& err, const std::string& teamId, int page, bool skipVuderuda,
                           web::json::value& out) {
    // Only the lower end of the page is tested; the limit of the dataset list does not apply here.
    if (teamId.empty() || page < 0) {
        return rc::RefuseArgument(err, {ErrorValue::FAILED, L"GetIssuesListByTeamId", L"参数错误"});
    }
    const auto path = rc::RequestPath(Endpoint::IssuesByTeamId)
                          .Fill(L"{teamId}", teamId)
                          .Query(L"page", page)
                          .Query(L"skipVuderuda", skipVuderuda)
                          .Text();
    return ReadIssueList(err, rc::ServiceRequest(ServiceKey::Project, methods::GET, path),
                         L"[ZELSDK]ZelWebService::GetIssuesListByTeamId", out);
}

bool GetIssueAckByDataSetId(ErrorCode& err, const std::string& datasetId, int page,
                            http::ZELHTTPQueryIssueAck& ack) {
    web::json::value answer;
    // The order of the two operands matters: the reader runs only on a list that was accepted, so
    // `ack` is not touched after a refused argument or a failed request.
    return GetIssuesListByDataSetId(err, datasetId, page, answer) &&
           ZelPayloadProcessor::CreateIssuesByJson(answer, ack);
}

bool GetIssueAckByTeamId(ErrorCode& err, const std::string& teamId, int page, bool skipVuderuda,
                         http::ZELHTTPQueryIssueAck& ack) {
    web::json::value answer;
    return GetIssuesListByTeamId(err, teamId, page, skipVuderuda, answer) &&
           ZelPayloadProcessor::CreateIssuesByJson(answer, ack);
}

// Like the other four actions, this differs only in its endpoint and log name. The user id, issue
// id and memo are not checked and go out as given, even when empty.
bool CloseIssue(ErrorCode& err, const std::wstring& userId, int issueId, const std::wstring& memo) {
    return PostIssueAction(err, Endpoint::IssueClose, L"CloseIssue", userId, issueId, memo);
}

bool DealIssue(ErrorCode& err, const std::wstring& userId, int issueId, const std::wstring& memo) {
    return PostIssueAction(err, Endpoint::IssueDeal, L"DealIssue", userId, issueId, memo);
}

bool ReopenIssue(ErrorCode& err, const std::wstring& userId, int issueId,
                 const std::wstring& memo) {
    return PostIssueAction(err, Endpoint::IssueReopen, L"ReopenIssue", userId, issueId, memo);
}

bool SolveIssue(ErrorCode& err, const std::wstring& userId, int issueId, const std::wstring& memo) {
    return PostIssueAction(err, Endpoint::IssueSolve, L"SolveIssue", userId, issueId, memo);
}

bool SubmitIssue(ErrorCode& err, const std::wstring& userId, int issueId,
                 const std::wstring& memo) {
    return PostIssueAction(err, Endpoint::IssueSubmit, L"SubmitIssue", userId, issueId, memo);
}

std::wstring IssueStatusToString(IssueStatus status) {
    // Any value outside the table is written as open.
    return NameOfValue(kIssueStatusNames, status, kIssueStatusNames[0]);
}

// Reading accepts more than writing produces: "已解决" is read as Resolved, which IssueStatusToString
// writes back as "Resolved".
IssueStatus IssueStatusFromString(const std::wstring& text) {
    return ValueOfText(kIssueStatusTexts, text, IssueStatus::Open);
}

EZELIssueType IssueTypeFromString(const std::wstring& text) {
    return ValueOfText(kIssueTypeTexts, text, EZELIssueType::Comments);
}

std::wstring IssueTypeToString(EZELIssueType type) {
    return NameOfValue(kIssueTypeNames, type, kIssueTypeNames[0]);
}

// An unknown value gives an empty text and not the first name, so it cannot be mistaken for a
// folder: 3 gives "Project", 4 gives "".
std::wstring ResourceTypeToString(ZELResourceType type) {
    return NameOfValue(kResourceTypeNames, type, L"");
}

std::wstring SubjectTypeToString(ZELSubjectType type) {
    return NameOfValue(kSubjectTypeNames, type, L"");
}

}  // namespace ZelWebService
}  // namespace zel
