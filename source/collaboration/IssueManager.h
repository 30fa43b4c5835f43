/*
 * Declares the issue operations behind the IIssueManager interface: listing by dataset or team,
 * posting, and five state changes on an existing issue. Each call reports success as a bool and
 * hands back results or error details through reference parameters. There are no fields, so calls
 * share nothing through the object and need no particular order between them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "IIssueManager.h"

namespace zel {

// The issue manager: no state, every operation one service exchange (or a retried one).
class IssueManager : public IIssueManager {
public:
    // Dataset and team ids are narrow strings here, whereas user ids and memos are wide, so a wide
    // id has to be converted before a listing.
    bool GetIssueListByDatasetId(const std::string& datasetId,
                                 std::vector<std::shared_ptr<IIssue>>& issues,
                                 ErrorCode& err) override;
    bool GetIssueListByDatasetId(const std::string& datasetId,
                                 std::vector<std::shared_ptr<IIssue>>& issues) override;
    bool GetIssueListByTeamId(const std::string& teamId,
                              std::vector<std::shared_ptr<IIssue>>& issues,
                              ErrorCode& err) override;
    bool PostIssue(const std::shared_ptr<IIssue>& issue, ErrorCode& err) override;
    bool PostIssue(const std::shared_ptr<IIssue>& issue) override;
    // This and the four methods below take identical parameter types in the same order. The
    // compiler therefore notices neither a call to the wrong one nor a swapped userId and memo.
    bool SolveIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                    ErrorCode& err) override;
    bool CloseIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                    ErrorCode& err) override;
    bool SubmitIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                     ErrorCode& err) override;
    bool ReopenIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                     ErrorCode& err) override;
    bool DealIssue(const std::wstring& userId, int issueId, const std::wstring& memo,
                   ErrorCode& err) override;
};

}  // namespace zel
