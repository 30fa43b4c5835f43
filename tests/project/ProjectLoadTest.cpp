// Loading a project and reading its standard properties, through the public headers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ErrorValue.h"
#include "ICollaborationProject.h"
#include "ICollaborationProjectManager.h"
#include "ProjectModelTypes.h"
#include "ProjectTestSupport.h"

namespace zel {
namespace {

using test::Envelope;
using test::ScriptedAnswer;

// One name as the service writes it, and the number the property must then report; -1 stands for a
// name that is not recognised.
struct PropertyCase {
    std::string typeName;
    int expected;
};

// Every value type name, and names that only look like one.
const std::vector<PropertyCase> kPropertyCases = {
    {"String", 0},   {"Integer", 1}, {"Long", 2},     {"Double", 3},      {"DateTime", 4},
    {"Boolean", 5},  {"Code", 6},    {"Enum", 7},     {"EnumValue", 8},   {"string", -1},
    {"String ", -1}, {"", -1},       {"EnumVal", -1}, {"EnumValues", -1},
};

// Turns the table into the answer's property list, with the index in both id and value: entry 0
// gives "p0", "String" and "值0". The names are inserted without escaping, so one with a quote or a
// backslash would make the JSON invalid.
std::string PropertiesJson() {
    std::vector<std::string> items;
    for (size_t i = 0; i < kPropertyCases.size(); ++i) {
        items.push_back(R"({"propertyId":"p)" + std::to_string(i) + R"(","valueType":")" +
                        kPropertyCases[i].typeName + R"(","stringValue":"值)" + std::to_string(i) +
                        R"("})");
    }
    return test::JsonArray(items);
}

// Built during static initialisation from kPropertyCases, so it has to stay below that table, as
// objects in one source file are initialised in the order of their definition. The id "P-1"
// differs in case from the "p-1" that the tests ask for, and the size is 2 to the power of 40, too
// large for 32 bits.
const std::string kLoadedProject = R"({"id":"P-1","name":"滨江中心","description":"综合体",
    "creationTime":"2026-03-14T09:30:00Z","status":"Suspended","gridType":"TYPE_TWO",
    "size":1099511627776,"standardProperties":)" +
                                   PropertiesJson() + "}";

class ProjectLoadTest : public test::SingleAttemptFixture {};

TEST_F(ProjectLoadTest, LoadKeepsTheGivenIdAndTheAnswersValues) {
    Service().Script("GET", "/project/v2/projects/p-1",
                     ScriptedAnswer::Json(200, Envelope(kLoadedProject)));
    ErrorCode err;

    const auto project = ICollaborationProject::Load(L"p-1", err);

    ASSERT_TRUE(project);
    EXPECT_FALSE(err.HasError());
    // The id given to Load is kept; the answer's "P-1" does not replace it.
    EXPECT_EQ(project->GetId(), L"p-1");
    EXPECT_EQ(project->GetName(), L"滨江中心");
    // The status arrives as text and is given out as the number of its enum value. The grid type
    // works the same way.
    EXPECT_EQ(project->GetStatus(), static_cast<int>(ProjectStatus::Suspended));
    EXPECT_EQ(project->GetGridType(), static_cast<int>(GridType::TypeTwo));
    EXPECT_EQ(project->GetSize(), 1099511627776LL);
}

TEST_F(ProjectLoadTest, StandardPropertiesOfEveryValueTypeComeWithTheLoad) {
    Service().Script("GET", "/project/v2/projects/p-1",
                     ScriptedAnswer::Json(200, Envelope(kLoadedProject)));
    ErrorCode err;
    const auto project = ICollaborationProject::Load(L"p-1", err);
    ASSERT_TRUE(project);
    // Starts with three empty entries, so a call that appended would give three too many.
    std::vector<ProjectStandardProperty> properties(3);

    ASSERT_TRUE(project->GetProjectStandardProperties(properties, err));

    // The one request is the load itself. Reading the properties adds none.
    EXPECT_EQ(Service().RequestCount(), 1u);
    ASSERT_EQ(properties.size(), kPropertyCases.size());
    for (size_t i = 0; i < kPropertyCases.size(); ++i) {
        EXPECT_EQ(properties[i].propertyId, "p" + std::to_string(i));
        // Names have to match exactly: "string" in lower case, "String " with a trailing blank and
        // the cut-off "EnumVal" all give -1. The property stays in the list even then.
        EXPECT_EQ(properties[i].valueType, kPropertyCases[i].expected)
            << '"' << kPropertyCases[i].typeName << '"';
        EXPECT_EQ(properties[i].value, L"值" + std::to_wstring(i));
    }
}

TEST_F(ProjectLoadTest, ProjectWithoutPropertiesAnswersAnEmptyListWithoutARequest) {
    Service().Script("GET", "/project/v2/projects/p1",
                     ScriptedAnswer::Json(200, Envelope(test::ProjectJson("p1"))));
    const auto project = ICollaborationProject::Load(L"p1");
    ASSERT_TRUE(project);
    std::vector<ProjectStandardProperty> properties(2);

    // An empty list counts as a result, so this returns true and drops the two entries the caller
    // passed in.
    EXPECT_TRUE(project->GetProjectStandardProperties(properties));

    EXPECT_TRUE(properties.empty());
    EXPECT_EQ(Service().RequestCount(), 1u);
}

TEST_F(ProjectLoadTest, HeldErrorIsLoggedAndClearedByASuccessfulLoad) {
    Service().Script("GET", "/project/v2/projects/p1", test::ProjectAnswer("p1"));
    ErrorCode err;
    // Left over from some earlier call. Load has to log it and go on, not take it for a failure of
    // its own.
    err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"earlier"));

    EXPECT_TRUE(ICollaborationProject::Load(L"p1", err));

    EXPECT_FALSE(err.HasError());
    EXPECT_TRUE(test::AnyLogLineHolds(test::kHeldErrorLine + L"earlier"));
}

TEST_F(ProjectLoadTest, RefusedLoadGivesNoProjectAndTheError) {
    Service().Script("GET", "/project/v2/projects/p1", ScriptedAnswer::Json(404, "{}"));
    ErrorCode err;

    // Load gives an empty pointer on failure, so callers have to test it before use.
    EXPECT_FALSE(ICollaborationProject::Load(L"p1", err));

    const auto error = test::HeldCategory<HttpError>(err);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCode(), 404);
}

// A project from the listing comes without its properties and fetches them when first asked. A
// successful fetch is kept, a failed one is not, so the next call tries again.
TEST_F(ProjectLoadTest, ListedProjectFetchesItsPropertiesOnceAndAgainAfterAFailure) {
    Service().Script("GET", "/project/projects",
                     ScriptedAnswer::Json(200, test::JsonArray({test::ProjectJson("p1")})));
    // Two answers used in turn: 500 for the first request, the project for the second. This relies
    // on one attempt per call, because a repeat within the first call would already use up the
    // second answer.
    Service().Script(
        "GET", "/project/v2/projects/p1",
        {ScriptedAnswer::Json(500, "{}"), ScriptedAnswer::Json(200, Envelope(kLoadedProject))});
    const auto projects = ICollaborationProjectManager::Get()->GetAllProjects();
    ASSERT_EQ(projects.size(), 1u);
    std::vector<ProjectStandardProperty> properties;
    ErrorCode err;

    EXPECT_FALSE(projects[0]->GetProjectStandardProperties(properties, err));
    EXPECT_TRUE(err.HasError());
    EXPECT_TRUE(projects[0]->GetProjectStandardProperties(properties, err));
    EXPECT_EQ(properties.size(), kPropertyCases.size());
    EXPECT_TRUE(projects[0]->GetProjectStandardProperties(properties, err));

    // Three calls but two requests: one failed, one succeeded, and the third call was served from
    // what the second had kept.
    EXPECT_EQ(Service().RequestsTo("GET", "/project/v2/projects/p1").size(), 2u);
    EXPECT_EQ(properties.size(), kPropertyCases.size());
    // The listing's values stay; only the properties come from the project answer.
    EXPECT_EQ(projects[0]->GetName(), L"项目p1");
}

TEST_F(ProjectLoadTest, ListedProjectWithoutIdAsksNothing) {
    Service().Script("GET", "/project/projects",
                     ScriptedAnswer::Json(200, R"([{"name":"无编号"}])"));
    const auto projects = ICollaborationProjectManager::Get()->GetAllProjects();
    ASSERT_EQ(projects.size(), 1u);
    // Removes the listing's own request, so the count at the end shows only what the property call
    // sends.
    Service().ClearRequests();
    std::vector<ProjectStandardProperty> properties(2);
    ErrorCode err;

    EXPECT_FALSE(projects[0]->GetProjectStandardProperties(properties, err));

    EXPECT_TRUE(properties.empty());
    // The call returns false without setting an error, so only the return value tells the caller
    // that there was no id to ask with.
    EXPECT_FALSE(err.HasError());
    EXPECT_EQ(Service().RequestCount(), 0u);
}

// The interface can be assigned through a reference, but this must not carry over the state of the
// object behind it: after assigning b to a, a still answers with its own id.
TEST_F(ProjectLoadTest, AssigningOneProjectInterfaceToAnotherChangesNeither) {
    Service().Script("GET", "/project/v2/projects/a", test::ProjectAnswer("a"));
    Service().Script("GET", "/project/v2/projects/b", test::ProjectAnswer("b"));
    const auto a = ICollaborationProject::Load(L"a");
    const auto b = ICollaborationProject::Load(L"b");
    // Both pointers are dereferenced below, so a failed load has to end the test here.
    ASSERT_TRUE(a && b);

    *a = static_cast<const ICollaborationProject&>(*b);

    EXPECT_EQ(a->GetId(), L"a");
    EXPECT_EQ(b->GetId(), L"b");
}

}  // namespace
}  // namespace zel
