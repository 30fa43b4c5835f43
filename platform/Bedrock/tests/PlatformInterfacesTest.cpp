/*
 * Pins down the contracts of the host-facing interfaces by installing small fakes and calling
 * through the base types. The bridge fake registers itself for its lifetime, the callback handler
 * logs which overload was reached, and events go either to the built-in recorder or to an
 * installed manager. Bridge, event manager and default path prefix are process-wide, so the tests
 * that change them put a known state back before they end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Bedrock/BaseConfigManager.h"
#include "Bedrock/Callback.h"
#include "Bedrock/Control.h"
#include "Bedrock/IZelBridge.h"
#include "Bedrock/IZelEventManager.h"

namespace zel {

// The library's definition of the opaque key, as its public header gives it.
enum DatasetMetaKey : int { SpaceConfigVersion = 0, AxisGridVersions = 1 };

namespace {

// Installs itself as the current bridge on construction and clears the pointer on destruction, so
// a test controls reachability by scope alone. Two of these alive at once would disturb each
// other, since the first to be destroyed clears the shared pointer.
class FakeBridge : public IZelBridge {
public:
    FakeBridge() { m_pBridge = this; }
    ~FakeBridge() override { m_pBridge = nullptr; }

    bool UpsertDatasetMeta(ErrorCode&, DatasetMetaKey key, const std::wstring& value,
                           const std::wstring&) override {
        // Key and value are kept so that a test can see what passed through the interface.
        lastKey = key;
        lastValue = value;
        return true;
    }
    std::wstring GetDatasetMeta(ErrorCode&, DatasetMetaKey,
                                const std::wstring& versionId) override {
        // Echoing the version id proves that the argument arrived: v7 comes back as meta:v7.
        return L"meta:" + versionId;
    }
    bool GetSpaceConfig(const std::wstring&, int, std::wstring&, ErrorCode&) override {
        return false;
    }
    bool GetSpaceConfigAllVersions(const std::wstring&, std::vector<int>&, ErrorCode&) override {
        return false;
    }
    bool GetAxisGridConfig(const std::wstring&, int, std::string&, ErrorCode&) override {
        return false;
    }
    bool GetAxisGridAllVersions(const std::wstring&, std::vector<int>& versions,
                                ErrorCode&) override {
        // Assignment replaces whatever the caller's vector held.
        versions = {1, 2};
        return true;
    }
    std::wstring GetProjectIdByModelingId(const std::string&, ErrorCode&) override { return L""; }
    bool CreateDatasetVersion(const std::string&, int, bool, const std::wstring&,
                              const std::wstring&, ErrorCode&) override {
        return false;
    }
    bool MarkPublish(std::string, int, const std::wstring&, ErrorCode&) override { return false; }
    bool TriggerVistexTranslateWorker(const std::string&, int, const std::wstring&,
                                      ErrorCode&) override {
        return false;
    }
    std::wstring GetFamilyFileUrl(const std::wstring&, const std::wstring&, const std::wstring&,
                                  ErrorCode&) override {
        return L"";
    }

    // Starts at a key other than the one the test sends, so a call that never arrived would show.
    DatasetMetaKey lastKey = SpaceConfigVersion;
    std::wstring lastValue;
};

TEST(PlatformInterfacesTest, BridgeIsReachableOnlyWhileInstalled) {
    EXPECT_EQ(nullptr, IZelBridge::GetBridge());
    {
        FakeBridge bridge;
        IZelBridge* installed = IZelBridge::GetBridge();
        // A fatal check, because the lines below call through this pointer.
        ASSERT_EQ(&bridge, installed);
        ErrorCode err;
        EXPECT_TRUE(installed->UpsertDatasetMeta(err, AxisGridVersions, L"[1,2]", L"v1"));
        EXPECT_EQ(AxisGridVersions, bridge.lastKey);
        EXPECT_EQ(L"meta:v7", installed->GetDatasetMeta(err, SpaceConfigVersion, L"v7"));
        std::vector<int> versions;
        EXPECT_TRUE(installed->GetAxisGridAllVersions(L"m", versions, err));
        EXPECT_EQ((std::vector<int>{1, 2}), versions);
    }
    // Leaving the inner scope destroyed the fake, which must make the bridge unreachable again.
    EXPECT_EQ(nullptr, IZelBridge::GetBridge());
}

// A handler that records which overload a completion reached.
class RecordingFileHandler : public IZelFileCallback {
public:
    using IZelFileCallback::on_complete;

    // Logs status and operation as one string, for example text:404:AcquireUploadAuthority, so
    // both the order of calls and the chosen overload can be compared in one step.
    void on_complete(int status, const std::wstring& text, const std::string& operation,
                     std::shared_ptr<ZelCallbackContext> context, ErrorCode&) override {
        calls.push_back("text:" + std::to_string(status) + ":" + operation);
        lastText = text;
        // A missing context counts as not propagating.
        sawPropagate = context && context->propagate;
    }
    // Logs the number of bytes instead of their content, so 3 bytes for GetFile give
    // bytes:200:GetFile:3.
    void on_complete(int status, const std::wstring&, const std::vector<unsigned char>& bytes,
                     const std::string& operation, std::shared_ptr<ZelCallbackContext>,
                     ErrorCode&) override {
        calls.push_back("bytes:" + std::to_string(status) + ":" + operation + ":" +
                        std::to_string(bytes.size()));
    }

    std::vector<std::string> calls;
    std::wstring lastText;
    bool sawPropagate = true;
};

TEST(PlatformInterfacesTest, ContextCarriesHandlerAndFlagToBothOverloads) {
    auto context = std::make_shared<ZelCallbackContext>();
    EXPECT_EQ(nullptr, context->handler);
    EXPECT_FALSE(context->propagate);

    auto handler = std::make_shared<RecordingFileHandler>();
    context->handler = handler;
    context->propagate = true;
    ErrorCode err;
    context->handler->on_complete(404, L"", "AcquireUploadAuthority", context, err);
    // The context's handler is cast to the file interface before the overload with bytes is
    // called. The cast yields null for a handler of another kind, hence the fatal check.
    auto asFile = std::dynamic_pointer_cast<IZelFileCallback>(context->handler);
    ASSERT_NE(nullptr, asFile);
    asFile->on_complete(200, L"", std::vector<unsigned char>(3, 0), "GetFile", context, err);
    EXPECT_EQ((std::vector<std::string>{"text:404:AcquireUploadAuthority", "bytes:200:GetFile:3"}),
              handler->calls);
    EXPECT_TRUE(handler->sawPropagate);
}

// Stands in for a host's own manager and keeps each event as kind, colon and text. It has no lock,
// so it suits publishing from the test's own thread.
class CountingEventManager : public IZelEventManager {
public:
    bool PublishEvent(int kind, const std::string& text) override {
        received.push_back(std::to_string(kind) + ":" + text);
        return true;
    }
    std::vector<std::string> received;
};

TEST(PlatformInterfacesTest, EventsReachTheRecorderOrTheInstalledManager) {
    bedrock::UseRecordingEventManager();
    // Events recorded by earlier tests would spoil the counts below.
    bedrock::ClearRecordedEvents();
    ASSERT_NE(nullptr, IZelEventManager::Get());
    // Publishing from another thread shows that the wait is woken or satisfied by an event the
    // waiting thread did not send itself.
    std::thread publisher([] { IZelEventManager::Get()->PublishEvent(4, "module_m1_res&3"); });
    EXPECT_TRUE(bedrock::WaitForRecordedEvents(1, std::chrono::seconds(10)));
    publisher.join();
    const std::vector<bedrock::RecordedEvent> events = bedrock::RecordedEvents();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(4, events[0].kind);
    EXPECT_EQ("module_m1_res&3", events[0].text);
    // One event is recorded and two are asked for, so the short wait must run out and report
    // false.
    EXPECT_FALSE(bedrock::WaitForRecordedEvents(2, std::chrono::milliseconds(10)));

    CountingEventManager host;
    bedrock::InstallEventManager(&host);
    EXPECT_EQ(&host, IZelEventManager::Get());
    IZelEventManager::Get()->PublishEvent(4, "module_m2_r&1");
    EXPECT_EQ(std::vector<std::string>{"4:module_m2_r&1"}, host.received);
    // The recorder still holds its single event, which shows that the second one went to the host
    // manager and not to both.
    EXPECT_EQ(1u, bedrock::RecordedEvents().size());

    // The installed manager is a local object, so it has to be taken out before it goes out of
    // scope.
    bedrock::InstallEventManager(nullptr);
    EXPECT_EQ(nullptr, IZelEventManager::Get());
    bedrock::UseRecordingEventManager();
    bedrock::ClearRecordedEvents();
    EXPECT_TRUE(bedrock::RecordedEvents().empty());
}

TEST(PlatformInterfacesTest, RecorderKeepsOnlyTheMostRecentEvents) {
    bedrock::UseRecordingEventManager();
    bedrock::ClearRecordedEvents();
    // Publishes five events more than the recorder holds, with texts counting up from 0. The
    // oldest five, 0 to 4, must drop out, which leaves 5 at the front and the limit plus 4 at the
    // back.
    for (size_t i = 0; i < bedrock::kMaxRecordedEvents + 5; ++i) {
        IZelEventManager::Get()->PublishEvent(4, std::to_string(i));
    }
    const std::vector<bedrock::RecordedEvent> events = bedrock::RecordedEvents();
    ASSERT_EQ(bedrock::kMaxRecordedEvents, events.size());
    EXPECT_EQ("5", events.front().text);
    EXPECT_EQ(std::to_string(bedrock::kMaxRecordedEvents + 4), events.back().text);
    // Empties the recorder, so a full buffer isn't carried into other tests.
    bedrock::ClearRecordedEvents();
}

TEST(PlatformInterfacesTest, DefaultPathPrefixIsSettable) {
    BaseConfigManager* config = BaseConfigManager::Get();
    ASSERT_NE(nullptr, config);
    EXPECT_EQ(config, BaseConfigManager::Get());
    // This relies on no earlier test in the process having left a prefix set, which is why the
    // test itself ends by restoring the empty one.
    EXPECT_EQ("", config->GetDefaultPathPrefix());
    bedrock::SetDefaultPathPrefix("/uploads");
    // The pointer fetched before the change must show the new prefix, so callers need not fetch
    // the manager again.
    EXPECT_EQ("/uploads", config->GetDefaultPathPrefix());
    bedrock::SetDefaultPathPrefix("");
}

}  // namespace
}  // namespace zel
