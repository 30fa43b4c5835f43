// HttpClient::downloadBatchFiles against the scripted service and a storage that holds its
// answers: at most six downloads at a time, one report after the last one ended, the files in
// their places; a failure stops further starts and is the one reported; arguments and server
// paths that would leave the dataset's cache folder are refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BatchTestSupport.h"
#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "HttpClientTransfer.h"
#include "OperationTestSupport.h"
#include "ZelLogging/Testing.h"
#include "transfer/DownloadBatchFilesHandler.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using test::Await;
using test::ScriptedAnswer;

// Runs whole batch downloads against a scripted service and a storage that holds each answer back
// until it is opened. A typical test puts files into the storage, scripts the authority answer
// that maps seed paths to storage addresses, starts the batch and waits for its future. The
// outcome is then read from several sides: the future's PromiseData, the reports in caller_, err_,
// the storage's arrivals, the captured log lines and the files on disk. Arrivals and reports pile
// up within a test, so tests that loop over cases count from a remembered number or put a new
// recorder into caller_ before the next Start.
class BatchDownloadTest : public test::BatchFixture {
protected:
    // Entries e0..e<count-1> with seed paths "seed/dir/e<i>.bin", each holding its own bytes.
    std::vector<std::pair<std::string, std::string>> Entries(int count) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (int i = 0; i < count; ++i) {
            const auto name = "e" + std::to_string(i) + ".bin";
            // The storage knows the file by its bare name while the seed path carries folders. The
            // content repeats the name, so two files swapped on the way to disk would fail the
            // comparison.
            storage_.Put(name, "bytes of " + name);
            entries.emplace_back("seed/dir/" + name, storage_.Url(name));
        }
        return entries;
    }

    static std::vector<std::string> SeedsOf(
        const std::vector<std::pair<std::string, std::string>>& entries) {
        std::vector<std::string> seeds;
        for (const auto& entry : entries) {
            seeds.push_back(entry.first);
        }
        return seeds;
    }

    // Builds a new context per call around whatever caller_ points to at that moment, so a test
    // that wants a new recorder must replace caller_ before calling this. err_ is handed over as
    // it is and not reset between calls.
    std::future<PromiseData> Start(const std::vector<std::string>& seeds,
                                   const std::string& folder = "seed",
                                   const std::string& datasetId = kDataset) {
        auto context = std::make_shared<ZelCallbackContext>();
        context->handler = caller_;
        return HttpClient::downloadBatchFiles(err_, folder, datasetId, seeds, context);
    }

    // Valid for batches started with folder "seed". The first segment of a seed path gives way to
    // that folder, and the rest is kept below it.
    fs::path Placed(const std::string& name) const { return DatasetFolder() / "seed/dir" / name; }

    size_t AuthorityRequests() {
        return Service().RequestsTo("POST", test::BatchAuthorityPath(kDataset)).size();
    }

    std::shared_ptr<test::RecordingCallback> caller_ = std::make_shared<test::RecordingCallback>();
    // A failure during the batch lands here, which is why tests look at it only after the future
    // has been awaited.
    ErrorCode err_;
};

// Seven is the smallest batch that shows both the ceiling of six and that a freed place is filled
// again.
TEST_F(BatchDownloadTest, SevenFilesSixAtATimeOneReport) {
    const auto entries = Entries(7);
    ScriptBatchAuthority(entries);
    auto future = Start(SeedsOf(entries));

    ASSERT_TRUE(storage_.WaitForInFlight(6));
    // Nothing answered yet, so a seventh request would be one too many.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(storage_.Arrivals().size(), 6u);
    storage_.OpenAll();

    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success);
    EXPECT_EQ(result->code, 200);
    EXPECT_EQ(result->message, L"success to batch download files");
    // The peak over the whole run. It also covers the time after the gates opened, which the count
    // of arrivals above cannot.
    EXPECT_EQ(storage_.MaxInFlight(), 6u);
    const auto arrivals = storage_.Arrivals();
    ASSERT_EQ(arrivals.size(), 7u);
    // The seventh request may only come in after at least one answer has gone out. It is a lower
    // bound because several of the six can be answered before the seventh arrives.
    EXPECT_GE(arrivals[6].answeredBefore, 1u);
    for (const auto& [seed, url] : entries) {
        const auto name = fs::path(seed).filename().string();
        EXPECT_EQ(test::ReadAll(Placed(name)), "bytes of " + name) << name;
    }
    const auto reports = caller_->Reports();
    // Seven files give one report, and its text stays empty on success; the success message
    // travels in the future alone.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].status, 200);
    EXPECT_EQ(reports[0].text, L"");
    EXPECT_EQ(reports[0].operation, "BatchDownloadAction");
    EXPECT_FALSE(err_.HasError());
    // The seeds went out normalised, in order.
    const auto request = Service().RequestsTo("POST", test::BatchAuthorityPath(kDataset));
    // One request asks for the whole batch: seven seeds make seven elements in its body.
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(test::BodyJson(request[0]).size(), 7u);
}

// With eight entries, e0 to e5 start and e6 and e7 wait for a place, so a start after the failure
// would show up as a seventh arrival.
TEST_F(BatchDownloadTest, AFailureStopsFurtherStartsAndTheFirstOneIsReported) {
    const auto entries = Entries(8);
    storage_.Put("e1.bin", "", 404);
    storage_.Put("e3.bin", "", 500);
    ScriptBatchAuthority(entries);
    auto future = Start(SeedsOf(entries));

    ASSERT_TRUE(storage_.WaitForInFlight(6));
    storage_.Open("e1.bin");
    // No other answer is let go until the client has logged the 404. If all gates opened at once,
    // the 500 could be handled first, or a success could free a place and start e6, and the code
    // and counts expected below would vary from run to run.
    ASSERT_TRUE(logging::WaitForLine(
        [](const logging::LogRecord& line) {
            return line.message.find(L"entry failed with status 404") != std::wstring::npos;
        },
        std::chrono::seconds(20)));
    storage_.Open("e3.bin");
    storage_.OpenAll();

    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->success);
    EXPECT_EQ(result->code, 404);
    // Still the first six: neither the failed entries nor the four that ended well made room for
    // e6 or e7.
    EXPECT_EQ(storage_.Arrivals().size(), 6u);
    const auto reports = caller_->Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].status, 404);
    EXPECT_EQ(reports[0].operation, "BatchDownloadAction");
    // The recorder reads the error state inside on_complete, so this shows that the error was
    // already set when the caller was told, not just afterwards.
    EXPECT_TRUE(reports[0].errorHeld);
    EXPECT_TRUE(err_.HasError());
    // Two entries failed, but the batch logs its failure once.
    EXPECT_EQ(logging::CountLines(logging::LogLevel::Error, L"failed to batch download files"), 1u);
    // Downloads already under way when the 404 came are neither cancelled nor undone; their files
    // are put in place although the batch fails.
    for (const char* done : {"e0.bin", "e2.bin", "e4.bin", "e5.bin"}) {
        EXPECT_TRUE(fs::exists(Placed(done))) << done;
    }
    // e1 and e3 failed in the storage, e6 and e7 were never requested.
    for (const char* absent : {"e1.bin", "e3.bin", "e6.bin", "e7.bin"}) {
        EXPECT_FALSE(fs::exists(Placed(absent))) << absent;
    }
}

// A download that arrived but could not be moved into place fails the batch, even as its last
// entry.
TEST_F(BatchDownloadTest, AFileThatCannotBePlacedFailsTheBatch) {
    const auto entries = Entries(2);
    storage_.OpenAll();
    // Only the answer's path for the second entry is changed; the seeds sent are still the usual
    // ones. The place on disk follows the path in the answer.
    ScriptBatchAuthority({entries[0], {"seed/blocked/e1.bin", entries[1].second}});
    fs::create_directories(DatasetFolder() / "seed");
    // A plain file named "blocked" makes it impossible to create the folder of that name. Unlike a
    // folder without write permission, this also stops a superuser.
    test::WriteAll(DatasetFolder() / "seed" / "blocked", "a file where a folder is needed");
    auto future = Start(SeedsOf(entries));
    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->success);
    // A failure code and the reason, never 200 with an empty text.
    EXPECT_EQ(result->code, TransferResultCode::LocalWriteFailed);
    EXPECT_NE(result->message.find(L"the file of seed seed/blocked/e1.bin could not be written: "),
              std::wstring::npos)
        << utils::toString(result->message);
    // Both files were fetched, so the failure comes from putting the second one in place and not
    // from its download.
    EXPECT_EQ(storage_.Arrivals().size(), 2u);
    ASSERT_EQ(caller_->Reports().size(), 1u);
    EXPECT_EQ(caller_->Reports()[0].status, TransferResultCode::LocalWriteFailed);
    // On failure the caller's report carries the same reason as the future, whereas a successful
    // batch reports an empty text.
    EXPECT_EQ(caller_->Reports()[0].text, result->message);
    EXPECT_TRUE(err_.HasError());
}

// Names and paths the file system cannot take are refused before their download, with the
// reason; a link planted inside the dataset's folder is never followed.
TEST_F(BatchDownloadTest, AnEntryThatCannotBeWrittenSaysWhy) {
    // Builds "a", twenty segments of "/" plus 240 characters, and "/x.bin": 1 + 20 * 241 + 6 =
    // 4827 characters. Each name stays below the 255-byte limit, so only the length of the whole
    // path can be the reason for the refusal.
    std::string deepPath = "a";
    for (int i = 0; i < 20; ++i) {
        deepPath += "/" + std::string(240, 'd');
    }
    deepPath += "/x.bin";
    const fs::path outside = Folder() / "outside";
    // The first two cases are refused on the path's text alone. The other two have a link where a
    // folder is expected, which is found out only when the file is to be written, hence the
    // different code.
    const struct {
        const char* name;
        std::string seedPath;
        std::optional<fs::path> link;  // made a link to `outside`
        int code;
        std::wstring says;
    } cases[] = {
        {"300-character name", "a/" + std::string(300, 'n'), std::nullopt,
         TransferResultCode::Refused,
         L"a name in the local path is too long to be written (300 bytes, at most 255)"},
        {"4.8k path", deepPath, std::nullopt, TransferResultCode::Refused,
         L"the local path is too long to be written"},
        {"a link planted in the folder", "a/linked/x.bin", DatasetFolder() / "seed" / "linked",
         TransferResultCode::LocalWriteFailed,
         L"no folder but a link or a file stands at \"linked\""},
        {"the dataset's folder a link", "a/x.bin", DatasetFolder(),
         TransferResultCode::LocalWriteFailed,
         L"no folder but a link or a file stands at \"ds-1\""},
    };
    storage_.Put("f.bin", "entry bytes");
    storage_.OpenAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(outside);
        if (c.link) {
            // The link's parent has to exist before the link can be made. In the last case that
            // parent is the cache folder, and the link takes the place of the dataset folder
            // itself.
            fs::create_directories(c.link->parent_path());
            fs::create_directory_symlink(outside, *c.link);
        }
        ScriptBatchAuthority({{c.seedPath, storage_.Url("f.bin")}});
        const auto before = storage_.Arrivals().size();
        auto future = Start({"a/x.bin"});
        const auto result = Await(future);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->success);
        EXPECT_EQ(result->code, c.code);
        EXPECT_NE(result->message.find(c.says), std::wstring::npos)
            << utils::toString(result->message);
        // Cases with a link fetch the file first and fail while placing it, which makes one more
        // arrival. Paths that are too long are refused before their request and add none.
        EXPECT_EQ(storage_.Arrivals().size(), before + (c.link ? 1 : 0));
        ASSERT_EQ(caller_->Reports().size(), 1u);
        EXPECT_EQ(caller_->Reports()[0].status, c.code);
        // A write that followed the link would have left its file here.
        EXPECT_TRUE(fs::is_empty(outside));
        std::error_code error;
        // Removing a link leaves its target alone. A real folder that is not empty makes this call
        // fail, which is ignored through the error code, and the next line then clears the folder.
        fs::remove(DatasetFolder(), error);  // the link alone, when it is one
        fs::remove_all(DatasetFolder());
        caller_ = std::make_shared<test::RecordingCallback>();
    }
}

// Entry paths of the service's answer: where each lands, or that the batch refuses it without a
// request for it and without writing anywhere.
TEST_F(BatchDownloadTest, EntryPathsLandInsideTheDatasetFolderOrAreRefused) {
    // The first segment is replaced by the local folder: "a/b/c.txt" lands at "seed/b/c.txt".
    // Segments that are empty, "." or ".." are refused wherever they lead; "a/b/../../x.txt" would
    // still end inside the dataset folder and is refused all the same. Backslashes and a drive
    // such as "C:" are refused too.
    const struct {
        const char* seedPath;
        const char* placed;  // below the dataset folder; null when refused
        const wchar_t* logged;
    } cases[] = {
        {"a/b/c.txt", "seed/b/c.txt", L""},
        {"a/c.txt", "seed/c.txt", L""},
        {"c.txt", nullptr, L"invalid seed which has no '/'"},
        {"a/", nullptr, L"invalid seed path: a/"},
        {"a/../../../outside.txt", nullptr, L"invalid seed path"},
        {"a/b/../../x.txt", nullptr, L"invalid seed path"},
        {"a/./x.txt", nullptr, L"invalid seed path"},
        {"a//x.txt", nullptr, L"invalid seed path"},
        {"a/b\\..\\..\\x.txt", nullptr, L"invalid seed path"},
        {"a/C:/x.txt", nullptr, L"invalid seed path"},
        {"a/..", nullptr, L"invalid seed path"},
        {"/../x.txt", nullptr, L"invalid seed path"},
    };
    storage_.Put("f.bin", "entry bytes");
    storage_.OpenAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seedPath);
        // Several cases expect the same text, so a line left over from the case before would
        // satisfy the check.
        logging::ClearCapture();
        ScriptBatchAuthority({{c.seedPath, storage_.Url("f.bin")}});
        const auto before = storage_.Arrivals().size();
        // The requested seed is the same in each case; what varies is the path the service answers
        // with.
        auto future = Start({"a/b/c.txt"});
        const auto result = Await(future);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->success, c.placed != nullptr);
        if (c.placed) {
            EXPECT_EQ(test::ReadAll(DatasetFolder() / c.placed), "entry bytes");
            // Clears the placed file so that the listing below and the next case start from the
            // source file alone.
            fs::remove_all(DatasetFolder());
        } else {
            EXPECT_EQ(result->code, 400);
            EXPECT_EQ(storage_.Arrivals().size(), before);
            EXPECT_TRUE(logging::ContainsText(c.logged));
        }
        // The listing covers the test's entire folder and not just the dataset's, so a file that
        // landed beside the dataset folder, or a partial one left behind, would be seen as well.
        EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"source.bin"});
    }
}

// An id of "." or ".." would name the cache folder or its parent, and "x/../.." is relative but
// climbs out of the dataset folder. These are caught before any request is made.
TEST_F(BatchDownloadTest, RefusedArgumentsSendNothing) {
    const struct {
        const char* name;
        std::vector<std::string> seeds;
        std::string folder;
        std::string datasetId;
        std::wstring message;
    } cases[] = {
        {"no seeds", {}, "seed", kDataset, L"no download seed"},
        {"dataset id with a separator", {"a/b.txt"}, "seed", "ds/../..", L"invalid dataset id"},
        {"dataset id ..", {"a/b.txt"}, "seed", "..", L"invalid dataset id"},
        {"dataset id .", {"a/b.txt"}, "seed", ".", L"invalid dataset id"},
        {"dataset id with a backslash", {"a/b.txt"}, "seed", "a\\b", L"invalid dataset id"},
        {"absolute folder", {"a/b.txt"}, "/etc", kDataset, L"invalid local folder"},
        {"folder leaving the dataset", {"a/b.txt"}, "x/../..", kDataset, L"invalid local folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto future = Start(c.seeds, c.folder, c.datasetId);
        const auto result = Await(future);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->success);
        EXPECT_EQ(result->code, 400);
        EXPECT_EQ(result->message, c.message);
    }
    // Nothing is cleared inside the loop, so this zero and the empty report list hold for all
    // cases together. Arguments refused this early are told through the future only, and the
    // caller's handler is not called.
    EXPECT_EQ(Service().RequestCount(), 0u);
    EXPECT_TRUE(caller_->Reports().empty());
    EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"source.bin"});
}

// An empty id gets past the argument checks and fails when the authority request is prepared. The
// batch is running by then, so the caller's handler does get a report, unlike with the refused
// arguments above, and still nothing is sent.
TEST_F(BatchDownloadTest, EmptyDatasetIdIsRefusedByTheAuthorityRequest) {
    auto future = Start({"a/b.txt"}, "seed", "");
    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->success);
    EXPECT_EQ(result->code, 400);
    EXPECT_EQ(result->message, L"dataset id is empty");
    test::ExpectGenericFailure(err_, ErrorValue::FAILED, L"dataset id is empty");
    EXPECT_EQ(Service().RequestCount(), 0u);
    ASSERT_EQ(caller_->Reports().size(), 1u);
    EXPECT_EQ(caller_->Reports()[0].status, 400);
}

// Authority answers that give no entry to fetch: a refusal, and answers the reader cannot use.
TEST_F(BatchDownloadTest, UnusableAuthorityAnswersFailOnce) {
    // The code is the HTTP status of the authority answer. Four of the cases fail with code 200,
    // so a caller has to look at success and not at the code to tell whether the batch worked.
    const struct {
        const char* name;
        ScriptedAnswer answer;
        int code;
    } cases[] = {
        {"refused", ScriptedAnswer::Json(403, R"({"msg":"no right"})"), 403},
        {"no data", ScriptedAnswer::Json(200, R"({"code":10000})"), 200},
        {"data not an array", ScriptedAnswer::Json(200, R"({"code":10000,"data":{}})"), 200},
        {"empty list", ScriptedAnswer::Json(200, R"({"code":10000,"data":[]})"), 200},
        {"not an object", ScriptedAnswer::Json(200, R"([1,2])"), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        caller_ = std::make_shared<test::RecordingCallback>();
        Service().Script("POST", test::BatchAuthorityPath(kDataset), c.answer);
        auto future = Start({"a/b.txt"});
        const auto result = Await(future);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->success);
        EXPECT_EQ(result->code, c.code);
        ASSERT_EQ(caller_->Reports().size(), 1u);
        EXPECT_EQ(caller_->Reports()[0].status, c.code);
    }
    // Without a usable entry the storage is never asked, in any of the cases.
    EXPECT_TRUE(storage_.Arrivals().empty());
}

TEST_F(BatchDownloadTest, WithoutCallerContextOnlyTheFutureReports) {
    const auto entries = Entries(2);
    storage_.OpenAll();
    ScriptBatchAuthority(entries);
    // Calls the client directly because Start would always supply a context.
    auto future = HttpClient::downloadBatchFiles(err_, "seed", kDataset, SeedsOf(entries), nullptr);
    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success);
    EXPECT_TRUE(fs::exists(Placed("e1.bin")));
}

// Nothing holds the handler once the batch has reported, whatever the outcome.
TEST_F(BatchDownloadTest, TheHandlerIsFreedOnceTheBatchHasReported) {
    const auto entries = Entries(3);
    storage_.OpenAll();
    // The body is the same in both rounds, so the status alone decides between the success path
    // and the failure path.
    for (const int authorityStatus : {200, 403}) {
        SCOPED_TRACE(authorityStatus);
        Service().Script(
            "POST", test::BatchAuthorityPath(kDataset),
            ScriptedAnswer::Json(authorityStatus, test::BatchAuthorityAnswer(entries)));
        // Watches the handler without keeping it alive.
        std::weak_ptr<transfer::DownloadBatchFilesHandler> observed;
        std::future<PromiseData> future;
        {
            // The test's only owning pointer ends with this block. From there on the running batch
            // has to keep its handler alive until it has reported.
            auto handler = std::make_shared<transfer::DownloadBatchFilesHandler>();
            std::promise<PromiseData> promise;
            // The future must be taken before the promise is moved into the handler, since a
            // moved-from promise has no state left to give one.
            future = promise.get_future();
            handler->AdoptPromise(std::move(promise));
            handler->Configure("seed", kDataset, nullptr, err_);
            handler->Start(SeedsOf(entries));
            observed = handler;
        }
        const auto result = Await(future);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->success, authorityStatus == 200);
        // The future can become ready while the thread that fulfilled it still holds the handler
        // for a moment. The check therefore polls for up to ten seconds instead of looking once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!observed.expired() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(observed.expired());
    }
}

}  // namespace
}  // namespace zel
