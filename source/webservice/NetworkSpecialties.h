#pragma once

// Web service operations: specialties, teams and fonts (defined in NetworkSpecialties.cpp).

#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "CollaborationTeamInfo.h"
#include "ZELHTTPPayloadSpecialty.h"

namespace zel {
namespace ZelWebService {

// GET "/projects/{projectId}/specialties"; with the mark 10000 the list is replaced by the
// answer's "data". An empty project id gives false with nothing assigned.
bool GetSpecialtiesInProject(ErrorCode& err, const std::wstring& projectId,
                             std::vector<http::ZELHTTPPayloadSpecialty>& specialties);
// GET "specialties/{id}"; `specialty` read from "data" when the answer has it.
bool GetSpecialty(ErrorCode& err, const std::wstring& specialtyId,
                  http::ZELHTTPPayloadSpecialty& specialty);
// POST "/specialties" with {"projectId", "type", "name"}; the new id, empty on failure.
std::wstring CreateSpecialty(ErrorCode& err, const std::wstring& projectId,
                             const std::wstring& specialtyType, const std::wstring& specialtyName);
// POST "/teams/{teamId}/users/{userId}"; true on 200 with the mark 10000.
bool AddUserToTeam(ErrorCode& err, const std::wstring& teamId, const std::wstring& userId);
// DELETE "/teams/{teamId}/users/{userId}"; true on 200 with the mark 10000.
bool DeleteUserFromTeam(ErrorCode& err, const std::wstring& teamId, const std::wstring& userId);
// POST "/v2/teams" with {"name", "projectId"}; the new id, empty on failure.
std::wstring CreateTeam(ErrorCode& err, const std::wstring& name, const std::wstring& projectId);
// GET "/projects/{projectId}/teams"; `teams` cleared first, then filled from the answer.
bool GetTeamsInProject(ErrorCode& err, const std::wstring& projectId,
                       std::vector<CollaborationTeamInfo>& teams);
// GET "/style-family/font/project/download/uri?fontId=&projectId=" under "structure"; `url`
// set only on success.
bool GetProjectFontDownloadUri(ErrorCode& err, const std::wstring& fontId,
                               const std::wstring& projectId, std::wstring& url);
// GET "/style-family/font/project/list/{projectId}" under "structure"; `fonts` assigned only on
// success.
bool GetProjectFonts(ErrorCode& err, const std::wstring& projectId,
                     http::ZELHTTPPayloadFontInfoAck& fonts);

}  // namespace ZelWebService
}  // namespace zel
