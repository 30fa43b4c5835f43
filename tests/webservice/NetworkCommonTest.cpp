// The retry wrapper and the API frame, driven by operations whose every attempt a test scripts.

#include <gtest/gtest.h>

#include <cpprest/http_msg.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/ZelErrorInfoManager.h"
#include "ErrorValue.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Testing.h"
#include "ZelNetwork/ZelWebService.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"

namespace zel {
namespace {

using logging::LogLevel;

// The text stops at the opening bracket so a test can append the number: kRetryWarning + L"1]"
// matches the warning after the first failed attempt. CountWarnings uses the same text as a prefix
// to match a warning of any number.
const std::wstring kRetryWarning =
    L"[ZELSDK]ZelNetworkRetry::SendNormalRequestWithRetry - retry attempts[";
// Logged at Error level once the attempts run out. A retry policy that refuses must not produce
// it.
const std::wstring kExhausted =
    L"[ZELSDK]ZelNetworkRetry::SendNormalRequestWithRetry - max retry attempts exceeded";
// Compared as a whole. The 500 belongs to the expected text and does not follow the failed
// attempt, since the scripted failure with code 104 and the caught exceptions lead to the same
// text.
const std::wstring kLastErrorText = L"Connection is not available with response code: 500";

// ----- Scripted operations -------------------------------------------------------------------

// What one attempt does: it may write err and return a result, or throw.
using Attempt = std::function<bool(ErrorCode& err)>;

// The tests fill attempts before the run; ScriptedOperation counts its calls and records its
// inputs. The list must hold at least one entry: with none, at() throws std::out_of_range inside
// the operation.
struct OperationScript {
    std::vector<Attempt> attempts;  // the last one repeats
    // Before the increment this is the zero-based index of the attempt to run; after it, the
    // one-based number of the current attempt.
    int calls = 0;
    // One entry per call, made of the text input, a slash and the length of the vector on arrival,
    // for example "input/2".
    std::vector<std::wstring> inputsSeen;
};

// The wrapper is given a plain function pointer, which cannot capture a script, so the script
// lives in a global. It must be replaced before each test, or calls and inputs of an earlier one
// would carry over.
OperationScript g_script;

// An operation with an input by constant reference, an input by value that it changes, and an
// out-parameter that every attempt writes.
bool ScriptedOperation(ErrorCode& err, const std::wstring& input, std::vector<int> byValue,
                       int& attemptsWritten) {
    // Post-increment: the first call reads index 0 and leaves calls at 1.
    const auto index = static_cast<std::size_t>(g_script.calls++);
    // The size is recorded before the vector grows, so an attempt that received an already grown
    // vector would show up as "input/3".
    g_script.inputsSeen.push_back(input + L"/" + std::to_wstring(byValue.size()));
    byValue.push_back(0);
    // Written before the attempt runs, so an attempt that throws has set the out-parameter too.
    attemptsWritten = g_script.calls;
    // The index is held at the last entry. With three attempts scripted, the fourth call has index
    // 3 and min(3, 2) picks entry 2 again.
    const auto& attempt = g_script.attempts.at(std::min(index, g_script.attempts.size() - 1));
    return attempt(err);
}

// An operation that returns its one fetched text.
std::wstring TextOperation(ErrorCode& err, const std::wstring& prefix) {
    // Runs entry 0 whatever the count, so this operation plays a script of one step.
    const bool ok = g_script.attempts.at(0)(err);
    ++g_script.calls;
    return ok ? prefix + L"-fetched" : std::wstring();
}

// Leaves err untouched, so an error still held after a successful run was not cleared by the
// wrapper.
Attempt Succeed() {
    return [](ErrorCode&) { return true; };
}

// A failed exchange as the network library reports it.
Attempt FailTransport() {
    return [](ErrorCode& err) {
        // The category is an HttpError, the type the wrapper looks for when it considers a retry.
        // Its code 104 is what a retry policy reads through GetCode.
        err.Assign(ZelWebService::kTransportFailure,
                   std::make_shared<HttpError>(ZelWebService::kConnectionErrorName,
                                               L"connection reset", 104, 0));
        return false;
    };
}

// A failure that nevertheless returns true, to tell results of attempts apart.
Attempt TrueButTransportFailure() {
    return [](ErrorCode& err) {
        // The false from the inner attempt is dropped. What counts is the error it assigns, which
        // makes the wrapper try again although this attempt returns true.
        FailTransport()(err);
        return true;
    };
}

// Holds a GenericError instead of an HttpError, and that difference keeps the wrapper from trying
// again.
Attempt FailArgumentCheck() {
    return [](ErrorCode& err) {
        err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"invalid projectId"));
        return false;
    };
}

// The exception is kept by value with its static type, so the attempt can throw it repeatedly and
// a handler for http_exception still sees that type. The lambda needs the explicit bool, because a
// body that only throws would deduce void and not fit Attempt.
template <typename Exception>
Attempt Throw(Exception exception) {
    return [exception](ErrorCode&) -> bool { throw exception; };
}

// An int is not derived from std::exception, so it gets past handlers for that class and reaches
// the catch-all.
Attempt ThrowInt() {
    return [](ErrorCode&) -> bool { throw 42; };
}

// The initial argument is the result the caller gets when the final attempt throws. The vector
// starts with two elements, which is where the "/2" in inputsSeen comes from.
bool RunScripted(ErrorCode& err, int& attemptsWritten, bool initial = false) {
    return http::SendNormalRequestWithRetry(&ScriptedOperation, initial, err, L"input",
                                            std::vector<int>{1, 2}, attemptsWritten);
}

std::size_t CountWarnings() {
    std::size_t count = 0;
    for (const auto& line : logging::CapturedLines()) {
        // Calling rfind with position 0 tests for a prefix without searching the rest of the line.
        // The comparison yields a bool, which adds 1 or 0.
        count += line.level == LogLevel::Warn && line.message.rfind(kRetryWarning, 0) == 0;
    }
    return count;
}

// Holds when the manager has a last error and both its text and its type match. SetUp clears that
// error, so one from an earlier test cannot satisfy this.
bool LastErrorIsExhaustion() {
    std::wstring text;
    int type = 0;
    return ZelErrorInfoManager::getInstance().GetLastError(text, type) && text == kLastErrorText &&
           type == 6;
}

// Gives null both when err holds no category and when it holds another type, so tests assert the
// pointer before they read through it.
std::shared_ptr<HttpError> HeldHttpError(const ErrorCode& err) {
    return std::dynamic_pointer_cast<HttpError>(err.GetCategory());
}

// The script, the network settings, the last error and the captured log outlive a single test, so
// the fixture sets them up anew before every test.
class RetryWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_script = OperationScript();
        // Has to come before the setters below, because a reset after them would undo the limit
        // and the interval.
        ZelNetworkControl::ResetToDefaults();
        // The limit counts retries and not attempts: 3 allows up to four calls.
        ZelNetworkControl::SetRetryLimitation(3);
        // With 0 the wrapper does not call the sleeper, so the retries run without delay.
        ZelNetworkControl::SetRetryInterval(0);
        ZelErrorInfoManager::getInstance().ClearLastError();
        logging::ClearCapture();
    }
    void TearDown() override { ZelNetworkControl::ResetToDefaults(); }
};

// ----- Attempts, results and out-parameters -------------------------------------------------

TEST_F(RetryWrapperTest, RetriesTransportFailuresUntilSuccess) {
    g_script.attempts = {FailTransport(), FailTransport(), Succeed()};
    ErrorCode err;
    int attemptsWritten = 0;

    EXPECT_TRUE(RunScripted(err, attemptsWritten));

    EXPECT_EQ(g_script.calls, 3);
    EXPECT_EQ(attemptsWritten, 3) << "the last attempt's out-parameter reaches the caller";
    // The two failures assigned an HttpError and Succeed does not touch err, so an empty category
    // shows that the wrapper cleared it between attempts.
    EXPECT_FALSE(err.GetCategory());
    EXPECT_EQ(logging::CountLines(LogLevel::Warn, kRetryWarning + L"1]"), 1u);
    EXPECT_EQ(logging::CountLines(LogLevel::Warn, kRetryWarning + L"2]"), 1u);
    // Together with the two numbered checks this rules out a third warning, such as one for the
    // successful attempt.
    EXPECT_EQ(CountWarnings(), 2u);
    EXPECT_EQ(logging::CountLines(LogLevel::Error, kExhausted), 0u);
    EXPECT_FALSE(LastErrorIsExhaustion());
}

TEST_F(RetryWrapperTest, EveryAttemptSeesTheSameInputs) {
    g_script.attempts = {FailTransport(), FailTransport(), Succeed()};
    ErrorCode err;
    int attemptsWritten = 0;

    RunScripted(err, attemptsWritten);

    // The by-value vector grew inside each attempt, yet each attempt got the original two.
    EXPECT_EQ(g_script.inputsSeen, (std::vector<std::wstring>{L"input/2", L"input/2", L"input/2"}));
}

TEST_F(RetryWrapperTest, SuccessOnTheLastAllowedAttempt) {
    // Three failures use up the limit of 3, and the fourth call, 1 + 3, may still succeed. The
    // warnings count retries, hence three of them and no exhaustion.
    g_script.attempts = {FailTransport(), FailTransport(), FailTransport(), Succeed()};
    ErrorCode err;
    int attemptsWritten = 0;

    EXPECT_TRUE(RunScripted(err, attemptsWritten));

    EXPECT_EQ(g_script.calls, 4);
    EXPECT_FALSE(err.GetCategory());
    EXPECT_EQ(CountWarnings(), 3u);
    EXPECT_FALSE(LastErrorIsExhaustion());
}

TEST_F(RetryWrapperTest, ExhaustionReportsTheLastErrorAndKeepsTheLastResult) {
    g_script.attempts = {FailTransport()};
    ErrorCode err;
    int attemptsWritten = 0;

    // The initial result is true, yet false comes back: an attempt that returns normally replaces
    // the initial result, even when the attempts run out.
    EXPECT_FALSE(RunScripted(err, attemptsWritten, true));

    EXPECT_EQ(g_script.calls, 4) << "limit 3 gives four attempts";
    EXPECT_EQ(attemptsWritten, 4);
    EXPECT_EQ(CountWarnings(), 3u);
    EXPECT_EQ(logging::CountLines(LogLevel::Error, kExhausted), 1u);
    EXPECT_TRUE(LastErrorIsExhaustion());
    ASSERT_TRUE(HeldHttpError(err));
    EXPECT_EQ(HeldHttpError(err)->GetName(), ZelWebService::kConnectionErrorName);
}

TEST_F(RetryWrapperTest, LimitZeroMakesOneAttempt) {
    // A limit of 0 still runs the operation once. Its failure counts as exhaustion, with the error
    // line and the last error but without a retry warning.
    ZelNetworkControl::SetRetryLimitation(0);
    g_script.attempts = {FailTransport()};
    ErrorCode err;
    int attemptsWritten = 0;

    RunScripted(err, attemptsWritten);

    EXPECT_EQ(g_script.calls, 1);
    EXPECT_EQ(CountWarnings(), 0u);
    EXPECT_EQ(logging::CountLines(LogLevel::Error, kExhausted), 1u);
    EXPECT_TRUE(LastErrorIsExhaustion());
}

TEST_F(RetryWrapperTest, LimitZeroSuccessReportsNothing) {
    ZelNetworkControl::SetRetryLimitation(0);
    g_script.attempts = {Succeed()};
    ErrorCode err;
    int attemptsWritten = 0;

    EXPECT_TRUE(RunScripted(err, attemptsWritten));

    EXPECT_EQ(g_script.calls, 1);
    EXPECT_EQ(logging::CountLines(LogLevel::Error, kExhausted), 0u);
    EXPECT_FALSE(LastErrorIsExhaustion());
}

TEST_F(RetryWrapperTest, ErrorOtherThanHttpErrorIsNotRetried) {
    // The second entry would succeed, so a mistaken retry would turn the result to true and the
    // count to 2.
    g_script.attempts = {FailArgumentCheck(), Succeed()};
    ErrorCode err;
    int attemptsWritten = 0;

    EXPECT_FALSE(RunScripted(err, attemptsWritten));

    EXPECT_EQ(g_script.calls, 1);
    EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
    EXPECT_EQ(err.GetErrorMessage(), L"invalid projectId");
    EXPECT_EQ(CountWarnings(), 0u);
    EXPECT_FALSE(LastErrorIsExhaustion());
}

TEST_F(RetryWrapperTest, PolicyRefusalStopsWithoutReport) {
    std::vector<int> codesJudged;
    // The policy sees the HttpError of the failed attempt and decides whether another call
    // follows. The limit of 3 leaves room for retries here, so the stop after one call is the
    // policy's doing.
    ZelNetworkControl::SetRetryDecision([&codesJudged](const HttpError& error, ErrorCode&) {
        codesJudged.push_back(error.GetCode());
        return false;
    });
    g_script.attempts = {FailTransport(), Succeed()};
    ErrorCode err;
    int attemptsWritten = 0;

    EXPECT_FALSE(RunScripted(err, attemptsWritten));

    EXPECT_EQ(g_script.calls, 1);
    EXPECT_EQ(codesJudged, std::vector<int>{104}) << "the policy judges the attempt's HttpError";
    EXPECT_EQ(CountWarnings(), 0u);
    EXPECT_EQ(logging::CountLines(LogLevel::Error, kExhausted), 0u);
    EXPECT_FALSE(LastErrorIsExhaustion());
}

TEST_F(RetryWrapperTest, ErrorCodeIsClearedBeforeTheFirstAttempt) {
    g_script.attempts = {Succeed()};
    ErrorCode err;
    // An error left by an earlier call. As Succeed does not write err, the wrapper itself must
    // bring the value back to 0 and drop the category.
    err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"old"));
    int attemptsWritten = 0;

    EXPECT_TRUE(RunScripted(err, attemptsWritten));
    EXPECT_FALSE(err.GetCategory());
    EXPECT_EQ(err.GetValue(), 0);
}

// The waits the wrapper asks the network library's sleeper for.
struct WaitCase {
    const char* label;
    unsigned int intervalSeconds;
    // Expected delays in order, one for each retry. The list is empty for interval 0, where the
    // sleeper must not be called at all.
    std::vector<std::chrono::milliseconds> waits;
};

class RetryWaitTest : public RetryWrapperTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RetryWaitTest, IntervalComesFromTheNetworkLibrary) {
    const auto& c = GetParam();
    // Two retries are just enough for the script: two failures and then the success on the third
    // call.
    ZelNetworkControl::SetRetryLimitation(2);
    ZelNetworkControl::SetRetryInterval(c.intervalSeconds);
    std::vector<std::chrono::milliseconds> waits;
    // The sleeper records the delay and returns at once, so the cases with seconds do not hold up
    // the run.
    ZelNetworkControl::SetSleeper(
        [&waits](std::chrono::milliseconds delay) { waits.push_back(delay); });
    g_script.attempts = {FailTransport(), FailTransport(), Succeed()};
    ErrorCode err;
    int attemptsWritten = 0;

    EXPECT_TRUE(RunScripted(err, attemptsWritten));
    // Three attempts give two waits: none before the first attempt and none after the last.
    EXPECT_EQ(waits, c.waits);
    EXPECT_EQ(g_script.calls, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, RetryWaitTest,
    ::testing::Values(WaitCase{"OneSecond", 1, {std::chrono::seconds(1), std::chrono::seconds(1)}},
                      WaitCase{
                          "ThreeSeconds", 3, {std::chrono::seconds(3), std::chrono::seconds(3)}},
                      WaitCase{"NoWait", 0, {}}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.label); });

TEST_F(RetryWrapperTest, TextOperationsReturnTheirText) {
    g_script.attempts = {Succeed()};
    ErrorCode err;
    // The result type follows the operation: "p1" comes back as "p1-fetched", and the initial text
    // is dropped because the attempt returned normally.
    EXPECT_EQ(http::SendNormalRequestWithRetry(&TextOperation, std::wstring(L"initial"), err,
                                               std::wstring(L"p1")),
              L"p1-fetched");
}

// ----- Exceptions ------------------------------------------------------------------------------

struct CaughtCase {
    const char* label;
    Attempt attempt;
    std::wstring name;
    std::wstring message;
    int code;  // -1: the exception's own error code
    // The exact line number the log record must carry, so a change of the number reported for a
    // handler has to be repeated in the cases below.
    int line;
    std::wstring logged;
};

class RetryWrapperExceptionTest : public RetryWrapperTest,
                                  public ::testing::WithParamInterface<CaughtCase> {};

TEST_P(RetryWrapperExceptionTest, CaughtWithTheSpecifiedHttpError) {
    const auto& c = GetParam();
    // Without retries the caught error is the final one, whatever the retry policy would say about
    // its code.
    ZelNetworkControl::SetRetryLimitation(0);
    g_script.attempts = {c.attempt};
    ErrorCode err;
    int attemptsWritten = 0;

    EXPECT_FALSE(RunScripted(err, attemptsWritten, false));

    EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
    const auto error = HeldHttpError(err);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetName(), c.name);
    EXPECT_EQ(error->GetErrorMessage(), c.message);
    if (c.code >= 0) {
        EXPECT_EQ(error->GetCode(), c.code);
    }
    EXPECT_EQ(error->GetSubCode(), 0);

    const auto lines = logging::CapturedLines();
    // The exhaustion line is in the log too, so the test picks out the record that carries the
    // wrapper's function name instead of expecting a single line.
    const auto located = std::find_if(lines.begin(), lines.end(), [](const logging::LogRecord& r) {
        return r.located && r.function == "zel::http::SendNormalRequestWithRetry";
    });
    ASSERT_NE(located, lines.end());
    EXPECT_EQ(located->file, "NetworkCommon");
    EXPECT_EQ(located->line, c.line);
    // A located record keeps the tag apart from the message, while the retry warnings above have
    // it at the start of their text.
    EXPECT_EQ(located->tag, L"[ZELSDK]");
    EXPECT_EQ(located->message, c.logged);
    // With limit 0 the caught HttpError ends as an exhausted attempt.
    EXPECT_TRUE(LastErrorIsExhaustion());
}

const std::wstring kCaughtPrefix =
    L"ZelNetworkRetry::SendNormalRequestWithRetry - A generic exception caught: message[";

// An http_exception keeps its own error code, other standard exceptions get 5555 and the rest
// 5556. The trailing carriage return of "bad body\r" is gone from both the stored message and the
// log, and UTF-8 text arrives intact as wide text.
INSTANTIATE_TEST_SUITE_P(
    ExceptionKinds, RetryWrapperExceptionTest,
    ::testing::Values(
        CaughtCase{"HttpException",
                   Throw(web::http::http_exception(std::make_error_code(std::errc::timed_out),
                                                   "Failed to read HTTP status line")),
                   L"generic exception", L"Failed to read HTTP status line",
                   static_cast<int>(std::errc::timed_out), 122,
                   kCaughtPrefix + L"Failed to read HTTP status line]"},
        CaughtCase{"RuntimeErrorWithCarriageReturn", Throw(std::runtime_error("bad body\r")),
                   L"generic exception", L"bad body", 5555, 129, kCaughtPrefix + L"bad body]"},
        CaughtCase{"ChineseText", Throw(std::runtime_error("答复无效")), L"generic exception",
                   L"答复无效", 5555, 129, kCaughtPrefix + L"答复无效]"},
        CaughtCase{"Other", ThrowInt(), L"unknown exception", L"", 5556, 136,
                   L"ZelNetworkRetry::SendNormalRequestWithRetry - unknown exception occurred"}),
    [](const ::testing::TestParamInfo<CaughtCase>& info) { return info.param.label; });

TEST_F(RetryWrapperTest, ThrowingAttemptYieldsTheInitialResultNotAnEarlierTrue) {
    // The first attempt returns true but fails in a way the policy retries; the second throws.
    g_script.attempts = {TrueButTransportFailure(), Throw(std::runtime_error("late failure"))};
    ErrorCode err;
    int attemptsWritten = 0;

    EXPECT_FALSE(RunScripted(err, attemptsWritten, false));

    // The limit of 3 would allow more calls, so stopping at two shows that the error with code
    // 5555 was not retried.
    EXPECT_EQ(g_script.calls, 2);
    EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
    ASSERT_TRUE(HeldHttpError(err));
    EXPECT_EQ(HeldHttpError(err)->GetCode(), 5555);
}

TEST_F(RetryWrapperTest, CaughtTransportExceptionIsRetriedWhenThePolicyAgrees) {
    // The caught exception becomes an HttpError first and is then judged like one the operation
    // assigned. A connection reset qualifies, so the second entry gets its turn.
    g_script.attempts = {Throw(web::http::http_exception(
                             std::make_error_code(std::errc::connection_reset), "reset")),
                         Succeed()};
    ErrorCode err;
    int attemptsWritten = 0;

    EXPECT_TRUE(RunScripted(err, attemptsWritten));
    EXPECT_EQ(g_script.calls, 2);
    EXPECT_EQ(CountWarnings(), 1u);
}

// ----- API frame -------------------------------------------------------------------------------

class ApiFrameTest : public ::testing::Test {
protected:
    void SetUp() override { logging::ClearCapture(); }

    // Keeps the records that carry the site name the tests pass to the guard, so lines logged by
    // other code do not disturb the counts.
    std::vector<logging::LogRecord> FrameLines() const {
        std::vector<logging::LogRecord> lines;
        for (const auto& line : logging::CapturedLines()) {
            if (line.located && line.function == "zel::Test::Operation") {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

TEST_F(ApiFrameTest, HeldErrorIsLoggedAndCarriedOn) {
    ErrorCode err;
    err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"earlier failure"));
    bool bodyRan = false;

    const int result =
        ApiImplementationGuard(ZEL_API_SITE("zel::Test::Operation"), err, -1, [&bodyRan] {
            bodyRan = true;
            return 7;
        });

    EXPECT_EQ(result, 7);
    EXPECT_TRUE(bodyRan);
    EXPECT_EQ(err.GetValue(), ErrorValue::FAILED) << "the frame neither clears nor replaces it";
    const auto lines = FrameLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].message, L"传入的ErrorCode，已有错误存在:earlier failure");
    EXPECT_EQ(lines[0].file, "NetworkCommonTest");
    EXPECT_EQ(lines[0].tag, L"[ZELSDK]");
    // The guard call's own line moves with edits to this test, so the check asks just for a
    // positive number.
    EXPECT_GT(lines[0].line, 0);
}

TEST_F(ApiFrameTest, NoErrorValuesAreNotLogged) {
    // Two different values stand for no error. If the frame knew one of them alone, a caller
    // passing the other would get a false log line.
    for (const int64_t value : {ErrorCode::kNoError, ErrorCode::kNoErrorSignExtended}) {
        ErrorCode err;
        err.Assign(value, nullptr);
        ApiImplementationGuard(ZEL_API_SITE("zel::Test::Operation"), err, false,
                               [] { return true; });
    }
    EXPECT_TRUE(FrameLines().empty());
}

TEST_F(ApiFrameTest, StandardExceptionBecomesHttpError5555) {
    ErrorCode err;
    // The fallback text is returned because the body throws. The line ending "\r\n" is cut from
    // the stored message and from the log alike.
    const auto result = ApiImplementationGuard(
        ZEL_API_SITE("zel::Test::Operation"), err, std::wstring(L"failure"),
        []() -> std::wstring { throw std::runtime_error("json field missing\r\n"); });

    EXPECT_EQ(result, L"failure");
    EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
    const auto error = HeldHttpError(err);
    ASSERT_TRUE(error);
    // The frame names its error HttpError, whereas the retry wrapper uses "generic exception" for
    // the same kind of failure.
    EXPECT_EQ(error->GetName(), L"HttpError");
    EXPECT_EQ(error->GetErrorMessage(), L"json field missing");
    EXPECT_EQ(error->GetCode(), 5555);
    EXPECT_EQ(error->GetSubCode(), 0);
    const auto lines = FrameLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message,
              L"[END_API_IMPLEMENTATION][A generic exception caught] message[json field missing]");
}

TEST_F(ApiFrameTest, OtherExceptionBecomesHttpError5556) {
    ErrorCode err;
    // The fallback is a null pointer, so a false result means the guard returned it after catching
    // the int.
    const auto result =
        ApiImplementationGuard(ZEL_API_SITE("zel::Test::Operation"), err, std::shared_ptr<int>(),
                               []() -> std::shared_ptr<int> { throw 3; });

    EXPECT_FALSE(result);
    EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
    const auto error = HeldHttpError(err);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetName(), L"HttpError");
    EXPECT_EQ(error->GetErrorMessage(), L"unknown exception");
    EXPECT_EQ(error->GetCode(), 5556);
    const auto lines = FrameLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, L"[END_API_IMPLEMENTATION]unknown exception occurred");
}

TEST_F(ApiFrameTest, FrameAroundTheRetryWrapperKeepsWhatTheWrapperLeft) {
    // This fixture resets neither the script nor the network settings, so the test does both
    // itself.
    ZelNetworkControl::SetRetryLimitation(0);
    g_script = OperationScript();
    g_script.attempts = {FailArgumentCheck()};
    ErrorCode err;
    int attemptsWritten = 0;

    const bool result = ApiImplementationGuard(ZEL_API_SITE("zel::Test::Operation"), err, false,
                                               [&] { return RunScripted(err, attemptsWritten); });

    EXPECT_FALSE(result);
    EXPECT_EQ(err.GetErrorMessage(), L"invalid projectId");
    // The frame found no error on entry and the body threw nothing, so it has nothing to log
    // although the body left an error in err.
    EXPECT_TRUE(FrameLines().empty());
    // The fixture has no TearDown, so without this the limit of 0 would stay in force for later
    // tests. The checks above are non-fatal, so this line is reached even when one fails.
    ZelNetworkControl::ResetToDefaults();
}

}  // namespace
}  // namespace zel
