/*
 * Obtains, checks and gives back rights on a dataset. A permission request tries for a write token
 * first, acknowledges it and records it locally under session and dataset; a write that is refused
 * falls back to asking for a read token, which is not recorded. Checking and releasing start from
 * that local record, so they depend on an earlier write grant under the same session, while the
 * forced release uses the token the service reports. The public methods wrap the helpers in the
 * API guard, and resultJson carries a code and message for the caller.
 */
#include "IDatasetPermission.h"

#include <optional>
#include <string>

#include "Bedrock/FileUtils.h"
#include "Bedrock/PermissionFileHelper.h"
#include "Bedrock/Utils.h"
#include "ZELHTTPPermissionInfo.h"
#include "ZelAuth/UserSession.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/Sanitizer.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkPermissions.h"

namespace zel {
namespace {

using Record = http::ZELHTTPAcquireDataSetUploadIdResponse;

// Shared constants, because a public method and the helpers working for it log under the same
// name.
constexpr const char* kGetPermission = "zel::IDatasetPermission::GetDatasetPermission";
constexpr const char* kAskForRead = "zel::IDatasetPermission::AskForReadPermission";
constexpr const char* kIsEditTokenValid = "zel::IDatasetPermission::IsEditTokenValid";
constexpr const char* kRelease = "zel::IDatasetPermission::ReleaseDatasetPermission";
constexpr const char* kReleaseForce = "zel::IDatasetPermission::ReleaseDatasetPermissionForce";

// Written into the success texts made here; the service's replies are not compared with it in this
// file.
constexpr int kSuccessCode = 10000;
// Serves twice: as the reply code that stops a refused write from falling back to read, and as the
// code reported when there is no local token to release.
constexpr int kUnreadableCode = -1;

const std::wstring kGetTag = L"[IDataset::GetDatasetPermission]";
const std::wstring kReadTag = L"[IDataset::ApplyDatasetReadPermission]";
const std::wstring kReleaseTag = L"[IDataset::ReleaseDatasetPermission]";

// Built from kGetTag at start-up. Constants in one file are initialised in the order they are
// defined, so the tags must stay above these messages.
const std::wstring kFolderFailed = kGetTag + L" 创建保存dataset token信息文件夹失败";
const std::wstring kNoSession = kGetTag + L" 获取UserSession 失败";
const std::wstring kNoTokenStore = kGetTag + L" 获取PermissionFileHelper 失败";
const std::wstring kNoLocalRecord = L"local file have no record permission token";

// How a granted write token's type reads as a permission; any other type is UNKNOWN.
struct TokenType {
    int monitor;
    EDatasetPermission permission;
};
// A token type missing from this table reads as UNKNOWN, so a new type that grants a right needs
// an entry here.
constexpr TokenType kTokenTypes[] = {
    {2, EDatasetPermission::READ_WRITE},
    {3, EDatasetPermission::SOFT_WRITE},
};
// A type that means no write right was granted at all.
constexpr int kNoTokenType = 0;

// Indexed by the numeric value of EDatasetPermission, with no range check. The order must match
// the enum, and a new enum value needs its name at the same position.
const wchar_t* const kPermissionNames[] = {L"READ_ONLY", L"SOFT_WRITE", L"READ_WRITE", L"FORBID",
                                           L"UNKNOWN"};

void Info(const std::wstring& message) {
    ILogManager::Get()->Info(message);
}

void Warn(const std::wstring& message) {
    ILogManager::Get()->Warn(message);
}

void Error(const std::wstring& message) {
    ILogManager::Get()->Error(message);
}

std::wstring EndLine(const std::wstring& tag, EDatasetPermission permission) {
    return tag + L" End - EDatasetPermission::" +
           kPermissionNames[static_cast<int32_t>(permission)];
}

// Type 2 gives READ_WRITE, 3 gives SOFT_WRITE, and 5, for example, gives UNKNOWN. Type 0 does not
// get this far, as AcceptWriteToken turns it away first.
EDatasetPermission PermissionOfTokenType(int monitor) {
    for (const TokenType& type : kTokenTypes) {
        if (type.monitor == monitor) {
            return type.permission;
        }
    }
    return EDatasetPermission::UNKNOWN;
}

// A reply record for one service call. Its code starts at 0, not at the "unreadable" -1, so a
// call that nothing answered into (a granted write without a usable token, an attempt that
// threw) is not taken for an unreadable refusal.
Record FreshRecord() {
    Record record;
    record.code = 0;
    return record;
}

bool ErrorIsSet(const ErrorCode& err) {
    // Only values above zero count as an error; zero and negative values do not.
    return err.GetValue() > 0;
}

// READ_ONLY when the last exchange with the service failed, else `otherwise`.
EDatasetPermission ReadOnlyIfFailed(const ErrorCode& err, EDatasetPermission otherwise) {
    // A failed exchange says nothing about the user's rights, so it is not reported as FORBID or
    // UNKNOWN: with an error value of 5 and FORBID as `otherwise`, the answer is READ_ONLY.
    return ErrorIsSet(err) ? EDatasetPermission::READ_ONLY : otherwise;
}

std::string PermissionResult(int code, const std::wstring& msg) {
    // The message may be the service's own: it passes the one sanitizer like any shown text.
    return ZelPayloadProcessor::WritePermissionResult(code, ZelWebService::SanitizeText(msg));
}

std::string RecordResult(const Record& record) {
    return PermissionResult(record.code, record.msg);
}

std::string SuccessResult() {
    return PermissionResult(kSuccessCode, L"success");
}

// The folder the token store keeps its records in, under the application-data folder.
const std::wstring& PermissionTokenFolder() {
    // Both are worked out once, on the first call, and in this order, since the folder is built
    // from the first text. A later change of the application-data path is not picked up.
    static const std::wstring appData = utils::getLocalAppDataPath();
    static const std::wstring folder = appData + PermissionTokenFolderSuffix;
    return folder;
}

// Makes the token folder when it is missing (one level), private to its owner; an existing
// folder is used as it is.
bool EnsureTokenFolder() {
    const std::wstring& folder = PermissionTokenFolder();
    if (utils::fileExists(folder)) {
        return true;
    }
    if (!utils::createDirectory(folder)) {
        return false;
    }
    // Reached only for a folder just created here. Whether hiding it works has no effect on the
    // result.
    utils::setHiddenAttribute(folder);
    return true;
}

// The narrow id of the signed-in session; none, logged at `site`, when nobody is signed in.
std::optional<std::string> SessionId(const ApiSite& site) {
    const auto session = UserSession::GetInstance();
    if (!session) {
        detail::LogAtSite(site, kNoSession);
        return std::nullopt;
    }
    // Narrow because the token store takes its session and dataset ids as narrow strings.
    return utils::toString(session->GetId());
}

// The token store; null, logged at `site`, when there is none.
utils::PermissionFileHelper* TokenStore(const ApiSite& site) {
    auto* store = utils::PermissionFileHelper::GetInstance();
    if (!store) {
        detail::LogAtSite(site, kNoTokenStore);
    }
    return store;
}

// Where a write token is recorded.
struct TokenRecord {
    // Not null: RequestPermission checks the store before it builds this record. The record does
    // not own it.
    utils::PermissionFileHelper* store;
    std::string sessionId;
    std::string datasetId;
};

void RecordToken(const TokenRecord& where, const std::string& token) {
    // A failed write is logged but not passed on: the service has already granted the right, and
    // the caller keeps it. Later calls that start from the local record will then not find this
    // token.
    const bool written = where.store->WriteTokenToFile(where.sessionId, where.datasetId, token);
    Info(kGetTag + (written ? L" record token to local file success"
                            : L" error record token to local file fail"));
}

// Serves write and read tokens alike. On a refusal, `record` is what the callers turn into
// resultJson.
bool Acknowledge(const std::string& datasetId, const std::string& token, Record& record,
                 ErrorCode& err) {
    return http::SendNormalRequestWithRetry(&ZelWebService::ObtainPermissionTokenAck, false, err,
                                            datasetId, token, record);
}

// The outcome of a granted write token: none when it carried no usable token, and the call goes
// on as for a refused write.
std::optional<EDatasetPermission> AcceptWriteToken(const TokenRecord& where,
                                                   const std::string& token, int monitor,
                                                   std::string& resultJson, ErrorCode& err) {
    // A separate record, so that a refused acknowledgement is reported with its own code and
    // message and not those of the write request.
    Record ack = FreshRecord();
    // A failed acknowledgement ends the whole request: the returned optional holds a value, so the
    // caller does not go on to ask for read.
    if (!Acknowledge(where.datasetId, token, ack, err)) {
        resultJson = RecordResult(ack);
        Info(kGetTag + L" error dataset token ack fail");
        Warn(EndLine(kGetTag, EDatasetPermission::UNKNOWN));
        return ReadOnlyIfFailed(err, EDatasetPermission::UNKNOWN);
    }
    // resultJson is left alone here, because the caller goes on to AfterWriteRefused, which fills
    // it on each of its paths.
    if (token.empty() || monitor == kNoTokenType) {
        Warn(kGetTag + L" error token or tokenType is empty");
        return std::nullopt;
    }
    // Recorded only after the acknowledgement went through, so a token whose acknowledgement
    // failed does not reach the store from here.
    RecordToken(where, token);
    const EDatasetPermission permission = PermissionOfTokenType(monitor);
    Info(EndLine(kGetTag, permission));
    resultJson = SuccessResult();
    return permission;
}

// Refused means the read request itself failed; AckRefused means a token came but its
// acknowledgement failed. They are kept apart because GetDatasetPermission answers FORBID to the
// first and UNKNOWN to the second, unless an error is set.
enum class ReadOutcome { Refused, AckRefused, Granted };

struct ReadAnswer {
    ReadOutcome outcome;
    Record record;  // the refusal: of the read request, or of its acknowledgement
};

// A read token, asked for and acknowledged; it is never recorded.
ReadAnswer AskForReadToken(const std::string& datasetId, ErrorCode& err) {
    Record read = FreshRecord();
    // Lives only until the acknowledgement below; the callers learn the outcome but do not get the
    // token.
    std::string readToken;
    if (!http::SendNormalRequestWithRetry(&ZelWebService::ApplyForReadDataset, false, err,
                                          datasetId, readToken, read)) {
        return {ReadOutcome::Refused, read};
    }
    Record ack = FreshRecord();
    if (!Acknowledge(datasetId, readToken, ack, err)) {
        Info(kGetTag + L" dataset readtoken ack fail");
        Warn(EndLine(kGetTag, EDatasetPermission::UNKNOWN));
        return {ReadOutcome::AckRefused, ack};
    }
    // There is no refusal to report, so the record is a blank one. Callers build the text for a
    // granted read from elsewhere.
    return {ReadOutcome::Granted, FreshRecord()};
}

EDatasetPermission FallBackToRead(const std::string& datasetId, const Record& writeRecord,
                                  std::string& resultJson, ErrorCode& err) {
    Info(kGetTag + L" begin ask for read only permission");
    const ReadAnswer answer = AskForReadToken(datasetId, err);
    // Refused leaves the switch and is handled below it, so the function also ends in a return if
    // a value outside the enum turned up.
    switch (answer.outcome) {
        case ReadOutcome::Granted:
            // The text says why the write was refused.
            resultJson = RecordResult(writeRecord);
            Info(EndLine(kGetTag, EDatasetPermission::READ_ONLY));
            return EDatasetPermission::READ_ONLY;
        case ReadOutcome::AckRefused:
            resultJson = RecordResult(answer.record);
            return ReadOnlyIfFailed(err, EDatasetPermission::UNKNOWN);
        case ReadOutcome::Refused:
            break;
    }
    resultJson = RecordResult(answer.record);
    // FORBID needs both write and read to be turned down with no error set. If an error is set,
    // the answer is READ_ONLY.
    const EDatasetPermission permission = ReadOnlyIfFailed(err, EDatasetPermission::FORBID);
    Error(EndLine(kGetTag, permission));
    return permission;
}

EDatasetPermission AfterWriteRefused(const std::string& datasetId, const Record& writeRecord,
                                     std::string& resultJson, ErrorCode& err) {
    // The order of the checks matters. A set error comes first, since the record may then hold no
    // real answer; an unreadable reply, code -1, comes next. Only what passes both, such as a
    // granted write without a usable token whose record still has code 0, is worth a read request.
    if (ErrorIsSet(err)) {
        resultJson = RecordResult(writeRecord);
        Warn(EndLine(kGetTag, EDatasetPermission::READ_ONLY));
        return EDatasetPermission::READ_ONLY;
    }
    if (writeRecord.code == kUnreadableCode) {
        resultJson = RecordResult(writeRecord);
        Warn(EndLine(kGetTag, EDatasetPermission::UNKNOWN));
        return EDatasetPermission::UNKNOWN;
    }
    return FallBackToRead(datasetId, writeRecord, resultJson, err);
}

EDatasetPermission RequestPermission(const std::string& datasetId, std::string& resultJson,
                                     ErrorCode& err) {
    Info(kGetTag + L" Begin - " + utils::Utf8ToUnicode(datasetId));
    // Folder, session and store are all checked before anything is sent, so no write token is
    // requested that could not be looked up or recorded. These early returns leave resultJson as
    // the caller passed it.
    if (!EnsureTokenFolder()) {
        Error(kFolderFailed);
        return EDatasetPermission::UNKNOWN;
    }
    const auto sessionId = SessionId(ZEL_API_SITE(kGetPermission));
    if (!sessionId) {
        return EDatasetPermission::UNKNOWN;
    }
    auto* store = TokenStore(ZEL_API_SITE(kGetPermission));
    if (!store) {
        return EDatasetPermission::UNKNOWN;
    }
    const TokenRecord where{store, *sessionId, datasetId};
    // The variable enters the write request holding the recorded token, or empty, and is read
    // afterwards as the granted one.
    std::string token = store->GetDatasetTokenFromFile(where.sessionId, datasetId);
    Info(kGetTag + (token.empty() ? L" local file has no record dataset token"
                                  : L" local file has record dataset token"));

    Info(kGetTag + L" begin ask for read write permission");
    // Starts as "no token", so a reply that sets no type is treated as no write grant.
    int monitor = kNoTokenType;
    Record writeRecord = FreshRecord();
    if (http::SendNormalRequestWithRetry(&ZelWebService::ApplyForWriteDataset, false, err,
                                         datasetId, token, monitor, writeRecord)) {
        // An empty optional falls through to the same path as a refused write.
        const auto granted = AcceptWriteToken(where, token, monitor, resultJson, err);
        if (granted) {
            return *granted;
        }
    }
    return AfterWriteRefused(datasetId, writeRecord, resultJson, err);
}

// Needs no token folder, session or store, because a read token is not recorded. Both kinds of
// refusal give false, and resultJson holds the code and message of the step that failed.
bool RequestReadPermission(const std::string& datasetId, std::string& resultJson, ErrorCode& err) {
    const ReadAnswer answer = AskForReadToken(datasetId, err);
    switch (answer.outcome) {
        case ReadOutcome::Granted:
            resultJson = SuccessResult();
            Info(EndLine(kReadTag, EDatasetPermission::READ_ONLY));
            return true;
        case ReadOutcome::AckRefused:
            resultJson = RecordResult(answer.record);
            return false;
        case ReadOutcome::Refused:
            break;
    }
    resultJson = RecordResult(answer.record);
    Error(EndLine(kReadTag, EDatasetPermission::FORBID));
    return false;
}

// Asks for the token the service itself holds for the dataset. The validity check compares it with
// the local record; the forced release sends it back.
bool FetchEditToken(const std::wstring& datasetId, http::ZELHTTPPermissionInfo& info,
                    ErrorCode& err) {
    return http::SendNormalRequestWithRetry(&ZelWebService::GetDatasetEditToken, false, err,
                                            datasetId, info);
}

bool CompareEditToken(const std::wstring& datasetId, ErrorCode& err) {
    // False covers a missing store or session, a failed request and a token that differs. err
    // helps to tell a failed request from the rest.
    auto* store = TokenStore(ZEL_API_SITE(kIsEditTokenValid));
    if (!store) {
        return false;
    }
    const auto sessionId = SessionId(ZEL_API_SITE(kIsEditTokenValid));
    if (!sessionId) {
        return false;
    }
    const std::string recorded =
        store->GetDatasetTokenFromFile(*sessionId, utils::toString(datasetId));
    // No record means no edit right, whatever the service holds.
    if (recorded.empty()) {
        // Leaves before the request, which could not change the answer.
        return false;
    }
    http::ZELHTTPPermissionInfo info;
    if (!FetchEditToken(datasetId, info, err)) {
        return false;
    }
    // The service's token is wide and is narrowed for an exact comparison. The recorded one is not
    // empty at this point, so an empty token from the service cannot match.
    return recorded == utils::toString(info.token);
}

bool ReleaseRecordedToken(const std::string& datasetId, std::string& resultJson, ErrorCode& err) {
    Info(kReleaseTag + L" Begin - " + utils::Utf8ToUnicode(datasetId));
    const auto sessionId = SessionId(ZEL_API_SITE(kRelease));
    if (!sessionId) {
        return false;
    }
    auto* store = TokenStore(ZEL_API_SITE(kRelease));
    if (!store) {
        return false;
    }
    const std::string token = store->GetDatasetTokenFromFile(*sessionId, datasetId);
    if (token.empty()) {
        // No request has been made here, so the code and message are this file's own and not a
        // reply from the service.
        resultJson = PermissionResult(kUnreadableCode, kNoLocalRecord);
        Error(kReleaseTag +
              L" End - release permission token failed, no record token in local file");
        return false;
    }
    Record record = FreshRecord();
    // The token alone identifies what is released; the dataset id only served to find it. The
    // local record is removed after this succeeds, so a failed release can be tried again with the
    // same token.
    if (!http::SendNormalRequestWithRetry(&ZelWebService::ReleaseDatasetPermissionMonitor, false,
                                          err, token, record)) {
        resultJson = RecordResult(record);
        Error(kReleaseTag + L" End - release permission failed");
        return false;
    }
    Info(kReleaseTag + L" - release permission token succeed");
    // The right is already given back at this point, so failing to delete the local record is only
    // logged and the call still succeeds.
    const bool deleted = store->ReleasePermission(*sessionId, datasetId);
    Info(kReleaseTag + (deleted ? L" - delete permission token file succeed"
                                : L" - delete permission token file fail"));
    resultJson = SuccessResult();
    Info(kReleaseTag + L" End - release permission succeed");
    return true;
}

// Works without a session or local record, because the token comes from the service. A token
// recorded locally is not removed here.
bool ForceRelease(const std::wstring& datasetId, ErrorCode& err) {
    http::ZELHTTPPermissionInfo info;
    if (!FetchEditToken(datasetId, info, err)) {
        return false;
    }
    return http::SendNormalRequestWithRetry(&ZelWebService::ReleaseDatasetPermissionMonitorForce,
                                            false, err, info.token);
}

}  // namespace

EDatasetPermission IDatasetPermission::GetDatasetPermission(const std::string& datasetId,
                                                            std::string& resultJson,
                                                            ErrorCode& err) {
    // UNKNOWN is the value handed to the guard alongside the call, the same answer the helper
    // gives when folder, session or store is missing.
    return ApiImplementationGuard(ZEL_API_SITE(kGetPermission), err, EDatasetPermission::UNKNOWN,
                                  [&] { return RequestPermission(datasetId, resultJson, err); });
}

bool IDatasetPermission::AskForReadPermission(const std::string& datasetId, std::string& resultJson,
                                              ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE(kAskForRead), err, false, [&] {
        return RequestReadPermission(datasetId, resultJson, err);
    });
}

bool IDatasetPermission::IsEditTokenValid(const std::wstring& datasetId, ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE(kIsEditTokenValid), err, false,
                                  [&] { return CompareEditToken(datasetId, err); });
}

// The last parameter is unnamed and ignored: passing true or false makes no difference.
bool IDatasetPermission::ReleaseDatasetPermission(const std::string& datasetId,
                                                  std::string& resultJson, ErrorCode& err, bool) {
    return ApiImplementationGuard(ZEL_API_SITE(kRelease), err, false,
                                  [&] { return ReleaseRecordedToken(datasetId, resultJson, err); });
}

// There is no resultJson here, so the caller has the bool and err to go by.
bool IDatasetPermission::ReleaseDatasetPermissionForce(const std::wstring& datasetId,
                                                       ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE(kReleaseForce), err, false,
                                  [&] { return ForceRelease(datasetId, err); });
}

IDatasetPermission& IDatasetPermission::operator=(const IDatasetPermission&) = default;

IDatasetPermission& IDatasetPermission::operator=(IDatasetPermission&&) noexcept = default;

}  // namespace zel
