// IFileManager against the scripted service: the cached download (fetched once, then reused;
// refused uris and dataset ids touch neither disk nor network; a path is handed out only for a
// file that is there), the forwarders and the file-to-dataset bindings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BatchTestSupport.h"
#include "ErrorValue.h"
#include "IFileManager.h"
#include "OperationTestSupport.h"
#include "ZelLogging/Testing.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using test::Await;
using test::ScriptedAnswer;

// Each test starts with c.bin on the storage server and the gate open. The tests then script what
// the service says about that file, so a download takes two hops: the service names a URL, and the
// storage serves the bytes.
class FileManagerTest : public test::BatchFixture {
protected:
    void SetUp() override {
        BatchFixture::SetUp();
        storage_.Put("c.bin", "cached bytes");
        // These tests check results, not what is in flight, so nothing has to be held. With the
        // gate shut, a storage request would wait out the hold limit before its answer.
        storage_.OpenAll();
    }

    // Folders made below the file cache.
    std::vector<std::string> CacheFolders() const {
        std::vector<std::string> folders;
        // The iterator throws on a folder that does not exist, and a cache that was never written
        // to may have none. Files are listed along with folders, so an empty result means nothing
        // at all was left below the cache.
        if (fs::exists(CacheFolder())) {
            for (const auto& entry : fs::recursive_directory_iterator(CacheFolder())) {
                folders.push_back(fs::relative(entry.path(), CacheFolder()).generic_string());
            }
        }
        return folders;
    }
};

// The part of the uri before "?f=" names the file inside the dataset. The two calls differ only
// after it ("ignored", then "other") and must end at the same cached path.
TEST_F(FileManagerTest, CachedDownloadFetchesOnceThenReusesTheFile) {
    ScriptBatchAuthority({{"a/b/c.txt", storage_.Url("c.bin")}});
    ErrorCode err;
    const auto expected = test::Wide(DatasetFolder() / "a/b/c.txt");
    EXPECT_EQ(IFileManager::DownloadFile(kDataset, L"a/b/c.txt?f=ignored", err), expected);
    EXPECT_EQ(test::ReadAll(DatasetFolder() / "a/b/c.txt"), "cached bytes");
    const auto authority = Service().RequestsTo("POST", test::BatchAuthorityPath(kDataset));
    ASSERT_EQ(authority.size(), 1u);
    // The seed goes out as a one-element array, with the "?f=" part cut off.
    EXPECT_EQ(test::BodyJson(authority[0]), test::JsonOf(R"(["a/b/c.txt"])"));

    // An error already held is only logged; the cached file comes back without a request.
    err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"earlier failure"));
    EXPECT_EQ(IFileManager::DownloadFile(kDataset, L"a/b/c.txt?f=other", err), expected);
    // The one service request is the first call's authority POST, and the one storage arrival is
    // its fetch. Both counts would rise if the second call had gone out again.
    EXPECT_EQ(Service().RequestCount(), 1u);
    EXPECT_EQ(storage_.Arrivals().size(), 1u);
    EXPECT_TRUE(test::AnyLogLineHolds(L"earlier failure"));
}

TEST_F(FileManagerTest, RefusedUrisAndDatasetIdsTouchNeitherDiskNorNetwork) {
    // Each row breaks one thing: the uri rows use the good dataset id, and the id rows use a good
    // uri. A uri needs both a "?f=" and a folder before it, so "b.txt?f=x/y" is refused although
    // it holds a slash. "a/../../b.txt" steps into a, back out, and then above the dataset folder.
    const struct {
        std::string datasetId;
        std::wstring uri;
        std::wstring logged;
    } cases[] = {
        {kDataset, L"a/b.txt", L"invalid uri: a/b.txt"},
        {kDataset, L"b.txt?f=x", L"invalid uri: b.txt?f=x"},
        {kDataset, L"b.txt?f=x/y", L"invalid uri: b.txt?f=x/y"},
        {kDataset, L"../x/b.txt?f=", L"invalid uri: ../x/b.txt?f="},
        {kDataset, L"a/../../b.txt?f=", L"invalid uri: a/../../b.txt?f="},
        {kDataset, L"/etc/b.txt?f=", L"invalid uri: /etc/b.txt?f="},
        {kDataset, L"a//b.txt?f=", L"invalid uri: a//b.txt?f="},
        {kDataset, L"a/./b.txt?f=", L"invalid uri: a/./b.txt?f="},
        {"..", L"a/b.txt?f=", L"invalid dataset id: .."},
        {"x/../..", L"a/b.txt?f=", L"invalid dataset id: x/../.."},
        {"", L"a/b.txt?f=", L"invalid dataset id: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utils::toString(c.uri) + " in " + c.datasetId);
        // The comparison below is with the whole list of error lines, so lines from the row before
        // must be gone.
        logging::ClearCapture();
        ErrorCode err;
        EXPECT_EQ(IFileManager::DownloadFile(c.datasetId, c.uri, err), L"");
        EXPECT_EQ(test::ErrorLines(), std::vector<std::wstring>{c.logged});
    }
    // Checked once after the loop, since the rows share one service and one cache: a single
    // request or folder from any row would show here.
    EXPECT_EQ(Service().RequestCount(), 0u);
    EXPECT_EQ(CacheFolders(), std::vector<std::string>{});
}

// The service may place the file elsewhere than the seed names: the batch succeeds, yet no
// path is handed out for a file that is not there.
TEST_F(FileManagerTest, NoPathForAFileThatIsNotInPlace) {
    // The seed asks for a/b.txt, but the answer lists only a/other.txt. That file is fetched and
    // kept, while the path the caller asked for stays empty.
    ScriptBatchAuthority({{"a/other.txt", storage_.Url("c.bin")}});
    ErrorCode err;
    EXPECT_EQ(IFileManager::DownloadFile(kDataset, L"a/b.txt?f=", err), L"");
    EXPECT_TRUE(fs::exists(DatasetFolder() / "a/other.txt"));
    EXPECT_EQ(test::ErrorLines(),
              std::vector<std::wstring>{L"failed to download file from uri: a/b.txt?f="});
}

TEST_F(FileManagerTest, FailedBatchLeavesTheSeedFolderAndGivesNoPath) {
    // The authority still answers with a URL, so the failure comes from the storage fetch and not
    // from the service.
    storage_.Put("missing.bin", "", 404);
    ScriptBatchAuthority({{"a/b.txt", storage_.Url("missing.bin")}});
    ErrorCode err;
    EXPECT_EQ(IFileManager::DownloadFile(kDataset, L"a/b.txt?f=", err), L"");
    EXPECT_TRUE(fs::is_directory(DatasetFolder() / "a"));
    // A file left here after a failure could be taken for a cached one by the next call, which
    // reuses what it finds.
    EXPECT_FALSE(fs::exists(DatasetFolder() / "a/b.txt"));
    EXPECT_TRUE(err.HasError());
    // Looks for this line among the others, as the failed batch may log errors of its own.
    EXPECT_TRUE(logging::ContainsText(L"failed to download file from uri: a/b.txt?f="));
}

TEST_F(FileManagerTest, DownloadByWispWithoutVersionAsksVersionOne) {
    Service().PutObject(kObject, content_);
    Service().Script("POST", "/project/file/doc/f1/download/url",
                     ScriptedAnswer::Json(200, R"({"code":10000,"data":{"fileUrlWithSAS":)" +
                                                   test::UrlJson(StorageUrl()) + "}}"));
    ErrorCode err;
    auto future = IFileManager::DownloadFileByWisp(L"f1", test::Wide(env_.destination), err);
    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success);
    EXPECT_EQ(test::ReadAll(env_.destination), content_);
    const auto requests = Service().RequestsTo("POST", "/project/file/doc/f1/download/url");
    ASSERT_EQ(requests.size(), 1u);
    // The call passes no version, so the "1" comes from the forwarder.
    EXPECT_EQ(requests[0].QueryParam("version"), "1");
}

TEST_F(FileManagerTest, UploadsNeverCompress) {
    Service().Script(
        "PUT", "/project/file/new",
        ScriptedAnswer::Json(200, R"({"fileOSSPath":"remote/a.bin","fileUrlWithSAS":)" +
                                      test::UrlJson(StorageUrl()) + "}"));
    ErrorCode err;
    auto future = IFileManager::UploadFile(test::Wide(env_.source), L"a.bin", L"remote", err);
    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success);
    const auto puts = Service().RequestsTo("PUT", kObject);
    ASSERT_EQ(puts.size(), 1u);
    // The header and the body are checked together: a compressed body sent without the header
    // would pass the first check alone.
    EXPECT_FALSE(puts[0].HasHeader("Content-Encoding"));
    EXPECT_EQ(puts[0].body, content_);
}

TEST_F(FileManagerTest, RelatedDatasetsAreAppended) {
    // The answers are used in order, one per query: a main dataset, a linked one, then a 404.
    Service().Script("GET", "/project/dwg/w1/version/2/bind-info",
                     {ScriptedAnswer::Json(200, R"({"code": 10000, "data": {
                          "mainDataset": {"datasetId": "m", "datasetName": "主",
                                          "datasetVersion": 4, "displayVersion": "V4"}}})"),
                      ScriptedAnswer::Json(200, R"({"code": 10000, "data": {
                          "linkedDatasets": [{"datasetId": "l1"}]}})"),
                      ScriptedAnswer::Json(404, "{}")});
    ErrorCode err;
    std::vector<RelatedDatasetInfo> datasets;
    ASSERT_TRUE(IFileManager::QueryFileRelatedDatasets("w1", 2, datasets, err));
    ASSERT_TRUE(IFileManager::QueryFileRelatedDatasets("w1", 2, datasets, err));
    // The same vector went into both queries, so m from the first must still stand before l1 from
    // the second.
    ASSERT_EQ(datasets.size(), 2u);
    EXPECT_EQ(datasets[0].datasetId, L"m");
    EXPECT_EQ(datasets[0].datasetName, L"主");
    EXPECT_EQ(datasets[0].datasetVersion, 4);
    EXPECT_EQ(datasets[0].displayVersion, L"V4");
    EXPECT_TRUE(datasets[0].mainDataset);
    EXPECT_EQ(datasets[1].datasetId, L"l1");
    // The flag follows the member the dataset came under, "mainDataset" or "linkedDatasets". The
    // linked entry carries only an id and is still accepted.
    EXPECT_FALSE(datasets[1].mainDataset);
    EXPECT_FALSE(IFileManager::QueryFileRelatedDatasets("w1", 2, datasets, err));
    // A failed query leaves the entries gathered so far as they were.
    EXPECT_EQ(datasets.size(), 2u);
}

TEST_F(FileManagerTest, RelationshipBindsTheTwoVersions) {
    Service().Script("POST", "/project/dataset/dwg/binding",
                     {ScriptedAnswer::Json(200, "{}"), ScriptedAnswer::Text(400, "refused")});
    ErrorCode err;
    // The two versions differ (2 and 5), so swapping them would show in the body below, where the
    // file's id and version travel as "dwgId" and "dwgVersion".
    EXPECT_TRUE(IFileManager::CreateFileDatasetRelationship("d1", 2, "w1", 5, err));
    EXPECT_EQ(test::BodyJson(*Service().LastRequest()),
              test::JsonOf(R"({"datasetId": "d1", "datasetVersion": 2, "dwgId": "w1",
                               "dwgVersion": 5})"));
    EXPECT_FALSE(IFileManager::CreateFileDatasetRelationship("d1", 2, "w1", 5, err));
    EXPECT_TRUE(err.HasError());
}

TEST_F(FileManagerTest, GetHandsOutOneObject) {
    ASSERT_NE(IFileManager::Get(), nullptr);
    EXPECT_EQ(IFileManager::Get(), IFileManager::Get());
}

}  // namespace
}  // namespace zel
