// ErrorValue::IsHttpError: one test for both forms of an HTTP failure, and for nothing else.

#include <gtest/gtest.h>

#include <cstdint>

#include "ErrorValue.h"
#include "ZelNetwork/ZelWebService.h"

namespace zel {
namespace {

// The label is printed on a mismatch, since the loop below would otherwise not tell which row
// failed.
struct HttpErrorCase {
    const char* what;
    int64_t value;
    bool http;
};

TEST(ErrorValueTest, IsHttpErrorHoldsForTheTransportAndTheStatusFormOnly) {
    // The last row sets bit 32 alone, which matches neither the plain value nor its sign-extended
    // form, so a test that merely masks the low 32 bits would fail here.
    const HttpErrorCase cases[] = {
        {"transport failure", ZelWebService::kTransportFailure, true},
        {"status failure (sign-extended)", ZelWebService::kStatusFailure, true},
        {"HTTP_ERROR itself", ErrorValue::HTTP_ERROR, true},
        {"no error", 0, false},
        {"NONE", ErrorValue::NONE, false},
        {"FAILED", ErrorValue::FAILED, false},
        {"INVALID_PARAMETER", ErrorValue::INVALID_PARAMETER, false},
        {"other high bits", ErrorValue::HTTP_ERROR | (int64_t{1} << 32), false},
    };
    for (const HttpErrorCase& c : cases) {
        EXPECT_EQ(ErrorValue::IsHttpError(c.value), c.http) << c.what;
    }
    // The opposite signs show that the two forms are distinct 64-bit values.
    EXPECT_LT(ZelWebService::kStatusFailure, 0);
    EXPECT_GT(ZelWebService::kTransportFailure, 0);
}

}  // namespace
}  // namespace zel
