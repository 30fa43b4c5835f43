/*
 * Holds the data of one issue and hands it out through getters and setters; no method here sends a
 * request or checks a value. An issue starts either from IIssue::Create, always open and with the
 * fields the caller supplied, or from the long constructor with the fields of a listed issue.
 * Setters change this object alone, so an edit reaches the service only when the issue is posted.
 */
#include "collaboration/Issue.h"

#include <memory>

namespace zel {

// Checks nothing: an issue may be made first and filled in through its setters. What could never
// be sent is refused by the post, before any request.
std::shared_ptr<IIssue> IIssue::Create(const std::wstring& teamId, const std::wstring& userId,
                                       const std::wstring& title, const std::wstring& description,
                                       const std::vector<IssuedDataSet>& issuedDataSets,
                                       EZELIssueType type) {
    return std::make_shared<Issue>(teamId, userId, title, description, issuedDataSets, type,
                                   IssueStatus::Open);
}

// The members not named here, such as the file, the camera and both times, keep the defaults from
// the class: id 0 and empty texts.
Issue::Issue(const std::wstring& teamId, const std::wstring& userId, const std::wstring& title,
             const std::wstring& description, const std::vector<IssuedDataSet>& issuedDataSets,
             EZELIssueType type, IssueStatus status)
    : m_teamId(teamId),
      m_userId(userId),
      m_title(title),
      m_description(description),
      m_type(type),
      m_status(status),
      m_issuedDataSets(issuedDataSets) {}

// Most parameters are wide strings in a row, so two exchanged arguments compile without a warning
// and end up in each other's fields. The dataset id is initialised last because members are set up
// in the order the class declares them, not in parameter order. The dataset list starts empty.
Issue::Issue(int id, const std::wstring& teamId, const std::wstring& teamName,
             const std::wstring& userId, const std::wstring& userName, const std::wstring& title,
             const std::wstring& description, const std::wstring& file, const std::wstring& camera,
             const std::wstring& markCoordinate, const std::wstring& creationTime,
             const std::wstring& updateTime, EZELIssueType type, IssueStatus status,
             const std::wstring& datasetId, const std::wstring& elementId,
             const std::wstring& elementName)
    : m_id(id),
      m_teamId(teamId),
      m_teamName(teamName),
      m_userId(userId),
      m_userName(userName),
      m_title(title),
      m_description(description),
      m_file(file),
      m_camera(camera),
      m_markCoordinate(markCoordinate),
      m_creationTime(creationTime),
      m_updateTime(updateTime),
      m_type(type),
      m_status(status),
      m_elementId(elementId),
      m_elementName(elementName),
      m_datasetId(datasetId) {}

Issue::~Issue() = default;

// There is no setter: the id stays as constructed, which is 0 for an issue made by Create.
int Issue::GetId() const {
    return m_id;
}

std::wstring Issue::GetTeamId() const {
    return m_teamId;
}

// Changes the id alone. On a listed issue GetTeamName goes on returning the name of the earlier
// team, and the user id and user name behave the same way.
void Issue::SetTeamId(const std::wstring& teamId) {
    m_teamId = teamId;
}

std::wstring Issue::GetTeamName() const {
    return m_teamName;
}

std::wstring Issue::GetUserId() const {
    return m_userId;
}

void Issue::SetUserId(const std::wstring& userId) {
    m_userId = userId;
}

std::wstring Issue::GetUserName() const {
    return m_userName;
}

std::wstring Issue::GetTitle() const {
    return m_title;
}

void Issue::SetTitle(const std::wstring& title) {
    m_title = title;
}

std::wstring Issue::GetDescription() const {
    return m_description;
}

void Issue::SetDescription(const std::wstring& description) {
    m_description = description;
}

std::wstring Issue::GetFile() const {
    return m_file;
}

void Issue::SetFile(const std::wstring& file) {
    m_file = file;
}

std::wstring Issue::GetCamera() const {
    return m_camera;
}

void Issue::SetCamera(const std::wstring& camera) {
    m_camera = camera;
}

std::wstring Issue::GetMarkCoordinate() const {
    return m_markCoordinate;
}

void Issue::SetMarkCoordinate(const std::wstring& markCoordinate) {
    m_markCoordinate = markCoordinate;
}

std::wstring Issue::GetCreationTime() const {
    return m_creationTime;
}

// No setter in this class moves this time; it stays the one the service listed, even after local
// edits.
std::wstring Issue::GetUpdateTime() const {
    return m_updateTime;
}

EZELIssueType Issue::GetType() const {
    return m_type;
}

void Issue::SetType(EZELIssueType type) {
    m_type = type;
}

IssueStatus Issue::GetStatus() const {
    return m_status;
}

// Accepts any status from any other, without checking the step. The issue kept by the service is
// moved by calls such as IssueManager::SolveIssue, which work by id and do not touch this object.
void Issue::SetStatus(IssueStatus status) {
    m_status = status;
}

std::wstring Issue::GetElementId() const {
    return m_elementId;
}

void Issue::SetElementId(const std::wstring& elementId) {
    m_elementId = elementId;
}

std::wstring Issue::GetElementName() const {
    return m_elementName;
}

void Issue::SetElementName(const std::wstring& elementName) {
    m_elementName = elementName;
}

// Returns a reference, unlike the text getters, which return copies. It must not outlive the
// issue, and a later SetIssuedDataSets changes what it shows and can invalidate iterators into it.
const std::vector<IssuedDataSet>& Issue::GetIssuedDataSets() const {
    return m_issuedDataSets;
}

// Replaces the whole list. To add one dataset, copy the current list, append to the copy and set
// it back.
void Issue::SetIssuedDataSets(const std::vector<IssuedDataSet>& issuedDataSets) {
    m_issuedDataSets = issuedDataSets;
}

}  // namespace zel
