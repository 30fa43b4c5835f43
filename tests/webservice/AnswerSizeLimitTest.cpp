// The bound of a JSON answer's body: an answer past it fails with a clear error whether it
// declares its length or not, one within it is read as before, and byte transfers are not bound
// by it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OperationTestSupport.h"
#include "TransferHandlerDouble.h"
#include "ZelNetwork/ResponseBody.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace {

using test::ContextFor;
using test::ScriptedAnswer;

// Small enough that a test can send a body well past it, yet wide enough for a list of several
// hundred ids.
constexpr uint64_t kBound = 4096;
const std::string kIdsRoute = "/project/design/config/data/by/design";

// Twelve bytes, leading comma included, so it can be appended as it stands after the first entry.
// The entry count in AnAnswerWithinTheBoundIsReadWhole divides by this length.
const std::string kIdEntry = R"(,{"cfgId":1})";

// {"data":[{"cfgId":1},...]} of as many entries as `size` bytes hold.
std::string IdListOf(std::size_t size) {
    std::string body = R"({"data":[{"cfgId":1})";
    // The 2 reserves room for the closing "]}". With size 64 the 20 byte start grows to 56 bytes,
    // since one more entry would make 70, and the result is 58 bytes with four entries. A size
    // below 22 still yields one entry, and so a body longer than asked for.
    while (body.size() + kIdEntry.size() + 2 <= size) {
        body += kIdEntry;
    }
    return body + "]}";
}

class AnswerSizeLimitTest : public test::SingleAttemptFixture {
protected:
    void SetUp() override {
        SingleAttemptFixture::SetUp();
        // Set after the base set-up, so that the small bound is the one in force when a test body
        // starts.
        ASSERT_TRUE(ZelNetworkControl::SetAnswerSizeLimit(kBound));
    }

    // Runs the id list read; the text of what it threw, empty when it threw nothing.
    std::string ReadIds(std::vector<std::wstring>& ids) {
        // A call that returns must return true, or the expectation fails. Another exception type
        // is not caught here and fails the test instead of passing for a size error.
        ErrorCode err;
        try {
            EXPECT_TRUE(ZelWebService::GetBuildingItemIdsByDatasetId(err, ids, L"p1", L"d1"));
        } catch (const ZelWebService::AnswerTooLarge& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(AnswerSizeLimitTest, AnAnswerPastTheBoundFailsWithoutBeingRead) {
    const struct {
        const char* name;
        bool chunked;  // no Content-Length: the bound is found while the body arrives
    } cases[] = {{"declared length", false}, {"chunked", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 64 times the bound, 262144 bytes, so the body cannot slip under the limit by a few
        // bytes.
        auto answer = ScriptedAnswer::Json(200, IdListOf(64 * kBound));
        if (c.chunked) {
            answer.Chunked();
        }
        Service().Script("GET", kIdsRoute, answer);
        // A value already in the list shows that the failed read neither clears it nor adds the
        // ids that did arrive.
        std::vector<std::wstring> ids{L"kept"};
        EXPECT_EQ(ReadIds(ids),
                  "the answer is larger than 4096 bytes, the most a JSON answer may hold");
        EXPECT_EQ(ids, std::vector<std::wstring>{L"kept"});
    }
}

// Under the retry wrapper the failure is a clear error, and asking again would not help.
TEST_F(AnswerSizeLimitTest, TheRetryWrapperReportsItOnceAndDoesNotRetry) {
    // Leaves room for further attempts, so that the single request counted below shows a decision
    // not to retry and not a lack of attempts.
    ZelNetworkControl::SetRetryLimitation(2);
    Service().Script("GET", kIdsRoute, ScriptedAnswer::Json(200, IdListOf(64 * kBound)).Chunked());
    std::vector<std::wstring> ids;
    ErrorCode err;
    // The wrapper turns the exception that ReadIds catches into a false return, with the same text
    // held in the error value.
    EXPECT_FALSE(http::SendNormalRequestWithRetry(&ZelWebService::GetBuildingItemIdsByDatasetId,
                                                  false, err, ids, std::wstring(L"p1"),
                                                  std::wstring(L"d1")));
    EXPECT_EQ(Service().RequestCount(), 1u);
    EXPECT_EQ(err.GetErrorMessage(),
              L"the answer is larger than 4096 bytes, the most a JSON answer may hold");
}

TEST_F(AnswerSizeLimitTest, AnAnswerWithinTheBoundIsReadWhole) {
    // Asking for 4096 gives 4090 bytes, the largest whole list that fits, so the read is tried
    // close to the bound as well as far below it.
    for (const std::size_t size : {std::size_t{64}, std::size_t{kBound}}) {
        const std::string body = IdListOf(size);
        ASSERT_LE(body.size(), kBound);
        Service().Script("GET", kIdsRoute, ScriptedAnswer::Json(200, body).Chunked());
        std::vector<std::wstring> ids;
        EXPECT_EQ(ReadIds(ids), "");
        // A body of n entries is 12n + 10 bytes, so taking off the closing two and dividing by 12
        // rounds down to n: 58 bytes give 56 / 12 = 4.
        EXPECT_EQ(ids.size(), (body.size() - 2) / kIdEntry.size());
    }
}

TEST_F(AnswerSizeLimitTest, ErrorAnswersKeepTheirOwnCap) {
    // As long as the bodies refused above, but with status 500: the call returns false with the
    // HTTP error instead of throwing AnswerTooLarge.
    Service().Script("GET", kIdsRoute, ScriptedAnswer::Json(500, IdListOf(64 * kBound)));
    std::vector<std::wstring> ids;
    ErrorCode err;
    EXPECT_FALSE(ZelWebService::GetBuildingItemIdsByDatasetId(err, ids, L"p1", L"d1"));
    EXPECT_EQ(test::HeldCategory<HttpError>(err)->GetCode(), 500);
}

// The start of the operation succeeds, because the size is found out later. The failure therefore
// reaches the handler as a call, not the caller as a return value.
TEST_F(AnswerSizeLimitTest, AnAuthorityAnswerPastTheBoundFailsItsStep) {
    Service().Script(
        "POST", "/project/file/doc/f1/download/url",
        ScriptedAnswer::Json(200, R"({"data":{"pad":")" + std::string(2 * kBound, 'x') + R"("}})"));
    auto handler = std::make_shared<test::RecordingFileHandler>();
    ErrorCode err;
    ASSERT_TRUE(ZelWebService::AcquireDownloadAuthorityAsync(err, L"f1", 1, ContextFor(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));
    const auto call = handler->Calls().at(0);
    EXPECT_NE(call.status, 200);
    EXPECT_FALSE(call.propagate);
    EXPECT_NE(call.errMessage.find(L"larger than 4096 bytes"), std::wstring::npos)
        << utils::toString(call.errMessage);
}

TEST_F(AnswerSizeLimitTest, ByteTransfersAreNotBoundByIt) {
    // 32768 bytes, eight times the JSON bound, must arrive whole.
    const std::string bytes(8 * kBound, 'b');
    Service().Script("GET", "/storage/big.bin", ScriptedAnswer::Bytes(200, bytes));
    auto handler = std::make_shared<test::RecordingFileHandler>();
    ErrorCode err;
    ASSERT_TRUE(ZelWebService::GetFileAsync(
        err, utils::toWstring(Service().StorageUrl("big.bin", "sig=s")), ContextFor(handler)));
    ASSERT_TRUE(handler->WaitForCalls(1));
    EXPECT_EQ(handler->Calls().at(0).status, 200);
    EXPECT_EQ(handler->Calls().at(0).bytes.size(), bytes.size());
}

// Zero is refused, so it cannot serve as a way to say "no limit". The accepted call also puts the
// setting back to its default.
TEST(AnswerSizeLimitSetting, MustBePositive) {
    EXPECT_FALSE(ZelNetworkControl::SetAnswerSizeLimit(0));
    EXPECT_TRUE(ZelNetworkControl::SetAnswerSizeLimit(ZelNetworkControl::kDefaultAnswerSizeLimit));
}

}  // namespace
}  // namespace zel
