// Arbitrary bytes through the axis-grid document readers: as a configuration record, as the
// document a record carries, and as a document handed straight to the grid's readers. No input
// may crash, hang, leak or trip a sanitizer, and every grid made must write and load again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Bedrock/JsonWrapper.h"
#include "Bedrock/Utils.h"
#include "ZelLogging/Testing.h"
#include "datamodel/JsonDocument.h"
#include "project/AxisGrid.h"

namespace {

using namespace zel;

// Distances are taken between the first few curves only, so large inputs stay fast.
constexpr size_t kMeasuredCurves = 8;

std::string RecordCarrying(const std::string& document, int version) {
    JsonDocument record;
    record.Json().Add("version", version);
    record.Json().Add("configValue", document);
    record.Json().Add("id", "fuzz");
    return record.Json().ToString();
}

// What the writer makes of a loaded grid must itself load, into the same number of curves,
// and be valid UTF-8 whatever bytes came in.
void WriteAndReload(IAxisGrid& grid) {
    JsonDocument written;
    grid.SerializeToJson(written.Json());
    const std::string text = written.Json().ToString();
    const auto again = LoadAxisGridFromConfig(RecordCarrying(text, grid.GetVersion()));
    if (!utils::IsValidUtf8(text) || !again ||
        again->GetCurves().size() != grid.GetCurves().size()) {
        std::abort();
    }
}

void LoadRecord(const std::string& text) {
    if (const auto grid = LoadAxisGridFromConfig(text)) {
        WriteAndReload(*grid);
    }
}

// The readers the loader picks by schema version, on any parsed document.
void ReadDocument(const std::string& text) {
    JsonDocument document;
    if (!document.Json().Parse(text)) {
        return;
    }
    AxisGrid grid;
    grid.DeserializeFromJson(document.Json());
    LoadAxisCurves(grid, document.Json());
    LoadAxisCurveGroups(grid, document.Json());
    LoadAxisCurveGroups(grid, document.Json()["data"]["arrX"]);
    CreateAxisCurveFromJson(grid, document.Json());
    const auto curves = grid.GetCurves();
    const size_t measured = std::min<size_t>(curves.size(), kMeasuredCurves);
    for (size_t first = 0; first < measured; ++first) {
        for (size_t second = 0; second < measured; ++second) {
            grid.GetDistance(curves[first]->GetId(), curves[second]->GetId());
        }
    }
    WriteAndReload(grid);
}

}  // namespace

// The readers' log lines are not looked at here; keep the capture small.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    logging::SetCaptureLimit(16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LoadRecord(text);
    LoadRecord(RecordCarrying(text, 1));
    ReadDocument(text);
    return 0;
}
