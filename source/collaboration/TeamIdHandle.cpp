/*
 * Implements the team interface around a single stored id. GetTeamId returns that id; the other
 * methods ignore their arguments and answer at once with an empty or false result. Any ErrorCode
 * passed in stays as it was, so callers must not read it as the outcome of the call.
 */
#include "collaboration/TeamIdHandle.h"

namespace zel {

TeamIdHandle::TeamIdHandle(const std::wstring& teamId) : teamId(teamId) {}

TeamIdHandle::~TeamIdHandle() = default;

std::vector<std::shared_ptr<ICollaborationSharedRecord>>
TeamIdHandle::GetCollaborationSharedRecords(ErrorCode& /*err*/) {
    // Empty braces build an empty vector, so callers can loop over the result without a special
    // case.
    return {};
}

std::vector<std::shared_ptr<ICollaborationSharedRecord>>
TeamIdHandle::GetCollaborationSharedRecords() {
    return {};
}

std::vector<std::shared_ptr<TeamSharedFolderInfo>> TeamIdHandle::GetTeamSharedFolders(
    ErrorCode& /*err*/) {
    return {};
}

std::vector<std::shared_ptr<TeamSharedFolderInfo>> TeamIdHandle::GetTeamSharedFolders() {
    return {};
}

std::vector<TeamSharedDatasetInfo> TeamIdHandle::GetTeamSharedDatasets(ErrorCode& /*err*/) {
    return {};
}

std::vector<TeamSharedDatasetInfo> TeamIdHandle::GetTeamSharedDatasets() {
    return {};
}

std::vector<DatasetInfo> TeamIdHandle::GetTeamDatasetInfos(DatasetStatus /*status*/,
                                                           ErrorCode& /*err*/) {
    return {};
}

std::vector<DatasetInfo> TeamIdHandle::GetTeamDatasetInfos(DatasetStatus /*status*/) {
    return {};
}

// The datasets vector is not cleared, so entries from an earlier call remain in it. Check the
// return value before reading it.
bool TeamIdHandle::GetUserOwnsDatasetsInTeam(const DatasetStatus& /*status*/,
                                             std::vector<DatasetInfo>& /*datasets*/,
                                             ErrorCode& /*err*/) {
    return false;
}

bool TeamIdHandle::GetUserOwnsDatasetsInTeam(const DatasetStatus& /*status*/,
                                             std::vector<DatasetInfo>& /*datasets*/) {
    return false;
}

// Gives a CollaborationTeamInfo initialised from empty braces; the stored teamId is not copied
// into it.
CollaborationTeamInfo TeamIdHandle::GetTeamInfo(ErrorCode& /*err*/) {
    return {};
}

CollaborationTeamInfo TeamIdHandle::GetTeamInfo() {
    return {};
}

std::wstring TeamIdHandle::GetTeamId() {
    return teamId;
}

// Nothing is added and no state changes, so repeating the call gives the same false.
bool TeamIdHandle::AddMember(const std::wstring& /*userId*/, ErrorCode& /*err*/) {
    return false;
}

bool TeamIdHandle::AddMember(const std::wstring& /*userId*/) {
    return false;
}

}  // namespace zel
