/*
 * Keeps the state of one issue in public members and serves it through the IIssue interface. A
 * test fills the members directly, hands the object to the code under test as an IIssue, and reads
 * the members afterwards to see what was set. Getters and setters work on the same members, with
 * no checks, conversions or links between them.
 */
#pragma once

// An issue held in plain fields, standing in for the collaboration services' issue object in
// the tests of the issue operations.

#include <string>
#include <vector>

#include "IIssue.h"

namespace zel::test {

// No constructor is needed: a new object has id 0, empty texts, type Comments and status Open.
class IssueDouble : public IIssue {
public:
    // The interface methods here include no setter for the id, the names of team and user, or the
    // two times, so a test assigns those members itself.
    int id = 0;
    std::wstring teamId;
    std::wstring teamName;
    std::wstring userId;
    std::wstring userName;
    std::wstring title;
    std::wstring description;
    std::wstring file;
    std::wstring camera;
    std::wstring markCoordinate;
    std::wstring creationTime;
    std::wstring updateTime;
    EZELIssueType type = EZELIssueType::Comments;
    IssueStatus status = IssueStatus::Open;
    std::wstring elementId;
    std::wstring elementName;
    std::vector<IssuedDataSet> issuedDataSets;

    int GetId() const override { return id; }
    std::wstring GetTeamId() const override { return teamId; }
    // Changes the id alone. teamName keeps its old value, as userName does after SetUserId, so a
    // test that needs a matching pair sets both.
    void SetTeamId(const std::wstring& value) override { teamId = value; }
    std::wstring GetTeamName() const override { return teamName; }
    std::wstring GetUserId() const override { return userId; }
    void SetUserId(const std::wstring& value) override { userId = value; }
    std::wstring GetUserName() const override { return userName; }
    std::wstring GetTitle() const override { return title; }
    void SetTitle(const std::wstring& value) override { title = value; }
    std::wstring GetDescription() const override { return description; }
    void SetDescription(const std::wstring& value) override { description = value; }
    std::wstring GetFile() const override { return file; }
    void SetFile(const std::wstring& value) override { file = value; }
    std::wstring GetCamera() const override { return camera; }
    void SetCamera(const std::wstring& value) override { camera = value; }
    std::wstring GetMarkCoordinate() const override { return markCoordinate; }
    void SetMarkCoordinate(const std::wstring& value) override { markCoordinate = value; }
    std::wstring GetCreationTime() const override { return creationTime; }
    std::wstring GetUpdateTime() const override { return updateTime; }
    EZELIssueType GetType() const override { return type; }
    void SetType(EZELIssueType value) override { type = value; }
    IssueStatus GetStatus() const override { return status; }
    void SetStatus(IssueStatus value) override { status = value; }
    std::wstring GetElementId() const override { return elementId; }
    void SetElementId(const std::wstring& value) override { elementId = value; }
    std::wstring GetElementName() const override { return elementName; }
    void SetElementName(const std::wstring& value) override { elementName = value; }
    // Returns a reference into this object: it lives no longer than the object and shows later
    // changes to the list.
    const std::vector<IssuedDataSet>& GetIssuedDataSets() const override { return issuedDataSets; }
    void SetIssuedDataSets(const std::vector<IssuedDataSet>& value) override {
        // Replaces the whole list with a copy, so the caller's vector may change or go away
        // afterwards.
        issuedDataSets = value;
    }
};

}  // namespace zel::test
