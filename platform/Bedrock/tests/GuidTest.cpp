/*
 * Checks the two id generators, upper-case wide text from utils and lower-case narrow text from
 * uuid, and the check of GUID texts. The generators are random, so the tests look at the form of
 * many ids and at their being distinct, not at fixed values.
 */
#include "Bedrock/Guid.h"

#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Bedrock/Utils.h"

namespace zel {
namespace {

TEST(GuidTest, GuidIsUpperCaseVersionFour) {
    // The fixed 4 is the version digit. The digit after the next dash carries the variant, whose
    // top two bits are 1 and 0, which leaves 8, 9, A and B.
    const std::wregex form(L"[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    for (int i = 0; i < 50; ++i) {
        const std::wstring guid = utils::generateGuid();
        EXPECT_TRUE(std::regex_match(guid, form)) << utils::toString(guid);
    }
}

TEST(GuidTest, UuidIsLowerCaseVersionFour) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (int i = 0; i < 50; ++i) {
        const std::string id = uuid::newUUIDV4();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        EXPECT_TRUE(uuid::IsValidGUID(id));
    }
}

TEST(GuidTest, IdsFromManyThreadsAreAllNew) {
    constexpr int kThreads = 8;
    constexpr int kEach = 500;
    std::mutex mutex;
    std::set<std::string> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // Ids are gathered without the lock and merged once at the end; locking around each id
            // would keep the generators from running side by side.
            std::vector<std::string> local;
            for (int i = 0; i < kEach; ++i) {
                local.push_back(uuid::newUUIDV4());
                local.push_back(utils::toString(utils::generateGuid()));
            }
            std::lock_guard<std::mutex> lock(mutex);
            seen.insert(local.begin(), local.end());
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // 8 threads * 500 rounds * 2 ids = 8000. A set drops repeats, so one duplicate would make it
    // smaller.
    EXPECT_EQ(static_cast<size_t>(kThreads * kEach * 2), seen.size());
}

TEST(GuidTest, ValidGuidTexts) {
    // Only the form counts, not the version: the accepted texts have 1 as their version digit.
    // Braces are allowed only as a pair, and the dashes have to be there.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", true},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301", true},
        {"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}", true},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C330", false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C33011", false},
        {"3F2504E04F8911D39A0C0305E82C3301", false},
        {"3F2504E0-4F89-11D3-9A0C_0305E82C3301", false},
        {"3G2504E0-4F89-11D3-9A0C-0305E82C3301", false},
        {"{3F2504E0-4F89-11D3-9A0C-0305E82C3301", false},
        {"(3F2504E0-4F89-11D3-9A0C-0305E82C3301)", false},
        {"", false},
        {"p1/../x", false},
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(valid, uuid::IsValidGUID(text)) << text;
    }
}

}  // namespace
}  // namespace zel
