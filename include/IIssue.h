#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "IssuedDataSet.h"
#include "ZelSDKExport.h"

namespace zel {

// The state of an issue; the service carries it as text in the issue's "memo".
enum class IssueStatus : int32_t {
    Open = 0,      // "Open"
    Closed = 1,    // "Closed"
    Resolved = 2,  // "Resolved"
};

// The kind of an issue.
enum class EZELIssueType : int32_t {
    Comments = 0,            // an ordinary remark, "Comments"
    CollisionDetection = 1,  // a collision finding, "CollisionDetection"
};

// An issue raised on a model element of one or more datasets. Getters of texts return copies;
// team name, user name, the times and the id have no setter.
class ZELSDK_API IIssue {
public:
    IIssue();
    IIssue(const IIssue& other);
    IIssue& operator=(const IIssue& other);

    // A new open issue with id 0 and a copy of the dataset list; never empty. The arguments are
    // not checked and nothing is sent: IIssueManager::PostIssue refuses an issue without its
    // team id, user id, title, description or the id of a listed dataset.
    static std::shared_ptr<IIssue> Create(const std::wstring& teamId, const std::wstring& userId,
                                          const std::wstring& title,
                                          const std::wstring& description,
                                          const std::vector<IssuedDataSet>& issuedDataSets,
                                          EZELIssueType type);

    virtual int GetId() const = 0;
    virtual std::wstring GetTeamId() const = 0;
    virtual void SetTeamId(const std::wstring& teamId) = 0;
    virtual std::wstring GetTeamName() const = 0;
    virtual std::wstring GetUserId() const = 0;
    virtual void SetUserId(const std::wstring& userId) = 0;
    virtual std::wstring GetUserName() const = 0;
    virtual std::wstring GetTitle() const = 0;
    virtual void SetTitle(const std::wstring& title) = 0;
    virtual std::wstring GetDescription() const = 0;
    virtual void SetDescription(const std::wstring& description) = 0;
    virtual std::wstring GetFile() const = 0;
    virtual void SetFile(const std::wstring& file) = 0;
    virtual std::wstring GetCamera() const = 0;
    virtual void SetCamera(const std::wstring& camera) = 0;
    virtual std::wstring GetMarkCoordinate() const = 0;
    virtual void SetMarkCoordinate(const std::wstring& markCoordinate) = 0;
    virtual std::wstring GetCreationTime() const = 0;
    virtual std::wstring GetUpdateTime() const = 0;
    virtual EZELIssueType GetType() const = 0;
    virtual void SetType(EZELIssueType type) = 0;
    virtual IssueStatus GetStatus() const = 0;
    virtual void SetStatus(IssueStatus status) = 0;
    virtual std::wstring GetElementId() const = 0;
    virtual void SetElementId(const std::wstring& elementId) = 0;
    virtual std::wstring GetElementName() const = 0;
    virtual void SetElementName(const std::wstring& elementName) = 0;
    // The issue's datasets in the order they were given; valid while the issue lives.
    virtual const std::vector<IssuedDataSet>& GetIssuedDataSets() const = 0;
    virtual void SetIssuedDataSets(const std::vector<IssuedDataSet>& issuedDataSets) = 0;

    virtual ~IIssue();
};

}  // namespace zel
