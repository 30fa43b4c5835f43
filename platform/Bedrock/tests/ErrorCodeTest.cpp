/*
 * Checks that ErrorCode keeps a value and its category together through assigning, clearing,
 * copying and use from several threads, and that the last-error record can be set, read and
 * cleared. The tests of ErrorCode assign to local objects and read them back through the getters.
 * The last-error test works on the one process-wide manager instead, so it clears the record
 * before it starts and again at the end.
 */
#include "Bedrock/ErrorCode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Bedrock/Utils.h"
#include "Bedrock/ZelErrorInfoManager.h"

namespace zel {
namespace {

TEST(ErrorCodeTest, DefaultHoldsNoError) {
    ErrorCode err;
    EXPECT_EQ(0, err.GetValue());
    EXPECT_EQ(nullptr, err.GetCategory());
    EXPECT_EQ(L"", err.GetErrorMessage());
    EXPECT_FALSE(err.HasError());
}

TEST(ErrorCodeTest, AssignKeepsValueAsGivenAndClearResets) {
    ErrorCode err;
    err.Assign(0xE8000001, std::make_shared<GenericError>(L"seeds is empty"));
    EXPECT_EQ(0xE8000001, err.GetValue());
    // 0xE8000001 has the top bit of 32 set, so a signed 32-bit value would be negative here. It
    // must be held wider and read back as 3892314113.
    EXPECT_GT(err.GetValue(), 0);
    EXPECT_EQ(L"seeds is empty", err.GetErrorMessage());
    EXPECT_TRUE(err.HasError());
    err.Clear();
    EXPECT_EQ(0, err.GetValue());
    EXPECT_EQ(nullptr, err.GetCategory());
    EXPECT_EQ(L"", err.GetErrorMessage());
}

TEST(ErrorCodeTest, HasErrorKnowsBothNoErrorValues) {
    // Two values mean no error: 0, and 0xE8000000 sign-extended to 64 bits. The same low 32 bits
    // as a positive number do count as an error, so a comparison cut down to 32 bits would fail
    // the third row.
    const std::vector<std::pair<int64_t, bool>> cases = {
        {0, false},
        {static_cast<int64_t>(0xFFFFFFFFE8000000ull), false},
        {0xE8000000, true},
        {0xE8000002, true},
        {static_cast<int64_t>(0xFFFFFFFFE8000002ull), true},
        {-1, true},
    };
    for (const auto& [value, hasError] : cases) {
        ErrorCode err;
        // The category is null in every row, so the answer comes from the value alone.
        err.Assign(value, nullptr);
        EXPECT_EQ(hasError, err.HasError()) << value;
    }
}

TEST(ErrorCodeTest, CategoriesAreToldApartByCast) {
    const std::shared_ptr<ErrorCategory> http =
        std::make_shared<HttpError>(L"generic exception", L"timed out", 5555, 7);
    const std::shared_ptr<ErrorCategory> generic =
        std::make_shared<GenericError>(L"ParameterError", L"projectId is empty");
    const std::shared_ptr<ErrorCategory> unnamed = std::make_shared<GenericError>(L"bad input");

    // Callers hold a category by its base pointer; the cast tells them its kind and opens the way
    // to the code and subcode, which they read through HttpError.
    const auto asHttp = std::dynamic_pointer_cast<HttpError>(http);
    ASSERT_NE(nullptr, asHttp);
    EXPECT_EQ(L"generic exception", asHttp->GetName());
    EXPECT_EQ(L"timed out", asHttp->GetErrorMessage());
    EXPECT_EQ(5555, asHttp->GetCode());
    EXPECT_EQ(7, asHttp->GetSubCode());
    EXPECT_EQ(nullptr, std::dynamic_pointer_cast<GenericError>(http));

    EXPECT_EQ(nullptr, std::dynamic_pointer_cast<HttpError>(generic));
    EXPECT_EQ(L"ParameterError", generic->GetName());
    EXPECT_EQ(L"projectId is empty", generic->GetErrorMessage());
    // Given one text only, GenericError takes it as the message and uses its own type name as the
    // name.
    EXPECT_EQ(L"GenericError", unnamed->GetName());
    EXPECT_EQ(L"bad input", unnamed->GetErrorMessage());
}

TEST(ErrorCodeTest, CopiesShareTheCategoryButNotLaterChanges) {
    ErrorCode original;
    original.Assign(0xE8000002, std::make_shared<HttpError>(L"HttpError", L"boom", 5556, 0));
    ErrorCode copy(original);
    ErrorCode assigned;
    assigned = original;
    // Clearing the source after both kinds of copy shows that each holds its own value and its own
    // reference to the category.
    original.Clear();
    for (const ErrorCode* err : {&copy, &assigned}) {
        EXPECT_EQ(0xE8000002, err->GetValue());
        EXPECT_EQ(L"boom", err->GetErrorMessage());
    }
    EXPECT_EQ(0, original.GetValue());
}

// Parallel steps of one batch write the caller's one ErrorCode: readers must always see a
// value together with the category written with it, never a mix of two writes.
TEST(ErrorCodeTest, SharedBetweenThreadsStaysConsistent) {
    constexpr int kWriters = 4;
    constexpr int kRounds = 2000;
    ErrorCode shared;
    std::atomic<bool> torn{false};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < kWriters; ++writer) {
        threads.emplace_back([&shared, writer] {
            for (int round = 0; round < kRounds; ++round) {
                // Values run from 1 to 8000 without repeats: writer 2 in round 5 gives 2 * 2000 +
                // 5 + 1 = 4006. So 0 can come only from the start state or from Clear, and each
                // message names the value it was written with.
                const int value = writer * kRounds + round + 1;
                shared.Assign(value, std::make_shared<GenericError>(utils::toWstring(value)));
                if (round % 7 == 0) {
                    shared.Clear();
                }
            }
        });
    }
    threads.emplace_back([&shared, &torn] {
        for (int round = 0; round < kRounds * kWriters; ++round) {
            // The copy has to take value and category in one step. The checks then run on the
            // snapshot, which no writer can reach.
            const ErrorCode snapshot(shared);
            const std::shared_ptr<ErrorCategory> category = snapshot.GetCategory();
            const std::wstring expected =
                category ? utils::toWstring(static_cast<long long>(snapshot.GetValue())) : L"";
            // A state is torn if the message does not spell the value, or if a value other than 0
            // stands without a category.
            if (snapshot.GetErrorMessage() != expected ||
                (category == nullptr && snapshot.GetValue() != 0)) {
                torn = true;
            }
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_FALSE(torn.load());
}

TEST(ErrorCodeTest, LastErrorIsRecordedReadAndCleared) {
    ZelErrorInfoManager& manager = ZelErrorInfoManager::getInstance();
    manager.ClearLastError();
    std::wstring text = L"untouched";
    int type = -1;
    EXPECT_FALSE(manager.GetLastError(text, type));
    EXPECT_EQ(L"untouched", text);

    // The type goes in as a bare 6 and must come back equal to ErrorType_Connection, which pins
    // the number of that constant.
    manager.SetLastError(L"Connection is not available with response code: 500", 6);
    ASSERT_TRUE(manager.GetLastError(text, type));
    EXPECT_EQ(L"Connection is not available with response code: 500", text);
    EXPECT_EQ(ErrorType_Connection, type);
    EXPECT_EQ(&manager, &ZelErrorInfoManager::getInstance());

    manager.ClearLastError();
    EXPECT_FALSE(manager.GetLastError(text, type));
}

}  // namespace
}  // namespace zel
