/*
 * Checks how an exception becomes a kind, a text and a code, and how these become a named error
 * object. DescribeException does the first step from an exception_ptr and MakeExceptionError the
 * second, with a naming table that supplies the error name for each kind. The main test runs both
 * steps over a table of cases; the others cover masking of secrets in the text, the form that
 * reads the exception being handled, and the frame naming.
 */
#include "ZelNetwork/ExceptionError.h"

#include <gtest/gtest.h>

#include <cpprest/http_msg.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "zelcompat/StringT.h"

namespace zel::testing_network {
namespace {

namespace ws = ZelWebService;

// All four texts differ, so a name taken from the wrong field shows up. The last one becomes the
// message when the exception has no text of its own.
constexpr ws::ExceptionNaming kNaming{L"http name", L"standard name", L"unknown name", L"no text"};

struct DescribeCase {
    const char* label;
    // An exception_ptr can hold any thrown type, which lets one table mix REST SDK exceptions,
    // standard ones and a plain int.
    std::exception_ptr failure;
    // An http_exception is also a std::exception. This choice decides whether it keeps its own
    // code, such as 111, or is reported as a standard exception with kStdExceptionCode.
    ws::HttpExceptionCode http;
    ws::CaughtKind kind;
    std::wstring text;
    int code;
    std::wstring errorName;
    std::wstring errorText;
};

TEST(ExceptionErrorTest, EveryKindOfExceptionHasItsCodeTextAndName) {
    const std::vector<DescribeCase> cases = {
        {"transport failure",
         std::make_exception_ptr(web::http::http_exception(111, toStringT(L"refused"))),
         ws::HttpExceptionCode::Own, ws::CaughtKind::Http, L"refused", 111, L"http name",
         L"refused"},
        {"transport failure in a frame",
         std::make_exception_ptr(web::http::http_exception(111, toStringT(L"refused"))),
         ws::HttpExceptionCode::Standard, ws::CaughtKind::Standard, L"refused",
         ws::kStdExceptionCode, L"standard name", L"refused"},
        {"refused content type",
         std::make_exception_ptr(web::http::http_exception("Incorrect Content-Type")),
         ws::HttpExceptionCode::Own, ws::CaughtKind::Http, L"Incorrect Content-Type", 0,
         L"http name", L"Incorrect Content-Type"},
        {"standard exception", std::make_exception_ptr(std::runtime_error("bad json\r\n")),
         ws::HttpExceptionCode::Own, ws::CaughtKind::Standard, L"bad json", ws::kStdExceptionCode,
         L"standard name", L"bad json"},
        {"anything else", std::make_exception_ptr(42), ws::HttpExceptionCode::Own,
         ws::CaughtKind::Unknown, L"", ws::kUnknownExceptionCode, L"unknown name", L"no text"},
    };
    for (const DescribeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto caught = ws::DescribeException(c.failure, c.http);
        EXPECT_EQ(caught.kind, c.kind);
        // Trailing line breaks are trimmed: "bad json\r\n" is expected back as "bad json".
        EXPECT_EQ(caught.text, c.text);
        EXPECT_EQ(caught.code, c.code);

        const auto error = ws::MakeExceptionError(caught, kNaming);
        EXPECT_EQ(error->GetName(), c.errorName);
        EXPECT_EQ(error->GetCode(), c.code);
        EXPECT_EQ(error->GetSubCode(), 0);
        // Differs from the described text only for the unknown kind, where the empty text is
        // replaced by "no text".
        EXPECT_EQ(error->GetErrorMessage(), c.errorText);
    }
}

TEST(ExceptionErrorTest, TheTextIsSanitized) {
    const auto caught = ws::DescribeException(
        std::make_exception_ptr(std::runtime_error("failed at https://h.example/a?sig=secret1")));
    EXPECT_EQ(caught.text.find(L"secret1"), std::wstring::npos) << caught.text;
    // Masking must not remove the host, which still tells a reader where the call went.
    EXPECT_NE(caught.text.find(L"https://h.example"), std::wstring::npos) << caught.text;
}

TEST(ExceptionErrorTest, CurrentExceptionIsTheOneBeingHandled) {
    try {
        throw std::logic_error("inside");
    } catch (...) {
        // Has to run inside the catch block, because the exception being handled exists only
        // there.
        const auto caught = ws::DescribeCurrentException();
        EXPECT_EQ(caught.kind, ws::CaughtKind::Standard);
        EXPECT_EQ(caught.text, L"inside");
        EXPECT_EQ(ws::CaughtLine(L"step threw"), L"step threw: inside");
    }
    try {
        throw 7;
    } catch (...) {
        // An int carries no text, so the line ends after the step and gets no trailing colon.
        EXPECT_EQ(ws::CaughtLine(L"step threw"), L"step threw");
    }
}

TEST(ExceptionErrorTest, FrameNamingCallsEveryKindHttpError) {
    for (const auto& failure :
         {std::make_exception_ptr(std::runtime_error("boom")), std::make_exception_ptr(42)}) {
        // With the frame naming, the kind of failure no longer shows in the name, only in the code
        // and message.
        const auto error = ws::MakeExceptionError(
            ws::DescribeException(failure, ws::HttpExceptionCode::Standard), ws::kFrameNaming);
        EXPECT_EQ(error->GetName(), L"HttpError");
    }
    const auto unknown = ws::MakeExceptionError(ws::DescribeException(std::make_exception_ptr(42)),
                                                ws::kFrameNaming);
    EXPECT_EQ(unknown->GetErrorMessage(), L"unknown exception");
    // Written as a number so that a change to the value of kUnknownExceptionCode fails here; the
    // table above compares against the constant and would follow it.
    EXPECT_EQ(unknown->GetCode(), 5556);
}

}  // namespace
}  // namespace zel::testing_network
