#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "IIssue.h"
#include "ZelSDKExport.h"

namespace zel {

// Lists, posts and acts on the issues of collaboration teams. Every operation blocks on the
// caller's thread and returns false on failure, the reason in `err` where there is one.
class ZELSDK_API IIssueManager {
public:
    IIssueManager();
    IIssueManager(const IIssueManager& other);
    IIssueManager& operator=(const IIssueManager& other);

    // The one manager; never null.
    static IIssueManager* Get();

    // The first page of the issues raised on a dataset, in the service's order. `issues` is
    // cleared before the request; an empty id is refused and leaves everything untouched.
    virtual bool GetIssueListByDatasetId(const std::string& datasetId,
                                         std::vector<std::shared_ptr<IIssue>>& issues,
                                         ErrorCode& err) = 0;
    virtual bool GetIssueListByDatasetId(const std::string& datasetId,
                                         std::vector<std::shared_ptr<IIssue>>& issues) = 0;
    // The first page of a team's issues; as above.
    virtual bool GetIssueListByTeamId(const std::string& teamId,
                                      std::vector<std::shared_ptr<IIssue>>& issues,
                                      ErrorCode& err) = 0;
    // Sends a new issue; the object itself is not changed (its id stays as it was). An issue
    // without its team id, user id, title, description or a dataset's id is refused before
    // any request.
    virtual bool PostIssue(const std::shared_ptr<IIssue>& issue, ErrorCode& err) = 0;
    virtual bool PostIssue(const std::shared_ptr<IIssue>& issue) = 0;
    // The actions on an issue. Which action fits which state is the service's to decide; the
    // local issue objects are not changed.
    virtual bool SolveIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                            ErrorCode& err) = 0;
    virtual bool CloseIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                            ErrorCode& err) = 0;
    virtual bool SubmitIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                             ErrorCode& err) = 0;
    virtual bool ReopenIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                             ErrorCode& err) = 0;
    virtual bool DealIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                           ErrorCode& err) = 0;

    virtual ~IIssueManager();
};

}  // namespace zel
