/*
 * Declares the concrete issue behind the IIssue interface, with one constructor for a new issue
 * and one for an issue read from a list. Callers work through the interface, while the issue
 * manager builds the class directly when it converts listed issues. Fields that have a getter but
 * no setter, such as the id, the names of team and user and the two times, are fixed at
 * construction.
 */
#pragma once

#include <string>
#include <vector>

#include "IIssue.h"

namespace zel {

// An issue as a plain value: made by IIssue::Create for posting, or from a listed issue. Not
// synchronised: concurrent setters need the caller's own locking.
class Issue : public IIssue {
public:
    // A new issue: id 0, every other text empty.
    Issue(const std::wstring& teamId, const std::wstring& userId, const std::wstring& title,
          const std::wstring& description, const std::vector<IssuedDataSet>& issuedDataSets,
          EZELIssueType type, IssueStatus status);
    // A listed issue; its datasets are set afterwards with SetIssuedDataSets.
    Issue(int id, const std::wstring& teamId, const std::wstring& teamName,
          const std::wstring& userId, const std::wstring& userName, const std::wstring& title,
          const std::wstring& description, const std::wstring& file, const std::wstring& camera,
          const std::wstring& markCoordinate, const std::wstring& creationTime,
          const std::wstring& updateTime, EZELIssueType type, IssueStatus status,
          const std::wstring& datasetId, const std::wstring& elementId,
          const std::wstring& elementName);

    // 0 marks an issue that was built locally and not read from a list.
    int GetId() const override;
    std::wstring GetTeamId() const override;
    void SetTeamId(const std::wstring& teamId) override;
    std::wstring GetTeamName() const override;
    std::wstring GetUserId() const override;
    void SetUserId(const std::wstring& userId) override;
    std::wstring GetUserName() const override;
    std::wstring GetTitle() const override;
    void SetTitle(const std::wstring& title) override;
    std::wstring GetDescription() const override;
    void SetDescription(const std::wstring& description) override;
    std::wstring GetFile() const override;
    void SetFile(const std::wstring& file) override;
    std::wstring GetCamera() const override;
    void SetCamera(const std::wstring& camera) override;
    std::wstring GetMarkCoordinate() const override;
    void SetMarkCoordinate(const std::wstring& markCoordinate) override;
    std::wstring GetCreationTime() const override;
    std::wstring GetUpdateTime() const override;
    EZELIssueType GetType() const override;
    void SetType(EZELIssueType type) override;
    IssueStatus GetStatus() const override;
    void SetStatus(IssueStatus status) override;
    std::wstring GetElementId() const override;
    void SetElementId(const std::wstring& elementId) override;
    std::wstring GetElementName() const override;
    void SetElementName(const std::wstring& elementName) override;
    // The one getter that hands out a reference to a member; the caller must copy the vector to
    // keep it beyond the life of the issue.
    const std::vector<IssuedDataSet>& GetIssuedDataSets() const override;
    void SetIssuedDataSets(const std::vector<IssuedDataSet>& issuedDataSets) override;

    ~Issue() override;

private:
    // The short constructor relies on this initialiser; without it the id of a new issue would be
    // indeterminate.
    int m_id = 0;
    std::wstring m_teamId;
    std::wstring m_teamName;
    std::wstring m_userId;
    std::wstring m_userName;
    std::wstring m_title;
    std::wstring m_description;
    std::wstring m_file;
    std::wstring m_camera;
    std::wstring m_markCoordinate;
    std::wstring m_creationTime;
    std::wstring m_updateTime;
    // Both constructors set the type and the status themselves, so these two defaults matter only
    // to a constructor added later that leaves them out.
    EZELIssueType m_type = EZELIssueType::Comments;
    IssueStatus m_status = IssueStatus::Open;
    std::wstring m_elementId;
    std::wstring m_elementName;
    // The listed issue's current dataset; kept for the record, no accessor hands it out.
    std::wstring m_datasetId;
    // Filled at once by the short constructor, but empty after the long one until
    // SetIssuedDataSets is called. The single dataset id above is separate and is not updated from
    // this list.
    std::vector<IssuedDataSet> m_issuedDataSets;
};

}  // namespace zel
