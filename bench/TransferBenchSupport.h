#pragma once

// What the transfer benchmarks against curl share: the figures of a series of rounds, the
// signed nginx they download from, and the library pointed at a loopback service.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bedrock/Control.h"
#include "Bedrock/Utils.h"
#include "NginxFixture.h"
#include "ScriptedService.h"
#include "ZelCommon/Control.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Testing.h"

namespace zel::bench {

struct Figures {
    double median = 0;
    double low = 0;
    double high = 0;
};

// The values must not be empty.
inline Figures Spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// A loopback nginx whose files answer only URLs signed with "bench-signature".
inline std::unique_ptr<test::NginxFixture> SignedNginx() {
    if (!test::NginxFixture::Available()) {
        throw std::runtime_error("nginx is not installed");
    }
    test::NginxOptions options;
    options.requiredSignature = "bench-signature";
    return std::make_unique<test::NginxFixture>(options);
}

// The library's local folders under `localRoot`, every service key under `origin` + "/" + key,
// a long HTTP timeout and a quiet, bounded log capture.
inline void PointLibraryAt(const std::string& origin, const std::filesystem::path& localRoot) {
    bedrock::SetLocalRoot(utils::toWstring(localRoot.string()));
    config::SetHttpTimeout(120);
    ZelNetworkControl::RestrictToLoopback(true);
    logging::SetStandInDiagnosticsMuted(true);
    logging::SetCaptureLimit(1000);
    for (const auto& key : test::ScriptedService::ServiceKeys()) {
        config::SetServiceUrl(utils::toWstring(key), utils::toWstring(origin + "/" + key));
    }
}

}  // namespace zel::bench
