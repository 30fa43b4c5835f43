/*
 * Turns one HTTP response into an accepted or refused answer under a rule given as data, and
 * applies argument refusals to an error code. Construction does all the reading: the status gates
 * everything, then the body is read, its mark tested, the payload located and its shape checked,
 * and only a refused 200 answer reaches the refusal log. The later steps depend on flags set by
 * the earlier ones, so their order is fixed. The payload is either the whole body or a pointer
 * into it, which is why moves need care.
 */
#include "webservice/ServiceAnswer.h"

#include <memory>
#include <utility>

#include "Bedrock/Utils.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/Sanitizer.h"
#include "webservice/NetworkAnswerFields.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/RequestCore.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {
namespace core {

namespace {
void LogRefusedAnswer(RefusalLog log, std::wstring_view logName, const web::json::value& body,
                      int status);
}  // namespace

ServiceAnswer::ServiceAnswer(const web::http::http_response& response, const AnswerRule& rule,
                             std::wstring_view logName)
    : m_status(response.status_code()) {
    // Any status but 200 stops here, 201 and 204 included: both flags stay false and the body
    // stays null.
    if (m_status != web::http::status_codes::OK) {
        if (rule.logStatus) {
            LogFailureCode(std::wstring(logName), m_status);
        }
        return;
    }
    // With no member to hand back, the 200 alone accepts; the rule's mark and shape are not looked
    // at.
    if (rule.member == AnswerMember::None) {
        m_read = m_accepted = true;
        return;
    }
    ReadBody(response, rule);
    if (m_read && HasMark(rule)) {
        FindMember(rule);
    }
    // The shape is tested last because Payload() means nothing before acceptance; a failing shape
    // withdraws the acceptance but leaves Read() true.
    if (m_accepted && rule.shape != nullptr && !rule.shape(Payload())) {
        m_accepted = false;
    }
    if (!m_accepted) {
        LogRefusedAnswer(rule.onRefusal, logName, m_body, m_status);
    }
}

// The source's pointer is cleared because it would otherwise point into storage the new object
// owns.
ServiceAnswer::ServiceAnswer(ServiceAnswer&& other) noexcept
    : m_status(other.m_status),
      m_read(other.m_read),
      m_accepted(other.m_accepted),
      m_body(std::move(other.m_body)),
      m_payload(other.m_payload) {
    // The payload lives in the body's heap storage, which the move hands over unchanged.
    other.m_payload = nullptr;
}

// Call it once: the flags do not change, so Accepted() stays true over a moved-from payload.
web::json::value ServiceAnswer::TakePayload() {
    return std::move(m_payload != nullptr ? *m_payload : m_body);
}

void ServiceAnswer::ReadBody(const web::http::http_response& response, const AnswerRule& rule) {
    if (rule.mark == AnswerMark::Envelope) {
        // The envelope test reads the body itself; what it hands back is the payload.
        m_read = true;
        m_accepted = ExtractSuccData(response, m_body);
        return;
    }
    m_body = rule.testContentType ? ReadJson(response) : ReadJsonAnyContentType(response);
    m_read = true;
}

// For the envelope this only repeats the verdict ReadBody stored, so ReadBody must run first.
bool ServiceAnswer::HasMark(const AnswerRule& rule) const {
    switch (rule.mark) {
        case AnswerMark::Code:
            return HasSuccessMark(m_body, rule.markValue);
        case AnswerMark::NumericCode:
            return HasNumericSuccessMark(m_body, rule.markValue);
        case AnswerMark::Envelope:
            return m_accepted;
        case AnswerMark::None:
            break;
    }
    return true;
}

void ServiceAnswer::FindMember(const AnswerRule& rule) {
    if (rule.member != AnswerMember::Data || rule.mark == AnswerMark::Envelope) {
        m_accepted = true;
        return;
    }
    const auto key = toStringT(JsonKey::Data);
    // The object test comes first because an array or scalar has no fields. {"data": null} is
    // accepted with a null payload; {} leaves the answer refused.
    if (m_body.is_object() && m_body.has_field(key)) {
        m_payload = &m_body.at(key);
        m_accepted = true;
    }
}

namespace {

// Two separate tests rather than a switch, so the combined value writes both lines, body first.
void LogRefusedAnswer(RefusalLog log, std::wstring_view logName, const web::json::value& body,
                      int status) {
    const std::wstring name(logName);
    if (log == RefusalLog::NotNormal || log == RefusalLog::NotNormalThenStatusLine) {
        ILogManager::Get()->Error(name + L" - response is not normal: " +
                                  SanitizeText(fromStringT(body.serialize())));
    }
    if (log == RefusalLog::StatusLine || log == RefusalLog::NotNormalThenStatusLine) {
        LogFailureCode(name, status);
    }
}

}  // namespace

bool IsJsonObject(const web::json::value& value) {
    return value.is_object();
}

bool IsJsonArray(const web::json::value& value) {
    return value.is_array();
}

bool IsJsonString(const web::json::value& value) {
    return value.is_string();
}

bool IsJsonBoolean(const web::json::value& value) {
    return value.is_boolean();
}

ServiceAnswer ReadAnswer(const web::http::http_response& response, const AnswerRule& rule,
                         std::wstring_view logName) {
    return ServiceAnswer(response, rule, logName);
}

std::wstring EmptyArgumentLine(std::wstring_view operation, std::wstring_view argument) {
    std::wstring line(operation);
    line += L"未正常执行：";
    line += argument;
    line += L"为空";
    return line;
}

// The name is kept as a view, so its text must outlive the refusal; the message and log line are
// owned.
ArgumentRefusal::ArgumentRefusal(int64_t value, std::wstring_view name, std::wstring message,
                                 std::wstring logLine, int status)
    : value(value),
      name(name),
      message(std::move(message)),
      logLine(std::move(logLine)),
      status(status) {}

bool RefuseArgument(ErrorCode& err, const ArgumentRefusal& refusal) {
    if (!refusal.logLine.empty()) {
        ILogManager::Get()->Error(refusal.logLine);
    }
    // Value 0 means log only: the line above is already written and err keeps what it held.
    if (refusal.value == 0) {
        return false;
    }
    if (refusal.status != 0) {
        AssignHttpError(err, refusal.value, std::wstring(refusal.name), refusal.message,
                        refusal.status, 0);
    } else if (refusal.name.empty()) {
        AssignGenericError(err, refusal.value, refusal.message);
    } else {
        AssignGenericError(err, refusal.value, std::wstring(refusal.name), refusal.message);
    }
    return false;
}

}  // namespace core

int GetIntegerField(const web::json::value& object, ZelPayloadProcessor::FieldName name) {
    return ZelPayloadProcessor::GetIntegerField(object, name);
}

}  // namespace ZelWebService
}  // namespace zel
