#pragma once

// The answer step of the web service operations: one rule per answer shape, stated as data by
// each operation, read once here. A rule says whether the status line is logged, whether the
// REST SDK's content-type test stays on, which success mark the body must carry, which member is
// handed back and what is logged when a 200 answer is refused.
//
// The argument check lives here too.

#include <cpprest/http_msg.h>
#include <cpprest/json.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ZelNetwork/ZelWebService.h"
#include "datamodel/ZelPayloadProcessor.h"

namespace zel {
namespace ZelWebService {
namespace core {

// The success mark a 200 answer must carry.
enum class AnswerMark {
    None,
    // "code" an integer equal to the rule's mark (HasSuccessMark).
    Code,
    // "code" read as a number, a fraction cut toward zero (HasNumericSuccessMark); a "code" that
    // is no number throws the REST SDK's json_exception to the caller's frame.
    NumericCode,
    // The network library's envelope test (ExtractSuccData): the body read whatever its content
    // type, a body that is not JSON a refusal, "data" handed back (null when absent).
    Envelope,
};

// What the answer hands back once accepted.
enum class AnswerMember {
    // Nothing: the body stays unread, for answers read otherwise (as text) or not at all.
    None,
    Whole,
    // The "data" member, which must be present (any type).
    Data,
};

// The lines logged at error level when a 200 answer is refused.
enum class RefusalLog {
    None,
    // "<name> - code:200".
    StatusLine,
    // "<name> - response is not normal: <body>" (URL queries redacted).
    NotNormal,
    // Both, in that order.
    NotNormalThenStatusLine,
};

// A test of the payload's shape (its JSON type, a member it must hold).
using PayloadShape = bool (*)(const web::json::value&);

bool IsJsonObject(const web::json::value& value);
bool IsJsonArray(const web::json::value& value);
bool IsJsonString(const web::json::value& value);
bool IsJsonBoolean(const web::json::value& value);

struct AnswerRule {
    // "<name> - code:<status>" for a status other than 200.
    bool logStatus = true;
    // ReadJson (true) or ReadJsonAnyContentType.
    bool testContentType = true;
    AnswerMark mark = AnswerMark::None;
    int markValue = kSuccessMark;
    AnswerMember member = AnswerMember::Whole;
    RefusalLog onRefusal = RefusalLog::None;
    // The payload must pass it, when set.
    PayloadShape shape = nullptr;

    // Named setters, each giving a copy with one part of the rule changed; a rule is written as
    // AnswerRule{} (the whole 200 body, the status line otherwise) followed by the parts that
    // differ.
    constexpr AnswerRule WithoutStatusLine() const {
        AnswerRule rule = *this;
        rule.logStatus = false;
        return rule;
    }
    constexpr AnswerRule AnyContentType() const {
        AnswerRule rule = *this;
        rule.testContentType = false;
        return rule;
    }
    constexpr AnswerRule Marked(AnswerMark answerMark, int value = kSuccessMark) const {
        AnswerRule rule = *this;
        rule.mark = answerMark;
        rule.markValue = value;
        return rule;
    }
    constexpr AnswerRule HandingBack(AnswerMember answerMember) const {
        AnswerRule rule = *this;
        rule.member = answerMember;
        return rule;
    }
    constexpr AnswerRule LoggingOnRefusal(RefusalLog log) const {
        AnswerRule rule = *this;
        rule.onRefusal = log;
        return rule;
    }
};

// `rule` whose payload must also pass `shape`.
constexpr AnswerRule WithShape(AnswerRule rule, PayloadShape shape) {
    rule.shape = shape;
    return rule;
}

// The shapes the operations share.
namespace Answer {
// The status test alone, its line logged; the body stays unread.
inline constexpr AnswerRule StatusOnly = AnswerRule{}.HandingBack(AnswerMember::None);
// The whole 200 body, the status line otherwise.
inline constexpr AnswerRule WholeBody{};
// The same, read whatever the content type says.
inline constexpr AnswerRule WholeBodyAnyType = AnswerRule{}.AnyContentType();
// The whole 200 body, nothing logged.
inline constexpr AnswerRule QuietWholeBody = AnswerRule{}.WithoutStatusLine();
// The whole 200 body carrying the mark 10000, the status line otherwise.
inline constexpr AnswerRule MarkedBody = AnswerRule{}.Marked(AnswerMark::Code);
// The whole 200 body whose "code" reads as the number 10000, the status line for any refusal.
inline constexpr AnswerRule NumericMarkedBody =
    AnswerRule{}.Marked(AnswerMark::NumericCode).LoggingOnRefusal(RefusalLog::StatusLine);
// "data" of a 200 answer read whatever its content type; a 200 answer without it logs the body,
// then the status line.
inline constexpr AnswerRule DataAnyType =
    AnswerRule{}
        .AnyContentType()
        .HandingBack(AnswerMember::Data)
        .LoggingOnRefusal(RefusalLog::NotNormalThenStatusLine);
// The whole 200 body carrying the mark 10000, nothing logged.
inline constexpr AnswerRule QuietMarkedBody = MarkedBody.WithoutStatusLine();
// The envelope test alone, nothing logged.
inline constexpr AnswerRule Envelope =
    AnswerRule{}.WithoutStatusLine().Marked(AnswerMark::Envelope).HandingBack(AnswerMember::Data);
// The envelope test, the status line for any refusal.
inline constexpr AnswerRule EnvelopeWithStatusLine = AnswerRule{}
                                                         .Marked(AnswerMark::Envelope)
                                                         .HandingBack(AnswerMember::Data)
                                                         .LoggingOnRefusal(RefusalLog::StatusLine);
}  // namespace Answer

// An answer read by its rule. Not copyable: the payload may point into the body.
class ServiceAnswer {
public:
    ServiceAnswer(const web::http::http_response& response, const AnswerRule& rule,
                  std::wstring_view logName);
    ServiceAnswer(ServiceAnswer&& other) noexcept;
    ServiceAnswer(const ServiceAnswer&) = delete;
    ServiceAnswer& operator=(const ServiceAnswer&) = delete;
    ServiceAnswer& operator=(ServiceAnswer&&) = delete;

    // The status passed, the mark and the member (of its shape) were found.
    bool Accepted() const { return m_accepted; }
    explicit operator bool() const { return m_accepted; }
    // The status passed and the body was read (accepted or refused by its mark or member).
    bool Read() const { return m_read; }
    int Status() const { return m_status; }
    // The whole body once read (null otherwise; for the envelope test, the payload alone).
    const web::json::value& Body() const { return m_body; }
    // What the rule hands back; only meaningful once accepted.
    const web::json::value& Payload() const { return m_payload != nullptr ? *m_payload : m_body; }
    // Moves the payload out.
    web::json::value TakePayload();

private:
    void ReadBody(const web::http::http_response& response, const AnswerRule& rule);
    bool HasMark(const AnswerRule& rule) const;
    void FindMember(const AnswerRule& rule);

    int m_status = 0;
    bool m_read = false;
    bool m_accepted = false;
    web::json::value m_body;
    web::json::value* m_payload = nullptr;
};

// Reads `response` by `rule`; `logName` heads the failure lines.
ServiceAnswer ReadAnswer(const web::http::http_response& response, const AnswerRule& rule,
                         std::wstring_view logName = {});

// ----- argument check ----------------------------------------------------------------------------

// What an argument check refuses with: the error assigned to `err` (nothing when `value` is 0),
// a GenericError with `name` when one is given (an HttpError with that status when `status` is
// set), and the line logged at error level first (none when empty).
struct ArgumentRefusal {
    ArgumentRefusal(int64_t value, std::wstring_view name, std::wstring message,
                    std::wstring logLine = {}, int status = 0);

    int64_t value = 0;
    std::wstring_view name;
    std::wstring message;
    std::wstring logLine;
    int status = 0;
};

// The log line of an empty argument: "<operation>未正常执行：<argument>为空", the operation as the
// caller names it ("[ZELSDK]ZelWebService::Op()").
std::wstring EmptyArgumentLine(std::wstring_view operation, std::wstring_view argument);

// Applies the refusal; always false, for "return RefuseArgument(...)".
bool RefuseArgument(ErrorCode& err, const ArgumentRefusal& refusal);

}  // namespace core

// The integer member `name` of an object by the payload processor's rule (-1 when missing or no
// 32-bit integer), for the issue lists.
int GetIntegerField(const web::json::value& object, ZelPayloadProcessor::FieldName name);

}  // namespace ZelWebService
}  // namespace zel
