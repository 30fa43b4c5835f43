// Large files through the transfer functions, compared by MD5 with their source: a download
// served by nginx and an upload to a storage service of its own that takes large bodies. An
// executable of their own, so that the generous HTTP timeout they need on a busy machine does
// not slow the timeout cases of the other transfer tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "../transfer/TransferTestSupport.h"
#include "Bedrock/Md5.h"
#include "NginxFixture.h"
#include "ZelCommon/Control.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using test::Await;
using test::ScriptedAnswer;
using test::TransferFunctions;

// 300 MiB unless ZEL_LARGE_TRANSFER_MIB says otherwise (a sanitizer run may take less).
uintmax_t LargeSize() {
    const char* mib = std::getenv("ZEL_LARGE_TRANSFER_MIB");
    const uintmax_t size = mib ? std::strtoull(mib, nullptr, 10) : 0;
    return (size > 0 ? size : 300) << 20;
}

// The library reads its HTTP timeout once per process: set before the first request. A storage
// service that stores 300 MiB before it answers may stay silent for seconds under load.
constexpr int kLargeHttpTimeoutSeconds = 120;

class LargeTimeout : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(config::SetHttpTimeout(kLargeHttpTimeoutSeconds)); }
};
const auto* const kLargeTimeout = ::testing::AddGlobalTestEnvironment(new LargeTimeout);

class LargeTransferTest : public test::TransferFixture {};

TEST_F(LargeTransferTest, DownloadFromNginxMatchesTheSource) {
    if (!test::NginxFixture::Available()) {
        GTEST_SKIP() << "nginx is not installed";
    }
    test::NginxOptions options;
    options.requiredSignature = "large-signature";
    test::NginxFixture nginx(options);
    const auto source = nginx.CreateFile("large.bin", LargeSize());
    const auto& function = TransferFunctions()[3];
    ScriptAuthority(function, function.answer(nginx.Url("large.bin")));
    auto future = function.call(env_);
    const auto result = Await(future, std::chrono::seconds(240));
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->success) << result->code;
    EXPECT_EQ(fs::file_size(env_.destination), LargeSize());
    EXPECT_EQ(utils::md5(test::Wide(env_.destination)), utils::md5(test::Wide(source)));
}

TEST_F(LargeTransferTest, UploadArrivesWhole) {
    test::ScriptedServiceOptions options;
    options.maxRequestBytes = LargeSize() + (1 << 20);
    options.maxRecordedRequests = 0;  // the stored object is the one copy kept
    test::ScriptedService storage(options);
    const fs::path source = Folder() / "large-source.bin";
    {
        std::ofstream out(source, std::ios::binary);
        const size_t block = 1 << 20;
        for (uintmax_t offset = 0; offset < LargeSize(); offset += block) {
            out << test::NginxFixture::PatternBytes(offset, block);
        }
    }
    env_.source = source;
    const auto& function = TransferFunctions()[0];
    ScriptAuthority(function, function.answer(storage.StorageUrl("large.bin", kSignature)));
    auto future = function.call(env_);
    const auto result = Await(future, std::chrono::seconds(240));
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->success) << result->code;
    const auto stored = storage.StoredObject("/storage/large.bin");
    ASSERT_TRUE(stored);
    const fs::path copy = Folder() / "large-stored.bin";
    test::WriteAll(copy, *stored);
    EXPECT_EQ(stored->size(), LargeSize());
    EXPECT_EQ(utils::md5(test::Wide(copy)), utils::md5(test::Wide(source)));
    storage.Stop();
}

}  // namespace
}  // namespace zel
