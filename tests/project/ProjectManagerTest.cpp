// The project manager against the scripted service, through the public headers: listings,
// lookups of a project by dataset or modelling id, dataset records, specialty types, the
// resource status, and its caches (also under concurrent callers).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ErrorValue.h"
#include "ICollaborationProject.h"
#include "ICollaborationProjectManager.h"
#include "ProjectModelTypes.h"
#include "ProjectTestSupport.h"
#include "ZelLogging/Testing.h"

namespace zel {
namespace {

using test::Envelope;
using test::JsonArray;
using test::ProjectJson;
using test::ScriptedAnswer;
using test::UniqueId;
using ProjectList = std::vector<std::shared_ptr<ICollaborationProject>>;

// The project and the dataset lookup by modelling id share this path. Both POST a JSON array
// holding the one id, so scripts and counts must name POST, not GET.
constexpr char kModelingPath[] = "/project/dataset/modelingid";
constexpr int kThreads = 8;

// Get() gives one shared instance, so what one test made it cache may still be there in the next.
// Tests that count lookups take their ids from UniqueId for that reason; a fixed id could be
// answered from the cache and send nothing.
ICollaborationProjectManager& Manager() {
    return *ICollaborationProjectManager::Get();
}

// A null entry becomes the text "<null>", so a bad list fails the comparison with a readable
// difference instead of crashing the test.
std::vector<std::wstring> IdsOf(const ProjectList& projects) {
    std::vector<std::wstring> ids;
    for (const auto& project : projects) {
        ids.push_back(project ? project->GetId() : L"<null>");
    }
    return ids;
}

// Two projects a caller already holds in its list.
ProjectList TwoHeldProjects(test::ScriptedService& service) {
    service.Script("GET", "/project/projects",
                   ScriptedAnswer::Json(200, JsonArray({ProjectJson("h1"), ProjectJson("h2")})));
    auto held = Manager().GetAllProjects();
    // Forgets the listing request made here, so that a test's RequestCount() and Last() cover just
    // the call it is about.
    service.ClearRequests();
    return held;
}

// Runs `call` on kThreads threads at once and gives what each returned.
template <typename Result>
std::vector<Result> OnThreads(const std::function<Result()>& call) {
    // Sized before any thread starts: each thread writes its own element, so no lock is needed and
    // nothing reallocates meanwhile. Result must be default constructible, and must not be bool,
    // because std::vector<bool> packs several elements into one byte.
    std::vector<Result> results(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop changes it while earlier threads may
        // still be starting. The references to results and call stay valid because the threads are
        // joined before this function returns.
        threads.emplace_back([&results, &call, i] { results[i] = call(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    return results;
}

// Tests that depend on another retry limit than the fixture's set it themselves through
// SetRetryLimitation.
class ProjectManagerTest : public test::SingleAttemptFixture {
protected:
    // Counts by method and path together, so the id lookup and the project load that follows it
    // can be checked apart. A cache hit shows as a count that did not grow.
    size_t RequestsTo(const std::string& method, const std::string& path) {
        return Service().RequestsTo(method, path).size();
    }
};

// ----- Listings --------------------------------------------------------------------------------

struct Listing {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* label;
    // Pointer to the manager method under test. The tests call it on the shared instance with an
    // ErrorCode, which lets one test body serve all three listings.
    ProjectList (ICollaborationProjectManager::*list)(ErrorCode&);
    const char* scenario;
};

// The three listings use the same path and are told apart by the scenario query parameter, so they
// are tested as one parameterised suite.
class ProjectListingTest : public ProjectManagerTest,
                           public ::testing::WithParamInterface<Listing> {};

TEST_P(ProjectListingTest, SendsItsScenarioAndKeepsTheAnswersIdsInOrder) {
    // The ids come in descending order, a2 before a1, so a manager that sorted its result would
    // fail the order check below.
    Service().Script(
        "GET", "/project/projects",
        ScriptedAnswer::Json(200, JsonArray({ProjectJson("a2", 5), ProjectJson("a1")})));
    ErrorCode err;

    const auto projects = (Manager().*GetParam().list)(err);

    EXPECT_EQ(Last().QueryParam("scenario"), GetParam().scenario);
    EXPECT_EQ(IdsOf(projects), (std::vector<std::wstring>{L"a2", L"a1"}));
    EXPECT_EQ(projects[0]->GetSize(), 5);
}

TEST_P(ProjectListingTest, FailedListingIsEmptyWithTheError) {
    // The body is a valid empty list, so an empty result alone proves nothing; the error has to
    // come from the status 500.
    Service().Script("GET", "/project/projects", ScriptedAnswer::Json(500, "[]"));
    ErrorCode err;

    EXPECT_TRUE((Manager().*GetParam().list)(err).empty());
    EXPECT_TRUE(err.HasError());
}

INSTANTIATE_TEST_SUITE_P(
    Listings, ProjectListingTest,
    ::testing::Values(Listing{"All", &ICollaborationProjectManager::GetAllProjects, "DEFAULT"},
                      Listing{"Owned", &ICollaborationProjectManager::GetOwnedProjects, "OWNER"},
                      Listing{"Archived", &ICollaborationProjectManager::GetArchivedProjects,
                              "ARCHIVE"}),
    [](const ::testing::TestParamInfo<Listing>& info) { return info.param.label; });

TEST_F(ProjectManagerTest, ProjectsByStatusSendTheStatusTextAndAppend) {
    // The value 3 is not one of the three named statuses, yet it is sent, with an empty text: the
    // target then ends in "status?status=". ProjectStatus::Unknown is treated differently and is
    // refused before any request, as the next test shows.
    const struct {
        ProjectStatus status;
        const char* text;
    } cases[] = {{ProjectStatus::Ongoing, "Ongoing"},
                 {ProjectStatus::Suspended, "Suspended"},
                 {ProjectStatus::Completed, "Completed"},
                 {static_cast<ProjectStatus>(3), ""}};
    for (const auto& c : cases) {
        // Built anew for each case because the call appends. Starting from h1 and h2, one answer
        // with s1 must give h1, h2, s1; a reused list would keep growing from case to case.
        auto projects = TwoHeldProjects(Service());
        Service().Script("GET", "/project/projects/status",
                         ScriptedAnswer::Json(200, JsonArray({ProjectJson("s1")})));
        ErrorCode err;
        EXPECT_TRUE(Manager().GetProjectByStatus(c.status, projects, err)) << c.text;
        const auto sent = Last();
        // Compares the whole target, not just the one parameter, so an extra query parameter would
        // also fail the test.
        EXPECT_EQ(sent.target, std::string("/project/projects/status?status=") + c.text);
        EXPECT_EQ(IdsOf(projects), (std::vector<std::wstring>{L"h1", L"h2", L"s1"})) << c.text;
    }
}

TEST_F(ProjectManagerTest, UnknownStatusIsRefusedWithoutARequest) {
    auto projects = TwoHeldProjects(Service());
    ErrorCode err;

    // The refusal shows only in the return value: err stays clear and the list keeps its two
    // projects. A caller that looks at err alone would miss it.
    EXPECT_FALSE(Manager().GetProjectByStatus(ProjectStatus::Unknown, projects, err));

    // Zero is the right count because TwoHeldProjects cleared the request it made to fill the
    // list.
    EXPECT_EQ(Service().RequestCount(), 0u);
    EXPECT_FALSE(err.HasError());
    EXPECT_EQ(projects.size(), 2u);
}

TEST_F(ProjectManagerTest, SampleProjectsAppendAndAFailureLeavesTheList) {
    auto projects = TwoHeldProjects(Service());
    // The two answers are used in order: the first call gets the list with x1, the second gets
    // status 500. The list goes from two to three entries and then stays at three, so a failed
    // call neither clears nor extends it.
    Service().Script("GET", "/project/v2/sampleProjects",
                     {ScriptedAnswer::Json(200, Envelope(JsonArray({ProjectJson("x1")}))),
                      ScriptedAnswer::Json(500, "{}")});
    ErrorCode err;

    EXPECT_TRUE(Manager().GetSampleProjects(projects, err));
    EXPECT_EQ(IdsOf(projects), (std::vector<std::wstring>{L"h1", L"h2", L"x1"}));
    EXPECT_FALSE(Manager().GetSampleProjects(projects, err));
    EXPECT_EQ(projects.size(), 3u);
    EXPECT_TRUE(err.HasError());
}

// ----- The project of a dataset ------------------------------------------------------------------

TEST_F(ProjectManagerTest, ProjectOfADatasetIsLoadedByTheFoundId) {
    // The lookup takes two requests. The first asks which project holds the dataset and gets p7;
    // the second loads the project from the path made with that id.
    Service().Script("GET", "/project/folder/hasdataset",
                     ScriptedAnswer::Json(200, R"({"projectId":"p7"})"));
    Service().Script("GET", test::ProjectPath("p7"), test::ProjectAnswer("p7"));
    ErrorCode err;

    const auto project = Manager().GetProjectByDatasetId("d1", err);

    ASSERT_TRUE(project);
    EXPECT_EQ(project->GetId(), L"p7");
    // Request 0 is the id lookup and the project load comes after it, so the dataset id has to be
    // looked for in the first one.
    EXPECT_EQ(Service().Requests()[0].QueryParam("datasetId"), "d1");
}

TEST_F(ProjectManagerTest, FailedLoadOfADatasetsProjectReportsItsError) {
    Service().Script("GET", "/project/folder/hasdataset",
                     ScriptedAnswer::Json(200, R"({"projectId":"p7"})"));
    // The id lookup succeeds here, so the 403 can only belong to the load. It must reach the
    // caller's err rather than be hidden by the earlier success.
    Service().Script("GET", test::ProjectPath("p7"), ScriptedAnswer::Json(403, "{}"));
    ErrorCode err;

    EXPECT_FALSE(Manager().GetProjectByDatasetId("d1", err));

    const auto error = test::HeldCategory<HttpError>(err);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCode(), 403);
}

TEST_F(ProjectManagerTest, DatasetWithoutProjectIsLogged) {
    // Status 200 with no projectId counts as not found. The request count of 1 below shows that no
    // load is attempted without an id.
    Service().Script("GET", "/project/folder/hasdataset", ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;

    EXPECT_FALSE(Manager().GetProjectByDatasetId("d1", err));

    EXPECT_EQ(test::ErrorLines(), std::vector<std::wstring>{L"[ZELSDK]Failed to get project id"});
    EXPECT_EQ(Service().RequestCount(), 1u);
}

// ----- The project of a modelling id, and its cache ----------------------------------------------

TEST_F(ProjectManagerTest, SameModelingIdCostsOneLookupAndOneLoad) {
    // A fresh id makes sure that the first call misses the cache, so the counts of one POST and
    // one GET belong to this test.
    const auto modelingId = UniqueId("m");
    Service().Script("POST", kModelingPath, test::ModelingAnswer("p1", "d1"));
    Service().Script("GET", test::ProjectPath("p1"), test::ProjectAnswer("p1"));
    ErrorCode err;

    const auto first = Manager().GetProjectByModelingId(modelingId, err);
    const auto second = Manager().GetProjectByModelingId(modelingId, err);

    ASSERT_TRUE(first);
    // Compares the pointers, not the ids: the second call must hand out the same project object.
    EXPECT_EQ(first, second);
    EXPECT_EQ(test::BodyJson(Service().Requests()[0]), test::JsonOf("[\"" + modelingId + "\"]"));
    EXPECT_EQ(RequestsTo("POST", kModelingPath), 1u);
    EXPECT_EQ(RequestsTo("GET", test::ProjectPath("p1")), 1u);
}

// The cache holds one entry. Asking for a, b and a again misses three times, because b displaces
// a: three POSTs, and two loads of pa. The POST answers are scripted in that order, and the two
// project paths have one repeating answer each.
TEST_F(ProjectManagerTest, OnlyTheLastModelingIdIsKept) {
    const auto a = UniqueId("m");
    const auto b = UniqueId("m");
    Service().Script("POST", kModelingPath,
                     {test::ModelingAnswer("pa", "da"), test::ModelingAnswer("pb", "db"),
                      test::ModelingAnswer("pa", "da")});
    Service().Script("GET", test::ProjectPath("pa"), test::ProjectAnswer("pa"));
    Service().Script("GET", test::ProjectPath("pb"), test::ProjectAnswer("pb"));
    ErrorCode err;

    const auto first = Manager().GetProjectByModelingId(a, err);
    EXPECT_EQ(Manager().GetProjectByModelingId(b, err)->GetId(), L"pb");
    const auto again = Manager().GetProjectByModelingId(a, err);

    ASSERT_TRUE(first && again);
    EXPECT_EQ(again->GetId(), L"pa");
    // The first project is still held here, so the reloaded one cannot happen to get the same
    // address; different pointers prove a new load.
    EXPECT_NE(first, again);
    EXPECT_EQ(RequestsTo("POST", kModelingPath), 3u);
    EXPECT_EQ(RequestsTo("GET", test::ProjectPath("pa")), 2u);
}

TEST_F(ProjectManagerTest, FailedLoadIsReportedAndNotKept) {
    const auto modelingId = UniqueId("m");
    Service().Script("POST", kModelingPath, test::ModelingAnswer("p1", "d1"));
    // The load fails once and then succeeds, while the single scripted POST answer serves both
    // lookups.
    Service().Script("GET", test::ProjectPath("p1"),
                     {ScriptedAnswer::Json(500, "{}"), test::ProjectAnswer("p1")});
    ErrorCode err;

    EXPECT_FALSE(Manager().GetProjectByModelingId(modelingId, err));
    const auto error = test::HeldCategory<HttpError>(err);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCode(), 500);

    const auto project = Manager().GetProjectByModelingId(modelingId, err);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->GetId(), L"p1");
    // The same err held the 500 from the first call, so this also checks that a successful call
    // clears an earlier error.
    EXPECT_FALSE(err.HasError());
    // Two POSTs mean that the id found by the first call was not kept either: after a failed load
    // the whole lookup starts again.
    EXPECT_EQ(RequestsTo("POST", kModelingPath), 2u);
}

TEST_F(ProjectManagerTest, ModelingIdWithoutProjectIsLoggedAndAskedAgain) {
    const auto modelingId = UniqueId("m");
    // An empty data list means that the id has no project. That result is not cached, so the two
    // calls below send two POSTs, and a project created later can still be found.
    Service().Script("POST", kModelingPath, ScriptedAnswer::Json(200, R"({"data":[]})"));
    ErrorCode err;

    EXPECT_FALSE(Manager().GetProjectByModelingId(modelingId, err));
    EXPECT_FALSE(Manager().GetProjectByModelingId(modelingId, err));

    EXPECT_EQ(RequestsTo("POST", kModelingPath), 2u);
    EXPECT_TRUE(test::AnyLogLineHolds(L"[ZELSDK]Failed to get project id by modeling id :" +
                                      utils::toWstring(modelingId)));
}

TEST_F(ProjectManagerTest, ConcurrentCallersShareOneProjectAndItsProperties) {
    const auto modelingId = UniqueId("m");
    Service().Script("POST", kModelingPath, test::ModelingAnswer("p1", "d1"));
    Service().Script("GET", test::ProjectPath("p1"),
                     ScriptedAnswer::Json(200, Envelope(R"({"id":"p1","name":"共享",
                         "standardProperties":[{"propertyId":"k","valueType":"Code",
                         "stringValue":"v"}]})")));

    const auto lookUp = [&] {
        // Each caller has its own ErrorCode because the call writes to it; one shared between
        // threads would be a data race of the test itself.
        ErrorCode err;
        return Manager().GetProjectByModelingId(modelingId, err);
    };

    const auto projects = OnThreads<std::shared_ptr<ICollaborationProject>>(lookUp);

    // The set compares pointers, so its size is the number of different project objects that the
    // threads received.
    const std::set<std::shared_ptr<ICollaborationProject>> distinct(projects.begin(),
                                                                    projects.end());
    ASSERT_EQ(distinct.size(), 1u);
    // Eight null results would also make a set of size one, so the single entry must be checked
    // for null as well.
    ASSERT_TRUE(*distinct.begin());
    EXPECT_EQ(lookUp(), *distinct.begin());

    // The threads now read the properties of one shared project at the same time. Each must see
    // exactly one property; a list filled twice, or read half filled, would show as a wrong size
    // or value.
    const auto lists = OnThreads<std::vector<ProjectStandardProperty>>([&] {
        std::vector<ProjectStandardProperty> properties;
        projects[0]->GetProjectStandardProperties(properties);
        return properties;
    });
    for (const auto& list : lists) {
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].valueType, static_cast<int>(PropertyValueType::Code));
        EXPECT_EQ(list[0].value, L"v");
    }
}

// ----- Specialty types ---------------------------------------------------------------------------

TEST_F(ProjectManagerTest, SpecialtyTypesByTheirExactCodeAndKeptAfterTheFirstAnswer) {
    // Codes are matched exactly: "vyn" in lower case, "VYN " with a trailing space and the empty
    // text all give Unknown, without any trimming or case folding.
    const struct {
        const char* code;
        SpecialtyType type;
    } cases[] = {{"VYN", SpecialtyType::VYN},         {"VEK", SpecialtyType::VEK},
                 {"VQRE", SpecialtyType::VQRE},       {"VDU", SpecialtyType::VDU},
                 {"Unknown", SpecialtyType::Unknown}, {"vyn", SpecialtyType::Unknown},
                 {"VYN ", SpecialtyType::Unknown},    {"", SpecialtyType::Unknown}};
    for (const auto& c : cases) {
        // A new id per case is needed because the type is cached by id; a repeated id would give
        // the type of an earlier case.
        const auto id = UniqueId("s");
        const auto path = "/project/specialties/" + id;
        Service().Script("GET", path,
                         ScriptedAnswer::Json(200, R"({"data":{"id":"x","type":")" +
                                                       std::string(c.code) + R"("}})"));
        // The second call must be answered from the cache, which the count of one GET confirms.
        // This holds for Unknown too, so an unrecognised code is kept like any other answer.
        for (int call = 0; call < 2; ++call) {
            EXPECT_EQ(Manager().GetSpecialtyTypeById(utils::toWstring(id)),
                      static_cast<int>(c.type))
                << c.code;
        }
        EXPECT_EQ(RequestsTo("GET", path), 1u) << c.code;
    }
}

TEST_F(ProjectManagerTest, FailedSpecialtyLookupIsNotKept) {
    const auto id = UniqueId("s");
    const auto path = "/project/specialties/" + id;
    // The first call gets the 503 and returns 0 with an error. The second asks again and gets 3
    // for "VQRE"; the third finds that in the cache. Three calls therefore make two GETs, where a
    // cached failure would have made one.
    Service().Script("GET", path,
                     {ScriptedAnswer::Json(503, "{}"),
                      ScriptedAnswer::Json(200, R"({"data":{"type":"VQRE"}})")});
    ErrorCode err;

    EXPECT_EQ(Manager().GetSpecialtyTypeById(utils::toWstring(id), err), 0);
    EXPECT_TRUE(err.HasError());
    EXPECT_EQ(Manager().GetSpecialtyTypeById(utils::toWstring(id), err), 3);
    EXPECT_EQ(Manager().GetSpecialtyTypeById(utils::toWstring(id), err), 3);

    EXPECT_EQ(RequestsTo("GET", path), 2u);
}

TEST_F(ProjectManagerTest, ConcurrentSpecialtyLookupsAgree) {
    const auto id = utils::toWstring(UniqueId("s"));
    Service().ScriptPrefix("GET", "/project/specialties/",
                           ScriptedAnswer::Json(200, R"({"data":{"type":"VDU"}})"));

    // Checks that the threads agree on the type, not how many requests they sent, so simultaneous
    // first lookups may each ask the service.
    const auto types = OnThreads<int>([&] { return Manager().GetSpecialtyTypeById(id); });

    for (const int type : types) {
        EXPECT_EQ(type, static_cast<int>(SpecialtyType::VDU));
    }
}

// ----- Resource status ---------------------------------------------------------------------------

TEST_F(ProjectManagerTest, ResourceStatusSumsTheOwnedProjects) {
    // The limits, 10 projects and a space of 500, come from this answer. The used amounts are
    // computed from the owned listing: two projects, and 100 + 250 = 350 for the space.
    Service().Script(
        "GET", "/project/resource/limit",
        ScriptedAnswer::Json(200, Envelope(R"({"projectNumber":10,"spaceSize":500})")));
    Service().Script(
        "GET", "/project/projects",
        ScriptedAnswer::Json(200, JsonArray({ProjectJson("o1", 100), ProjectJson("o2", 250)})));
    ErrorCode err;
    ResourceStatus status;

    ASSERT_TRUE(Manager().GetResourceStatus(status, err));

    EXPECT_EQ(status.projectCount, 2);
    EXPECT_EQ(status.projectNumber, 10);
    EXPECT_EQ(status.usedSpace, 350);
    EXPECT_EQ(status.spaceSize, 500);
    // The last request being the owned listing also fixes the order: the limits are asked for
    // first.
    EXPECT_EQ(Last().QueryParam("scenario"), "OWNER");
}

TEST_F(ProjectManagerTest, ResourceStatusFailsWhenAnyRequestFails) {
    // Client errors are never repeated, so one retry allowed leaves no exhaustion line.
    ZelNetworkControl::SetRetryLimitation(1);
    // The first case fails at the limits and the second at the owned listing after the limits have
    // succeeded. The expected log lines are the complete list for each case, so any additional
    // error line fails the test.
    const struct {
        ScriptedAnswer limit;
        ScriptedAnswer owned;
        std::vector<std::wstring> logs;
    } cases[] = {
        {ScriptedAnswer::Json(403, "{}"),
         ScriptedAnswer::Json(200, "[]"),
         {L"[ZELSDK]ZelWebService::GetResourceLimit - code:403",
          L"[ZELSDK]ZelWebService::GetResourceLimit not success."}},
        {ScriptedAnswer::Json(200, Envelope(R"({"projectNumber":10,"spaceSize":500})")),
         ScriptedAnswer::Json(404, "[]"),
         {L"[ZELSDK]ZelWebService::GetAllProjects - code:404"}},
    };
    for (const auto& c : cases) {
        // ErrorLines() is compared as a whole, so lines left from the previous case have to go
        // first.
        logging::ClearCapture();
        Service().Script("GET", "/project/resource/limit", c.limit);
        Service().Script("GET", "/project/projects", c.owned);
        ErrorCode err;
        ResourceStatus status;
        // A marker that must survive: a failing call may not write to the caller's status. In the
        // second case the limits did arrive with projectNumber 10, yet it must still read 0, so
        // nothing is filled in until both requests have succeeded.
        status.projectCount = 9;

        EXPECT_FALSE(Manager().GetResourceStatus(status, err)) << c.owned.status;

        EXPECT_TRUE(err.HasError());
        EXPECT_EQ(status.projectCount, 9);
        EXPECT_EQ(status.projectNumber, 0);
        EXPECT_EQ(test::ErrorLines(), c.logs);
    }
}

// ----- Dataset records ---------------------------------------------------------------------------

TEST_F(ProjectManagerTest, DatasetsOfAFolderInAnswerOrderWithTheirCategory) {
    // The type text is mapped to a number by exact match: "vyn" gives 2, "noneStandard" and "dwg"
    // give 1, while "VYN" and "standard " with its trailing space give 0.
    Service().Script("GET", "/project/dataset/byfolder", ScriptedAnswer::Json(200, R"([
        {"id":"d1","name":"一","type":"vyn","teamId":"t1","projectId":"p1","ownerId":"u1",
         "specialtyId":"s1","description":"说明"},
        {"id":"d2","type":"VYN"}, {"id":"d3","type":"noneStandard"},
        {"id":"d4","type":"standard "}, {"id":"d5","type":"dwg"}])"));
    ErrorCode err;

    const auto records = Manager().GetDatasetInfosInFolder(L"f1", err);

    // Stops the test on a wrong size, because the loop and the checks below index up to
    // records[4].
    ASSERT_EQ(records.size(), 5u);
    const std::vector<std::pair<std::string, int>> expected = {
        {"d1", 2}, {"d2", 0}, {"d3", 1}, {"d4", 0}, {"d5", 1}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(records[i]->id, expected[i].first);
        EXPECT_EQ(records[i]->type, expected[i].second) << records[i]->id;
        EXPECT_TRUE(records[i]->modelingDatasetId.empty());
    }
    EXPECT_EQ(records[0]->name, L"一");
    EXPECT_EQ(records[0]->teamId, L"t1");
    EXPECT_EQ(records[0]->projectId, L"p1");
    EXPECT_EQ(records[0]->ownerId, L"u1");
    EXPECT_EQ(records[0]->specialtyId, L"s1");
    EXPECT_EQ(records[0]->description, L"说明");
}

TEST_F(ProjectManagerTest, FailedFolderListingIsEmptyAndSentOnce) {
    // Retries are allowed here on purpose. The single request counted below then shows that this
    // listing is not repeated even after a 503.
    ZelNetworkControl::SetRetryLimitation(3);
    Service().Script("GET", "/project/dataset/byfolder", ScriptedAnswer::Json(503, "[]"));
    ErrorCode err;

    EXPECT_TRUE(Manager().GetDatasetInfosInFolder(L"f1", err).empty());

    EXPECT_TRUE(err.HasError());
    EXPECT_EQ(Service().RequestCount(), 1u);
}

TEST_F(ProjectManagerTest, DatasetRecordById) {
    // Unlike the folder listing, this record comes inside the envelope and carries a modelling id.
    // Its type "workunit" gives 2, the same number as "vyn".
    Service().Script("GET", "/project/v2/dataSets/d1",
                     ScriptedAnswer::Json(200, Envelope(R"({"id":"d1","name":"模型",
                         "modelingDatasetId":"m1","type":"workunit"})")));
    ErrorCode err;

    const DatasetInfo info = Manager().GetDatasetInfo("d1", err);

    EXPECT_EQ(info.id, "d1");
    EXPECT_EQ(info.modelingDatasetId, "m1");
    EXPECT_EQ(info.type, 2);
    EXPECT_FALSE(err.HasError());
}

TEST_F(ProjectManagerTest, DatasetRecordByModelingId) {
    Service().Script("POST", kModelingPath, test::ModelingAnswer("p1", "d9"));
    ErrorCode err;

    const DatasetInfo info = Manager().GetDatasetInfoByModelingId("m1", err);

    EXPECT_EQ(info.id, "d9");
    EXPECT_EQ(info.name, L"模型");
    // Last() is still the POST, so the record is built from that one answer and no further request
    // follows it.
    EXPECT_EQ(test::BodyJson(Last()), test::JsonOf(R"(["m1"])"));
}

// A lookup that finds nothing gives an empty record and says why, also when the service answered
// with status 200.
TEST_F(ProjectManagerTest, MissingDatasetGivesAnEmptyRecordAndAnError) {
    const struct {
        const char* label;
        std::function<DatasetInfo(ErrorCode&)> lookUp;
        std::string method;
        std::string path;
        ScriptedAnswer answer;
        // Tells the two kinds of failure apart. A 404 leaves an HttpError in err. A status 200
        // whose envelope carries code 20001, or whose data list is empty, must be turned into
        // ErrorValue::FAILED in the generic category, since the transport reported no error.
        bool answeredWithError;
    } cases[] = {
        {"unknown id", [](ErrorCode& err) { return Manager().GetDatasetInfo("d0", err); }, "GET",
         "/project/v2/dataSets/d0", ScriptedAnswer::Json(404, "{}"), true},
        {"refused by the envelope",
         [](ErrorCode& err) { return Manager().GetDatasetInfo("d0", err); }, "GET",
         "/project/v2/dataSets/d0", ScriptedAnswer::Json(200, Envelope("{}", 20001)), false},
        {"no modelling record",
         [](ErrorCode& err) { return Manager().GetDatasetInfoByModelingId("m0", err); }, "POST",
         kModelingPath, ScriptedAnswer::Json(200, R"({"data":[]})"), false},
    };
    for (const auto& c : cases) {
        Service().Script(c.method, c.path, c.answer);
        ErrorCode err;

        const DatasetInfo info = c.lookUp(err);

        EXPECT_TRUE(info.id.empty()) << c.label;
        EXPECT_TRUE(info.name.empty()) << c.label;
        EXPECT_EQ(info.type, 0) << c.label;
        if (c.answeredWithError) {
            EXPECT_TRUE(test::HeldCategory<HttpError>(err)) << c.label;
        } else {
            EXPECT_EQ(err.GetValue(), ErrorValue::FAILED) << c.label;
            EXPECT_TRUE(test::HeldCategory<GenericError>(err)) << c.label;
        }
    }
}

TEST(ProjectManagerInstance, FirstCallsFromTwoThreadsGetOneInstance) {
    // One slot per thread, read after both joins, so the test needs no lock. It sends nothing to
    // the service and so has no fixture.
    ICollaborationProjectManager* seen[2] = {};
    std::thread a([&] { seen[0] = ICollaborationProjectManager::Get(); });
    std::thread b([&] { seen[1] = ICollaborationProjectManager::Get(); });
    a.join();
    b.join();
    ASSERT_TRUE(seen[0]);
    EXPECT_EQ(seen[0], seen[1]);
}

}  // namespace
}  // namespace zel
