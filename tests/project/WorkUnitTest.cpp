// Publishing a work unit, through the public header.

#include <gtest/gtest.h>

#include <string>

#include "ErrorValue.h"
#include "IWorkUnit.h"
#include "ProjectTestSupport.h"

namespace zel {
namespace {

using test::ScriptedAnswer;

constexpr char kModelingPath[] = "/project/dataset/modelingid";

class WorkUnitTest : public test::SingleAttemptFixture {};

// Publishing takes two requests: the modelling id is posted to find its dataset d1, then d1 and
// version 4 form the path of the publish request.
TEST_F(WorkUnitTest, PublishesTheVersionOfTheModelingIdsDataset) {
    Service().Script("POST", kModelingPath, test::ModelingAnswer("p1", "d1"));
    Service().Script("POST", "/project/datasets/d1/4/markPublish",
                     ScriptedAnswer::Json(200, R"({"data":true})"));
    ErrorCode err;
    // A named string instead of a literal, so the test can check at the end that the call left the
    // caller's id unchanged.
    std::string modelingId = "m1";

    EXPECT_TRUE(IWorkUnit::MarkPublish(modelingId, 4, L"第四版", err));

    const auto requests = Service().Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The lookup takes a JSON array of ids, here with the single id m1.
    EXPECT_EQ(test::BodyJson(requests[0]), test::JsonOf(R"(["m1"])"));
    EXPECT_EQ(requests[1].target, "/project/datasets/d1/4/markPublish");
    EXPECT_EQ(test::BodyJson(requests[1]), test::JsonOf(R"({"description":"第四版"})"));
    EXPECT_EQ(modelingId, "m1");
}

TEST_F(WorkUnitTest, RefusedPublishIsFalse) {
    Service().Script("POST", kModelingPath, test::ModelingAnswer("p1", "d1"));
    Service().Script("POST", "/project/datasets/d1/4/markPublish",
                     ScriptedAnswer::Json(200, R"({"data":false})"));
    ErrorCode err;

    EXPECT_FALSE(IWorkUnit::MarkPublish("m1", 4, L"", err));
    // The service answered 200 with data false. That is a refusal, reported by the return value
    // alone, without an error line.
    EXPECT_TRUE(test::ErrorLines().empty());
}

TEST_F(WorkUnitTest, UnknownModelingIdSendsNoPublishAndKeepsTheLookupsError) {
    const struct {
        const char* label;
        ScriptedAnswer lookup;
        bool httpError;
    } cases[] = {{"no record", ScriptedAnswer::Json(200, R"({"data":[]})"), false},
                 {"lookup refused", ScriptedAnswer::Json(404, "{}"), true}};
    for (const auto& c : cases) {
        // The count and Requests()[0] below must speak of this round's lookup, not of the one
        // before.
        Service().ClearRequests();
        Service().Script("POST", kModelingPath, c.lookup);
        ErrorCode err;

        EXPECT_FALSE(IWorkUnit::MarkPublish("m-unknown", 1, L"", err)) << c.label;

        EXPECT_EQ(Service().RequestCount(), 1u) << c.label;
        EXPECT_EQ(Service().Requests()[0].target, kModelingPath) << c.label;
        // The 404 leaves an HttpError in err. The empty list came with a 200, so there is no HTTP
        // failure to hold and err carries the plain value FAILED.
        if (c.httpError) {
            EXPECT_TRUE(test::HeldCategory<HttpError>(err)) << c.label;
        } else {
            EXPECT_EQ(err.GetValue(), ErrorValue::FAILED) << c.label;
        }
    }
}

}  // namespace
}  // namespace zel
