/*
 * Checks the gzip helpers in both directions: texts that must survive a round trip, and streams
 * that must be refused.
 */
#include <gtest/gtest.h>

#include "GzipCodec.h"
#include "NginxFixture.h"

namespace zel::test {
namespace {

TEST(GzipCodecTest, RoundTripsWhatItCompresses) {
    // The explicit length 7 keeps the NUL inside the last text: three bytes, the NUL, then "bin".
    const std::string cases[] = {"", "a", std::string(100000, 'z'),
                                 NginxFixture::PatternBytes(7, 1 << 20),
                                 std::string("\xe6\x95\xb0\0bin", 7)};
    for (const auto& data : cases) {
        const std::string gzipped = GzipCompress(data);
        EXPECT_TRUE(LooksGzipped(gzipped));
        // The limit is the exact size, so output that just fits must pass; for the empty text the
        // limit is 0.
        EXPECT_EQ(GzipDecompress(gzipped, data.size()), data) << data.size();
    }
}

TEST(GzipCodecTest, RefusesBrokenOrOversizedStreams) {
    const std::string data = NginxFixture::PatternBytes(0, 50000);
    const std::string gzipped = GzipCompress(data);
    struct Case {
        const char* name;
        std::string input;
        std::size_t limit;
    };
    // The limit case allows 49999 bytes for a stream that holds 50000.
    const Case cases[] = {
        {"not gzip", "plain text", 1000},
        {"truncated", gzipped.substr(0, gzipped.size() / 2), data.size()},
        {"trailing bytes", gzipped + "junk", data.size()},
        {"above the limit", gzipped, data.size() - 1},
        {"empty", "", 1000},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(GzipDecompress(c.input, c.limit)) << c.name;
    }
}

}  // namespace
}  // namespace zel::test
