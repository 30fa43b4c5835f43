// The archive packages of a project, assembled from five requests of the scripted service.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IArchivePackage.h"
#include "IArchivePackageProperty.h"
#include "IArchiveUnit.h"
#include "ProjectFacadeTestSupport.h"
#include "ZelAuth/Control.h"

namespace zel {
namespace {

using test::Envelope;
using test::ScriptedAnswer;

using PackageList = std::vector<std::shared_ptr<IArchivePackage>>;

// The paths stand in the order in which the requests go out. The routes are scripted without a
// query string: the last one is requested with "?mvd=base" and still gets the answer of its plain
// path.
const char kPackagesPath[] = "/project/archive-assignment/project/p1/packages";
const char kPackageVersionsPath[] = "/project/v2/search/archive-packages/versions";
const char kUnitVersionsPath[] = "/project/search/integrate-packages/versions";
const char kStandardCodesPath[] = "/project/integrate-packages/versions/standard/code";
const char kDatasetVersionsPath[] = "/project/v2/versions/byids";

// ap2 has just an id and a name; a package is accepted without the other fields, while one without
// an id makes the whole list fail.
const char kPackages[] = R"([
    {"packageId":"ap1","packageName":"一期归档","desc":"说明","version":3,"receiver":"r1",
     "receiverName":"接收人","projectId":"p1","createTime":"2026-01-02","sharer":"u1",
     "sharerName":"分享人","status":"enable"},
    {"packageId":"ap2","packageName":"二期归档"}])";

// Version 3 of ap1 replaces version 2, listed before it; ap2 has one version.
const char kPackageVersions[] = R"([
    {"id":11,"packageId":"ap1","version":2,
     "content":[{"resourceId":"21","integratePackageId":"ip1"}]},
    {"id":12,"packageId":"ap1","version":3,
     "content":[{"resourceId":"22","integratePackageId":"ip2"},
                {"resourceId":"23","integratePackageId":"ip3"}]},
    {"id":13,"packageId":"ap2","version":1,
     "content":[{"resourceId":"24","integratePackageId":"ip4"}]}])";

// 23 names no package and is left out; 30 is named by no content and dropped.
const char kUnitVersions[] = R"([
    {"id":21,"packageId":"ap1","integratePackageName":"旧版","datasetVersions":[101]},
    {"id":22,"packageId":"ap1","integratePackageName":"主体结构","datasetVersions":[101,102,999]},
    {"id":23,"packageId":"","integratePackageName":"无包","datasetVersions":[]},
    {"id":24,"packageId":"ap2","integratePackageName":"机电","datasetVersions":[103]},
    {"id":30,"packageId":"ap2","integratePackageName":"未列出","datasetVersions":[104]}])";

// The codes belong to a unit through versionId. Only unit 22 has any, so the unit of ap2 ends up
// with an empty list, which is not an error.
const char kStandardCodes[] = R"({"vos":[{"versionId":22,"scs":[{"sv":"GB-01"},{"sv":"GB-02"}]}]})";

// There is no record for 999, which unit 22 names, and 102 has a negative suiteCount; both are
// there to show how gaps and odd counts are treated.
const char kDatasetVersions[] = R"([
    {"dataSetId":"d1","id":101,"version":1,"suiteCount":2},
    {"dataSetId":"d2","id":102,"version":3,"suiteCount":-1},
    {"dataSetId":"d3","id":103,"version":2,"suiteCount":5}])";

// A plain copy of what a unit reports, so that a test can compare all units of a package in a
// single check, order included.
struct UnitView {
    std::wstring packageId;
    std::wstring name;
    int total;
    std::vector<int> versionIds;
    std::vector<std::wstring> codes;

    // EXPECT_EQ on vectors of UnitView needs this. A new field has to be added here too, or
    // differences in it go unnoticed.
    bool operator==(const UnitView& other) const {
        return packageId == other.packageId && name == other.name && total == other.total &&
               versionIds == other.versionIds && codes == other.codes;
    }
};

// Keeps the order in which the package lists its units. Of the dataset records it takes the
// version ids alone, as these are enough to tell which records were attached.
std::vector<UnitView> UnitsOf(const IArchivePackage& package) {
    std::vector<UnitView> views;
    for (const auto& unit : package.GetArchiveUnits()) {
        std::vector<ArchiveDatasetVersion> records;
        unit->GetDatasetVersions(records);
        UnitView view{
            unit->GetPackageId(), unit->GetIntegratePackageName(), unit->GetTotal(), {}, {}};
        for (const auto& record : records) {
            view.versionIds.push_back(record.versionId);
        }
        unit->GetStandardCodes(view.codes);
        views.push_back(view);
    }
    return views;
}

// Starts each test signed in and with all five routes answering, so a test scripts just the route
// it wants to differ. The requests build on one another: the ids sent in one body come from
// earlier answers.
class ProjectArchivesTest : public test::SignedInProjectFixture {
protected:
    void SetUp() override {
        test::SignedInProjectFixture::SetUp();
        // Comes after the base class has set up. It is a method of its own because the failure
        // test calls it again to restore the routes between its cases.
        ScriptArchive();
    }

    // Every route answers as for the two packages above.
    void ScriptArchive() {
        Service().Script("GET", kPackagesPath, ScriptedAnswer::Json(200, Envelope(kPackages)));
        Service().Script("POST", kPackageVersionsPath,
                         ScriptedAnswer::Json(200, Envelope(kPackageVersions)));
        Service().Script("POST", kUnitVersionsPath,
                         ScriptedAnswer::Json(200, Envelope(kUnitVersions)));
        Service().Script("POST", kStandardCodesPath,
                         ScriptedAnswer::Json(200, Envelope(kStandardCodes)));
        Service().Script("POST", kDatasetVersionsPath,
                         ScriptedAnswer::Json(200, Envelope(kDatasetVersions)));
    }

    // Method and target of each request in the order sent, query string included, so a comparison
    // checks the order and also that nothing else was requested.
    std::vector<std::string> Targets() {
        std::vector<std::string> targets;
        for (const auto& request : Service().Requests()) {
            targets.push_back(request.method + " " + request.target);
        }
        return targets;
    }
};

TEST_F(ProjectArchivesTest, PackagesCarryTheUnitsOfTheirLatestVersion) {
    // Starts with one null entry to show that the call replaces the list instead of appending to
    // it: two packages are expected afterwards, not three.
    PackageList packages(1);
    ErrorCode err;
    ASSERT_TRUE(TheProject().GetArchivePackageList(packages, err));
    EXPECT_FALSE(err.HasError());

    EXPECT_EQ(Targets(), (std::vector<std::string>{
                             std::string("GET ") + kPackagesPath,
                             std::string("POST ") + kPackageVersionsPath,
                             std::string("POST ") + kUnitVersionsPath,
                             std::string("POST ") + kStandardCodesPath,
                             std::string("POST ") + kDatasetVersionsPath + "?mvd=base",
                         }));
    const auto requests = Service().Requests();
    EXPECT_EQ(test::BodyJson(requests[1]), test::JsonOf(R"(["ap1","ap2"])"));
    // ip1 is asked for although version 2 of ap1 is replaced in the end. The versions are read in
    // answer order, and version 2 was the newest seen when its content was collected.
    EXPECT_EQ(test::BodyJson(requests[2]), test::JsonOf(R"(["ip1","ip2","ip3","ip4"])"));
    // The ids are the resourceId texts of the contents turned into numbers. 23 is still among
    // them, while 30 is not, as no content names it.
    EXPECT_EQ(test::BodyJson(requests[3]), test::JsonOf("[21,22,23,24]"));
    // The dataset versions of units 21, 22 and 24 one after the other. 101 appears twice because
    // both 21 and 22 name it: duplicates are sent as they are.
    EXPECT_EQ(test::BodyJson(requests[4]), test::JsonOf("[101,101,102,999,103]"));

    ASSERT_EQ(packages.size(), 2u);
    const auto& property = *packages[0]->GetProperty();
    EXPECT_EQ(property.GetPackageId(), L"ap1");
    EXPECT_EQ(property.GetPackageName(), L"一期归档");
    EXPECT_EQ(property.GetDescription(), L"说明");
    EXPECT_EQ(property.GetVersion(), 3);
    EXPECT_EQ(property.GetReceiverName(), L"接收人");
    EXPECT_EQ(property.GetSharer(), L"u1");
    EXPECT_EQ(property.GetSharerName(), L"分享人");
    EXPECT_EQ(property.GetProjectId(), L"p1");
    EXPECT_EQ(property.GetCreateTime(), L"2026-01-02");
    // The status "enable" of the answer is what reads as enabled.
    EXPECT_TRUE(property.IsEnabled());
    // Of units 21, 22 and 23 just 22 is left: 21 belongs to the replaced version and 23 names no
    // package. Its version 999 got no record and is dropped without an error. The total is 2, not
    // 1, because the suiteCount of -1 for version 102 adds nothing to the 2 of version 101.
    EXPECT_EQ(UnitsOf(*packages[0]),
              (std::vector<UnitView>{{L"ap1", L"主体结构", 2, {101, 102}, {L"GB-01", L"GB-02"}}}));
    EXPECT_EQ(packages[1]->GetPackageId(), L"ap2");
    EXPECT_EQ(UnitsOf(*packages[1]), (std::vector<UnitView>{{L"ap2", L"机电", 5, {103}, {}}}));
}

TEST_F(ProjectArchivesTest, OfEqualVersionNumbersTheLaterOneCounts) {
    Service().Script("POST", kPackageVersionsPath, ScriptedAnswer::Json(200, Envelope(R"([
        {"id":12,"packageId":"ap1","version":3,
         "content":[{"resourceId":"22","integratePackageId":"ip2"}]},
        {"id":14,"packageId":"ap1","version":3,
         "content":[{"resourceId":"24","integratePackageId":"ip4"}]},
        {"id":11,"packageId":"ap1","version":2,
         "content":[{"resourceId":"21","integratePackageId":"ip1"}]},
        {"id":13,"packageId":"ap2","version":1,"content":[]}])")));
    PackageList packages;
    ErrorCode err;
    ASSERT_TRUE(TheProject().GetArchivePackageList(packages, err));
    ASSERT_EQ(packages.size(), 2u);
    // Versions 12 and 14 are both number 3, and 14 comes later, so its content counts: resource
    // 24. That unit reports ap2 as its package and still appears under ap1, because the content of
    // the package version decides where a unit goes, not the unit's own packageId.
    EXPECT_EQ(UnitsOf(*packages[0]), (std::vector<UnitView>{{L"ap2", L"机电", 5, {103}, {}}}));
    // An empty content gives a package without units; the call still succeeds and the package
    // stays in the list.
    EXPECT_TRUE(UnitsOf(*packages[1]).empty());
    // The lower version that came later adds nothing to the units asked for.
    EXPECT_EQ(test::BodyJson(Service().Requests()[2]), test::JsonOf(R"(["ip2","ip4"])"));
}

TEST_F(ProjectArchivesTest, AProjectWithoutPackagesHasAnEmptyList) {
    Service().Script("GET", kPackagesPath, ScriptedAnswer::Json(200, Envelope("[]")));
    // The two null entries have to be gone afterwards. An empty project counts as success, so the
    // return value is true, as opposed to the failures below that also leave the list empty.
    PackageList packages(2);
    ErrorCode err;
    EXPECT_TRUE(TheProject().GetArchivePackageList(packages, err));
    EXPECT_TRUE(packages.empty());
    // With no package ids there is nothing to ask the other four routes for, so the first request
    // is the only one.
    EXPECT_EQ(Service().RequestCount(), 1u);
    EXPECT_TRUE(test::ErrorLines().empty());
}

TEST_F(ProjectArchivesTest, AnyFailureGivesAnEmptyList) {
    // Each row spoils one of the five routes: by HTTP status, by a code of 10001 inside an answer
    // with status 200, or by content that lacks something needed. Examples are ap2 without a
    // version, contents that name units the answer does not have, and standard codes without
    // "vos".
    const struct {
        const char* name;
        const char* method;
        const char* path;
        ScriptedAnswer answer;
    } cases[] = {
        {"package status", "GET", kPackagesPath, ScriptedAnswer::Json(500, Envelope("[]"))},
        {"package envelope", "GET", kPackagesPath,
         ScriptedAnswer::Json(200, Envelope(kPackages, 10001))},
        {"package without id", "GET", kPackagesPath,
         ScriptedAnswer::Json(200, Envelope(R"([{"packageId":"ap1"},{"packageName":"无编号"}])"))},
        {"package versions status", "POST", kPackageVersionsPath,
         ScriptedAnswer::Json(500, Envelope("[]"))},
        {"package versions envelope", "POST", kPackageVersionsPath,
         ScriptedAnswer::Json(200, Envelope(kPackageVersions, 10001))},
        {"package without version", "POST", kPackageVersionsPath,
         ScriptedAnswer::Json(200, Envelope(R"([{"id":11,"packageId":"ap1","version":1,
             "content":[{"resourceId":"22","integratePackageId":"ip2"}]}])"))},
        {"unit versions status", "POST", kUnitVersionsPath,
         ScriptedAnswer::Json(500, Envelope("[]"))},
        {"unit version missing", "POST", kUnitVersionsPath,
         ScriptedAnswer::Json(200, Envelope(R"([{"id":22,"packageId":"ap1"}])"))},
        {"standard codes status", "POST", kStandardCodesPath,
         ScriptedAnswer::Json(500, Envelope("{}"))},
        {"standard codes reader", "POST", kStandardCodesPath,
         ScriptedAnswer::Json(200, Envelope("{}"))},
        {"dataset versions status", "POST", kDatasetVersionsPath,
         ScriptedAnswer::Json(500, Envelope("[]"))},
        {"dataset versions envelope", "POST", kDatasetVersionsPath,
         ScriptedAnswer::Json(200, Envelope(kDatasetVersions, 10001))},
    };
    for (const auto& c : cases) {
        // The order matters: first all routes get their good answers back, which undoes the
        // previous row, and then the one route of this row is replaced.
        ScriptArchive();
        Service().Script(c.method, c.path, c.answer);
        PackageList packages(1);
        ErrorCode err;
        // Even a failure in the last request gives no partial result: the packages read by then
        // are not handed out, and the null entry put in beforehand is removed too.
        EXPECT_FALSE(TheProject().GetArchivePackageList(packages, err)) << c.name;
        EXPECT_TRUE(packages.empty()) << c.name;
    }
}

TEST_F(ProjectArchivesTest, AnAnswerThatIsNotJsonIsCaughtByTheFrame) {
    // The body is the same text as in the good case and differs just in being sent as plain text,
    // so it is the kind of the answer that makes the call fail and not what it says.
    Service().Script("POST", kUnitVersionsPath, ScriptedAnswer::Text(200, Envelope(kUnitVersions)));
    PackageList packages;
    ErrorCode err;
    EXPECT_FALSE(TheProject().GetArchivePackageList(packages, err));
    EXPECT_TRUE(packages.empty());
    // The overload without an ErrorCode has to report the failure through its return value in the
    // same way.
    EXPECT_FALSE(TheProject().GetArchivePackageList(packages));
}

TEST_F(ProjectArchivesTest, NobodySignedInSendsNothing) {
    // The fixture has signed in during SetUp, so this has to come first in the test. The call then
    // fails before its first request and still empties the list.
    auth::SignOut();
    PackageList packages(1);
    ErrorCode err;
    EXPECT_FALSE(TheProject().GetArchivePackageList(packages, err));
    EXPECT_TRUE(packages.empty());
    EXPECT_EQ(Service().RequestCount(), 0u);
}

}  // namespace
}  // namespace zel
