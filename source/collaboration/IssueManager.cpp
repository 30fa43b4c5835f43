/*
 * Lists, posts and moves issues through the web service, and turns the service's listed issues
 * into Issue objects. The list calls clear the caller's vector, fetch the first page into a local
 * answer and convert it only after success. Posting first looks for datasets without an id and
 * then hands over the whole issue. The calls that change a state send just a user id, an issue id
 * and a memo. No method here uses member data, so calls through the shared manager leave nothing
 * behind in it.
 */
#include "collaboration/IssueManager.h"

#include <memory>

#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZELHTTPIssue.h"
#include "collaboration/Issue.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkIssues.h"
#include "webservice/RetriedCall.h"

namespace zel {

namespace {

// The name must be a string literal, since it is joined to the prefix at compile time;
// ISSUE_SITE("PostIssue") gives zel::IssueManager::PostIssue.
#define ISSUE_SITE(name) ZEL_API_SITE("zel::IssueManager::" name)

// The issue lists are read for their first page only.
constexpr int kFirstPage = 1;

// Keeps the order of the listed relations, and gives an empty vector when there are none. The
// dataset id goes through utils::toString, while the other fields are copied as they are.
std::vector<IssuedDataSet> IssuedDataSetsOf(const http::ZELHTTPIssue& listed) {
    std::vector<IssuedDataSet> datasets;
    datasets.reserve(listed.issueDatasets.size());
    for (const auto& relation : listed.issueDatasets) {
        IssuedDataSet dataset;
        dataset.isCurrent = relation.isCurrent;
        dataset.datasetId = utils::toString(relation.datasetId);
        dataset.datasetName = relation.datasetName;
        dataset.version = relation.version;
        datasets.push_back(std::move(dataset));
    }
    return datasets;
}

// The type and the status arrive as text and are converted to enums. The status is read from the
// memo field of the listed issue, so that field must not be treated as a free remark here.
std::shared_ptr<IIssue> IssueOf(const http::ZELHTTPIssue& listed) {
    auto issue = std::make_shared<Issue>(
        listed.id, listed.teamId, listed.teamName, listed.userId, listed.userName, listed.title,
        listed.description, listed.file, listed.camera, listed.markCoordinate, listed.creationTime,
        listed.updateTime, ZelWebService::IssueTypeFromString(listed.type),
        ZelWebService::IssueStatusFromString(listed.memo), listed.datasetId, listed.elementId,
        listed.elementName);
    issue->SetIssuedDataSets(IssuedDataSetsOf(listed));
    return issue;
}

// Appends the issues of a list in the service's order.
void AppendListedIssues(const http::ZELHTTPQueryIssueAck& ack,
                        std::vector<std::shared_ptr<IIssue>>& issues) {
    // Adds to what the vector already holds, so the callers clear it first; otherwise a second
    // listing would repeat the earlier issues.
    for (const auto& listed : ack.data) {
        issues.push_back(IssueOf(listed));
    }
}

// A dataset without an id can never be looked up: refuse the whole post before any of its
// lookups is sent.
bool RefuseDatasetWithoutId(const IIssue& issue, ErrorCode& err) {
    // True means refused, and err is set only then. The search stops at the first empty id: with
    // three datasets of which the second has none, the third is not looked at. An issue without
    // datasets passes.
    for (const auto& dataset : issue.GetIssuedDataSets()) {
        if (dataset.datasetId.empty()) {
            err.Assign(ErrorValue::FAILED,
                       std::make_shared<GenericError>(L"PostIssue：参数输入有误!"));
            return true;
        }
    }
    return false;
}

}  // namespace

bool IssueManager::GetIssueListByDatasetId(const std::string& datasetId,
                                           std::vector<std::shared_ptr<IIssue>>& issues,
                                           ErrorCode& err) {
    // An empty id ends the call before the guard, leaving err and the vector as the caller passed
    // them.
    if (datasetId.empty()) {
        return false;
    }
    return ApiImplementationGuard(ISSUE_SITE("GetIssueListByDatasetId"), err, false, [&] {
        // Cleared before the request, so a failed request leaves an empty list and not the issues
        // of an earlier call.
        issues.clear();
        http::ZELHTTPQueryIssueAck ack;
        if (!ZelWebService::GetIssueAckByDataSetId(err, datasetId, kFirstPage, ack)) {
            return false;
        }
        AppendListedIssues(ack, issues);
        return true;
    });
}

// For callers that need just success or failure; the error details are dropped with the local err.
bool IssueManager::GetIssueListByDatasetId(const std::string& datasetId,
                                           std::vector<std::shared_ptr<IIssue>>& issues) {
    ErrorCode err;
    return GetIssueListByDatasetId(datasetId, issues, err);
}

bool IssueManager::GetIssueListByTeamId(const std::string& teamId,
                                        std::vector<std::shared_ptr<IIssue>>& issues,
                                        ErrorCode& err) {
    return ApiImplementationGuard(ISSUE_SITE("GetIssueListByTeamId"), err, false, [&] {
        issues.clear();
        http::ZELHTTPQueryIssueAck ack;
        const bool skipVuderuda = false;
        // The values after err are the arguments of GetIssueAckByTeamId, in its order, with the
        // answer last. Unlike the dataset listing, this method has no check for an empty id.
        if (!http::SendNormalRequestWithRetry(&ZelWebService::GetIssueAckByTeamId, false, err,
                                              teamId, kFirstPage, skipVuderuda, ack)) {
            return false;
        }
        AppendListedIssues(ack, issues);
        return true;
    });
}

bool IssueManager::PostIssue(const std::shared_ptr<IIssue>& issue, ErrorCode& err) {
    // The lambda below dereferences the issue, so null must be turned away first. err is not set
    // in this case.
    if (!issue) {
        return false;
    }
    return ApiImplementationGuard(ISSUE_SITE("PostIssue"), err, false, [&] {
        // Must stay ahead of the post: one bad dataset then stops the whole issue before anything
        // is sent for the others.
        if (RefuseDatasetWithoutId(*issue, err)) {
            return false;
        }
        return ZelWebService::PostIssue(err, *issue);
    });
}

bool IssueManager::PostIssue(const std::shared_ptr<IIssue>& issue) {
    ErrorCode err;
    return PostIssue(issue, err);
}

// Works on the id alone. An Issue object the caller holds keeps its old status until it is listed
// again or set by hand. The same holds for the four calls below.
bool IssueManager::SolveIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                              ErrorCode& err) {
    return RetriedInFrame(ISSUE_SITE("SolveIssue"), false, &ZelWebService::SolveIssue, err, userId,
                          issueId, memo);
}

bool IssueManager::CloseIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                              ErrorCode& err) {
    return RetriedInFrame(ISSUE_SITE("CloseIssue"), false, &ZelWebService::CloseIssue, err, userId,
                          issueId, memo);
}

// The memo is forwarded as given, and an empty one is not refused here.
bool IssueManager::SubmitIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                               ErrorCode& err) {
    return RetriedInFrame(ISSUE_SITE("SubmitIssue"), false, &ZelWebService::SubmitIssue, err,
                          userId, issueId, memo);
}

bool IssueManager::ReopenIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                               ErrorCode& err) {
    return RetriedInFrame(ISSUE_SITE("ReopenIssue"), false, &ZelWebService::ReopenIssue, err,
                          userId, issueId, memo);
}

// The issue id is not checked here either, so the caller should pass one from a listed issue and
// not the 0 of a newly created one.
bool IssueManager::DealIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                             ErrorCode& err) {
    return RetriedInFrame(ISSUE_SITE("DealIssue"), false, &ZelWebService::DealIssue, err, userId,
                          issueId, memo);
}

}  // namespace zel
