// How long a transfer's objects live, and many transfers at once: the handler and its context
// are freed once the future is ready, whatever the outcome; 32 transfers on 8 threads each
// report exactly once.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TransferTestSupport.h"
#include "ZelLogging/Control.h"
#include "transfer/DownloadFileHandler.h"
#include "transfer/UploadFileHandler.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using test::Await;
using test::ScriptedAnswer;
using test::TransferFunctions;

// True once `expired` holds; false when `timeout` passes first.
template <typename Predicate>
bool Eventually(Predicate expired, std::chrono::seconds timeout = std::chrono::seconds(10)) {
    // The steady clock is not moved by changes of the system time, so the wait keeps its length.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so one that already holds returns without
    // sleeping.
    while (!expired()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // A weak_ptr offers nothing to wait on, so its expiry has to be polled.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A transfer started on the test's thread with only weak references kept to its handler and to
// the context of its chain.
struct Observed {
    std::future<PromiseData> future;
    std::weak_ptr<IZelCallback> handler;
    // The slot is shared because the first step fills it through its own copy of the pointer,
    // independent of where the Observed object is moved when it is returned.
    std::shared_ptr<std::weak_ptr<ZelCallbackContext>> context =
        std::make_shared<std::weak_ptr<ZelCallbackContext>>();
};

// Does by hand what a transfer function does, so that the test can watch the handler. The future
// is taken before the promise is moved, and the handler gets its promise and settings before
// StartTransfer, as the chain may finish at any time after that. The local shared_ptr ends with
// this function; from then on only the transfer keeps the handler alive.
template <typename Handler, typename Configure>
Observed StartObserved(Configure configure, transfer::TransferStep firstStep) {
    Observed observed;
    auto handler = std::make_shared<Handler>();
    std::promise<PromiseData> promise;
    observed.future = promise.get_future();
    handler->AdoptPromise(std::move(promise));
    configure(*handler);
    observed.handler = handler;
    transfer::StartTransfer(handler, handler->ChainError(),
                            [context = observed.context, firstStep](
                                ErrorCode& err, std::shared_ptr<ZelCallbackContext> ctx) {
                                *context = ctx;
                                // The context is moved on after its weak reference was stored, so
                                // this lambda keeps no strong reference that would prolong its
                                // life.
                                return firstStep(err, std::move(ctx));
                            });
    return observed;
}

// Describes both answers of the service. Where the first step is refused or gives no usable
// address, the storage status has no effect.
struct LifetimeCase {
    const char* name;
    bool upload;
    int authorityStatus;
    bool usableAddress;
    int storageStatus;
    bool success;
};

// The rows end the chain at different points: at the first answer, between the steps, and at a
// good or a refused second answer. Each of these paths has to let go of the handler and the
// context.
const LifetimeCase kLifetimeCases[] = {
    {"upload succeeds", true, 200, true, 200, true},
    {"upload authority refused", true, 403, true, 200, false},
    {"upload without a usable address", true, 200, false, 200, false},
    {"upload PUT refused", true, 200, true, 500, false},
    {"download succeeds", false, 200, true, 200, true},
    {"download GET refused", false, 200, true, 404, false},
};

class TransferLifetimeTest : public test::TransferFixture {};

// A reference cycle between handler, context and callbacks would keep the weak references from
// expiring, and the row in question would fail after ten seconds.
TEST_F(TransferLifetimeTest, HandlerAndContextAreFreedOnceTheFutureIsReady) {
    for (const auto& c : kLifetimeCases) {
        SCOPED_TRACE(c.name);
        // Index 0 is the plain upload and 3 the plain download, matching the handler types started
        // below.
        const auto& function = TransferFunctions()[c.upload ? 0 : 3];
        const std::string url = c.usableAddress ? StorageUrl() : "ftp://127.0.0.1/obj.bin";
        Service().Script(function.authorityMethod, function.authorityPath,
                         ScriptedAnswer::Json(c.authorityStatus, function.answer(url)));
        Service().PutObject(kObject, content_);
        // Any status other than 200 gets a short text. A good PUT gets an empty JSON object, a
        // good GET the content.
        Service().Script(c.upload ? "PUT" : "GET", kObject,
                         c.storageStatus != 200 ? ScriptedAnswer::Text(c.storageStatus, "no")
                         : c.upload             ? ScriptedAnswer::Json(200, "{}")
                                                : ScriptedAnswer::Bytes(200, content_));
        // Held here as well as by the handler, which does no harm to the check: only the handler
        // and the context are watched, not the bytes.
        const auto bytes = std::make_shared<const std::string>(content_);
        auto observed =
            c.upload ? StartObserved<transfer::UploadFileHandler>(
                           [&](transfer::UploadFileHandler& h) { h.SetUpload(bytes, false); },
                           [](ErrorCode& err, std::shared_ptr<ZelCallbackContext> ctx) {
                               return ZelWebService::AcquireUploadAuthorityAsync(err, L"a", L"p",
                                                                                 std::move(ctx));
                           })
                     : StartObserved<transfer::DownloadFileHandler>(
                           [&](transfer::DownloadFileHandler& h) {
                               h.SetLocalPath(test::Wide(env_.destination));
                           },
                           [](ErrorCode& err, std::shared_ptr<ZelCallbackContext> ctx) {
                               return ZelWebService::AcquireDownloadAuthorityAsync(err, L"remote",
                                                                                   std::move(ctx));
                           });
        const auto result = Await(observed.future);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->success, c.success);
        // The future can be ready a moment before the thread that fulfilled it drops its last
        // reference, so the expiry is awaited and not checked at once.
        EXPECT_TRUE(Eventually([&] { return observed.handler.expired(); }));
        EXPECT_TRUE(Eventually([&] { return observed.context->expired(); }));
        // Clears the way for the next row, which uses the same destination.
        fs::remove(env_.destination);
    }
}

// Eight threads start four transfers each, half of the 32 uploads and half downloads. Each result
// must be there and be a success, and the contents must not be mixed up between transfers.
TEST_F(TransferLifetimeTest, ThirtyTwoTransfersOnEightThreadsEachReportOnce) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 4;
    ZelNetworkControl::SetRetryLimitation(3);
    const auto& upload = TransferFunctions()[0];
    const auto& download = TransferFunctions()[3];
    // Uploads get an object of their own. Were they to use the one being downloaded, they would
    // replace the content that the downloads are compared with.
    const std::string upUrl = Service().StorageUrl("up.bin", kSignature);
    Service().Script(upload.authorityMethod, upload.authorityPath,
                     ScriptedAnswer::Json(200, upload.answer(upUrl)));
    Service().Script(download.authorityMethod, download.authorityPath,
                     ScriptedAnswer::Json(200, download.answer(StorageUrl())));
    Service().PutObject(kObject, content_);

    struct Slot {
        fs::path file;
        std::string content;
        bool upload;
        std::optional<PromiseData> result;
    };
    // Sized before the threads start and not resized later, so references to its elements stay
    // valid. Each thread touches only its own four slots, for instance 8 to 11 for thread 2, and
    // needs no lock for that.
    std::vector<Slot> slots(kThreads * kPerThread);
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].upload = i % 2 == 0;
        slots[i].file = Folder() / ("file-" + std::to_string(i) + ".bin");
        // Number and length make each content unique: slot 10 holds the 9 characters of "upload
        // 10" and 1010 times x, 1019 bytes. A mixed or shortened body is therefore noticed.
        slots[i].content = "upload " + std::to_string(i) + std::string(1000 + i, 'x');
        if (slots[i].upload) {
            test::WriteAll(slots[i].file, slots[i].content);
        }
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            std::vector<std::future<PromiseData>> futures;
            for (int k = 0; k < kPerThread; ++k) {
                auto& slot = slots[t * kPerThread + k];
                // Gone at the end of each round, while the transfer may still be running. A
                // transfer must therefore not hold on to the caller's ErrorCode.
                ErrorCode err;
                futures.push_back(
                    slot.upload
                        ? HttpClient::uploadFile(err, test::Wide(slot.file), L"n", L"p", false)
                        : HttpClient::downloadFile(L"remote", test::Wide(slot.file), err));
            }
            // Waiting begins only after all four transfers of the thread were started, so that
            // they overlap.
            for (int k = 0; k < kPerThread; ++k) {
                slots[t * kPerThread + k].result = Await(futures[k]);
            }
        });
    }
    // The slots may be read only after the join, which makes the results written by the threads
    // visible here.
    for (auto& thread : threads) {
        thread.join();
    }

    std::vector<std::string> sent;
    std::vector<std::string> uploaded;
    for (const auto& put : Service().RequestsTo("PUT", "/storage/up.bin")) {
        sent.push_back(put.body);
    }
    for (const auto& slot : slots) {
        ASSERT_TRUE(slot.result) << slot.file;
        EXPECT_TRUE(slot.result->success) << slot.file << utils::toString(slot.result->message);
        if (slot.upload) {
            uploaded.push_back(slot.content);
        } else {
            EXPECT_EQ(test::ReadAll(slot.file), content_);
        }
    }
    // Every file arrived whole; a PUT the busy service did not answer in time was sent again.
    std::sort(sent.begin(), sent.end());
    // unique removes only neighbours that are equal, hence the sort before it. It folds repeated
    // PUTs into one, and the comparison then fails for a body that is missing as well as for one
    // nobody sent.
    sent.erase(std::unique(sent.begin(), sent.end()), sent.end());
    std::sort(uploaded.begin(), uploaded.end());
    EXPECT_EQ(sent, uploaded);
    EXPECT_FALSE(test::AnyLogLineHolds(L"[END_SET_FALSE_TO_PROMISE]"));
}

// Calls Finish directly, without a running chain. A promise accepts one value and throws on a
// second, so the handler has to drop the later report and log it. The two reports differ in flag,
// code and text, which shows that the first one was kept.
TEST_F(TransferLifetimeTest, ASecondReportChangesNothingAndIsLogged) {
    auto handler = std::make_shared<transfer::UploadFileHandler>();
    std::promise<PromiseData> promise;
    auto future = promise.get_future();
    handler->AdoptPromise(std::move(promise));
    handler->Finish(nullptr, PromiseData(false, 404, L"first"));
    handler->Finish(nullptr, PromiseData(true, 200, L"second"));
    const auto result = Await(future);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->code, 404);
    EXPECT_EQ(result->message, L"first");
    EXPECT_TRUE(test::AnyLogLineHolds(L"[END_SET_FALSE_TO_PROMISE]"));
}

}  // namespace
}  // namespace zel
