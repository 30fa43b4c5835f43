// The axis-grid configuration document: the writer, the readers of schema versions 1 to 3 and
// the loader of a configuration record, with their refusals and log lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AxisTestSupport.h"
#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"
#include "OperationTestSupport.h"
#include "ZelLogging/Testing.h"
#include "project/AxisGrid.h"

namespace zel::test {
namespace {

// A configuration record carrying `document` as its "configValue".
std::string Record(const std::string& document, int version = 1, const std::string& id = "cfg") {
    JsonDocument record;
    record.Json().Add("version", version);
    // The document goes in as a JSON string, not as a nested object, so its quotes are escaped and
    // the loader has to parse twice: the record first, then this text.
    record.Json().Add("configValue", document);
    record.Json().Add("id", id);
    return record.Json().ToString();
}

// The order is the grid's and not the document's: the schema 2 row below reads "b" before "a" and
// expects a, b. GetId gives a curve without an id a new one, so calling this can change the
// curves.
std::vector<std::wstring> CurveIds(const IAxisGrid& grid) {
    std::vector<std::wstring> ids;
    for (auto* curve : grid.GetCurves()) {
        ids.push_back(curve->GetId());
    }
    return ids;
}

// Builds complete log lines, prefix included, because the tests compare whole lists of lines with
// ErrorLines(). That makes a surplus line fail as surely as a missing one.
std::vector<std::wstring> Tagged(std::initializer_list<const wchar_t*> messages) {
    std::vector<std::wstring> lines;
    for (const wchar_t* message : messages) {
        lines.push_back(std::wstring(L"[ZELSDK]") + message);
    }
    return lines;
}

class AxisGridDocumentTest : public ::testing::Test {
protected:
    // The log capture is shared by the tests of the process, so lines of an earlier test would
    // otherwise be counted here. Tests that loop over rows and check the log for messages clear it
    // again per row.
    void SetUp() override { logging::ClearCapture(); }
};

// This text is in exactly the form the writer produces, with its member order, the decimals on
// whole numbers and len and dir agreeing with the points, because it is compared byte for byte
// after a load and a write. L1 has many values that differ from the defaults, so a member lost on
// the way would show. When a member is added to the writer, it has to be added here too.
constexpr const char* kSchema3 =
    R"({"appKey":"BIM-MODEL","schemaVersion":3,"schemaKey":"GridConfig","data":{"axis":{"lines":[)"
    R"({"curveType":"axisLine","id":"L1","name":"轴 1","startTagVis":true,"endTagVis":false,)"
    R"("startExt":1500.0,"endExt":3000.0,"startElbowLength":0.0,"endElbowLength":250.0,)"
    R"("verticalMin":-100.0,"verticalMax":12000.0,"diameter":800.0,"min":0.0,"max":1.0,)"
    R"("len":10.0,"dir":{"x":1.0,"y":0.0,"z":0.0},"curve":{"startPt":{"x":0.0,"y":0.0,"z":0.0},)"
    R"("endPt":{"x":10.0,"y":0.0,"z":0.0}}},)"
    R"({"curveType":"axisLine","id":"L2","name":"Ä-2 😀","startTagVis":false,"endTagVis":true,)"
    R"("startExt":3000.0,"endExt":3000.0,"startElbowLength":0.0,"endElbowLength":0.0,)"
    R"("verticalMin":0.0,"verticalMax":0.0,"diameter":3000.0,"min":0.0,"max":0.0,"len":10.0,)"
    R"("dir":{"x":1.0,"y":0.0,"z":0.0},"curve":{"startPt":{"x":0.0,"y":5.0,"z":0.0},)"
    R"("endPt":{"x":10.0,"y":5.0,"z":0.0}}}],"arcs":[)"
    R"({"curveType":"axisArc","id":"Q1","name":"弧","startTagVis":true,"endTagVis":true,)"
    R"("startExt":3000.0,"endExt":3000.0,"startElbowLength":0.0,"endElbowLength":0.0,)"
    R"("verticalMin":0.0,"verticalMax":0.0,"diameter":3000.0,"min":0.0,"max":0.0,)"
    R"("curve":{"startPt":{"x":1.0,"y":0.0,"z":0.0},"endPt":{"x":-1.0,"y":0.0,"z":0.0},)"
    R"("middlePt":{"x":0.0,"y":1.0,"z":0.0}}}]},"id":"cfg"}})";

TEST_F(AxisGridDocumentTest, EmptyGridWritesEmptyArraysInDocumentOrder) {
    AxisGrid grid;
    // Without an id of its own the grid would write a fresh GUID, and the text could not be
    // compared.
    grid.SetId("g-1");
    // Both arrays are written even when they are empty, so a reader finds "lines" and "arcs" in
    // place.
    EXPECT_EQ(WrittenText(grid),
              R"({"appKey":"BIM-MODEL","schemaVersion":3,"schemaKey":"GridConfig",)"
              R"("data":{"axis":{"lines":[],"arcs":[]},"id":"g-1"}})");
    EXPECT_EQ(grid.GetId(), "g-1");
}

TEST_F(AxisGridDocumentTest, GridWithoutIdGetsAGuidOnFirstWriteAndKeepsIt) {
    const auto grid = IAxisGrid::Create();
    // Writing a grid makes and stores its missing id, whereas writing a curve leaves an empty id
    // empty. The id is therefore asked for after the write.
    const std::string first = WrittenText(*grid);
    const std::string id = grid->GetId();
    EXPECT_TRUE(uuid::IsValidGUID(id));
    EXPECT_NE(first.find(R"("id":")" + id + "\""), std::string::npos);
    // Equal text means that the second write used the stored GUID and did not make another.
    EXPECT_EQ(WrittenText(*grid), first);
}

TEST_F(AxisGridDocumentTest, SchemaThreeRecordLoadsAndWritesBackTheSameBytes) {
    // The record id has to be the same "cfg" as the one inside the document: the grid takes its id
    // from the record and writes it into "data", so another id would change the bytes.
    const auto grid = LoadAxisGridFromConfig(Record(kSchema3, 7, "cfg"));
    ASSERT_TRUE(grid);
    // This is the version of the record, not the schema version, and the written document does not
    // carry it.
    EXPECT_EQ(grid->GetVersion(), 7);
    EXPECT_EQ(grid->GetId(), "cfg");
    EXPECT_EQ(CurveIds(*grid), (std::vector<std::wstring>{L"L1", L"L2", L"Q1"}));
    EXPECT_EQ(grid->FindCurve(L"L2")->GetName(), L"Ä-2 😀");
    EXPECT_EQ(grid->FindCurve(L"Q1")->GetCurveType(), CurveType::AxisArc);
    // The lines run parallel along y=0 and y=5.
    EXPECT_DOUBLE_EQ(grid->GetDistance(L"L1", L"L2"), 5.0);
    EXPECT_EQ(WrittenText(*grid), kSchema3);
    EXPECT_TRUE(ErrorLines().empty());
}

// The grid's id comes from the record; the document's own "data"."id" plays no part.
TEST_F(AxisGridDocumentTest, RecordIdIsTheGridIdWhateverTheDocumentSays) {
    struct IdCase {
        const char* record;
        const char* id;
    };
    // The quotes are escaped by hand because this text is pasted into a JSON string. Record() is
    // no help here, as it always writes an id and always as text.
    const std::string document = R"({\"schemaVersion\":3,\"data\":{\"id\":\"inner\"}})";
    // A number becomes its text, and a missing id leaves the grid's id empty until a write makes
    // one. In the last row 0xE6 opens a three-byte sequence that the hyphen cuts short, and 0xFF
    // is never valid in UTF-8, so both turn into U+FFFD, the bytes EF BF BD, while the text around
    // them stays.
    const IdCase cases[] = {
        {R"({"version":1,"id":"outer","configValue":"DOC"})", "outer"},
        {R"({"version":1,"id":42,"configValue":"DOC"})", "42"},
        {R"({"version":1,"configValue":"DOC"})", ""},
        {"{\"version\":1,\"id\":\"c\xe6-\xff\",\"configValue\":\"DOC\"}",
         "c\xef\xbf\xbd-\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        std::string record = c.record;
        record.replace(record.find("DOC"), 3, document);
        SCOPED_TRACE(record);
        const auto grid = LoadAxisGridFromConfig(record);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->GetId(), c.id);
    }
}

TEST_F(AxisGridDocumentTest, VersionThatIsNoIntegerLeavesZero) {
    const auto grid = LoadAxisGridFromConfig(
        R"({"version":"5","configValue":"{\"schemaVersion\":3,\"data\":{}}"})");
    ASSERT_TRUE(grid);
    // A version that is present but is text still loads and counts as 0. A record with no version
    // at all is refused.
    EXPECT_EQ(grid->GetVersion(), 0);
}

struct SchemaCase {
    const char* label;
    const char* document;
    std::vector<std::wstring> ids;
};

// Older schemas are written back as schema 3; from then on a write and a load change nothing.
TEST_F(AxisGridDocumentTest, EverySchemaReadsAndWritesBackByteStable) {
    // Schema 1 has groups under arrX and arrY, schema 2 one flat array of both kinds, schema 3
    // separate arrays. The group {"other":1} has no "arr" and is passed over without an error
    // line. Lines and arcs without a "curve" also load, keeping the points of a new curve.
    const SchemaCase cases[] = {
        {"schema 1",
         R"({"schemaVersion":1,"data":{"arrX":[{"arr":[{"id":"x1","name":"1","curve":{)"
         R"("startPt":{"x":0,"y":0,"z":0},"endPt":{"x":0,"y":9,"z":0}}}]},{"other":1},)"
         R"({"arr":[{"curveType":"axisArc","id":"x2","name":"名"}]}],)"
         R"("arrY":[{"arr":[{"id":"y1","name":"A","ext":100}]}]}})",
         {L"x1", L"x2", L"y1"}},
        {"schema 2",
         R"({"schemaVersion":2,"data":{"arr":[{"id":"b","name":"B","curve":{)"
         R"("startPt":{"x":1,"y":2,"z":3},"endPt":{"x":4,"y":6,"z":3}}},)"
         R"({"curveType":"axisArc","id":"a","name":"轴网"}]}})",
         {L"a", L"b"}},
        {"schema 3", kSchema3, {L"L1", L"L2", L"Q1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto first = LoadAxisGridFromConfig(Record(c.document, 3));
        ASSERT_TRUE(first);
        EXPECT_EQ(CurveIds(*first), c.ids);
        const std::string written = WrittenText(*first);
        // The comparison is between two written texts, not with the input, since an older schema
        // changes form on its first write. The record version differs between the loads to no
        // effect, as it is not part of the document.
        const auto second = LoadAxisGridFromConfig(Record(written, 4));
        ASSERT_TRUE(second);
        EXPECT_EQ(CurveIds(*second), c.ids);
        EXPECT_EQ(WrittenText(*second), written);
        EXPECT_TRUE(ErrorLines().empty());
    }
}

TEST_F(AxisGridDocumentTest, SchemaOneGroupsKeepTheirValues) {
    // Both lines run along the y axis, one at x=0 and one at x=3, so their distance is 3 although
    // their lengths are 4 and 8. The single "ext" of the first must reach both of its extensions.
    const auto grid = LoadAxisGridFromConfig(
        Record(R"({"schemaVersion":1,"data":{"arrX":[{"arr":[{"id":"x","name":"X","ext":100,)"
               R"("curve":{"startPt":{"x":0,"y":0,"z":0},"endPt":{"x":0,"y":4,"z":0}}}]}],)"
               R"("arrY":[{"arr":[{"id":"y","name":"Y","curve":{"startPt":{"x":3,"y":0,"z":0},)"
               R"("endPt":{"x":3,"y":8,"z":0}}}]}]}})"));
    ASSERT_TRUE(grid);
    // The length belongs to the line interface, so a cast is needed. It also proves that an
    // element without curveType became a line.
    auto* x = dynamic_cast<IAxisLine*>(grid->FindCurve(L"x"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetStartExt(), 100.0);
    EXPECT_EQ(x->GetEndExt(), 100.0);
    EXPECT_DOUBLE_EQ(x->GetLength(), 4.0);
    EXPECT_NEAR(grid->GetDistance(L"x", L"y"), 3.0, 1e-9);
}

// `message` comes without the log prefix, which Tagged() adds before the comparison.
struct RefusalCase {
    const char* label;
    std::string record;
    const wchar_t* message;
};

// Each refusal gives no grid and exactly one error line naming why.
TEST_F(AxisGridDocumentTest, UnusableRecordsAreRefusedWithTheirMessage) {
    // An array as the record has no members and so reports a missing version. A configValue given
    // as an object counts as a parse error, since text is expected. A schema version given as text
    // is unsupported, not missing. Schema 1 is strict about its two arrays: with arrY missing, the
    // curve already listed in arrX does not save the grid. Schemas 2 and 3 log such a problem and
    // keep the grid.
    const RefusalCase cases[] = {
        {"no version", R"({"configValue":"{}","id":"x"})",
         L"Invalid axis axisGridPtr response data: no version"},
        {"record is an array", "[1,2]", L"Invalid axis axisGridPtr response data: no version"},
        {"no config value", R"({"version":1})",
         L"Invalid axis axisGridPtr response data: no config value"},
        {"config value unparsable", Record("{\"schemaVersion\":3,"),
         L"Invalid axis axisGridPtr response data: config parse error"},
        {"config value not a text", R"({"version":1,"configValue":{"schemaVersion":3}})",
         L"Invalid axis axisGridPtr response data: config parse error"},
        {"no schema version", Record(R"({"data":{}})"),
         L"Invalid axis axisGridPtr config data: no schema version"},
        {"no data", Record(R"({"schemaVersion":3})"),
         L"Invalid axis axisGridPtr config data: no data"},
        {"schema 4", Record(R"({"schemaVersion":4,"data":{}})"),
         L"Invalid axis axisGridPtr config data: schema version isn't support"},
        {"schema 0", Record(R"({"schemaVersion":0,"data":{}})"),
         L"Invalid axis axisGridPtr config data: schema version isn't support"},
        {"schema as text", Record(R"({"schemaVersion":"3","data":{}})"),
         L"Invalid axis axisGridPtr config data: schema version isn't support"},
        {"schema 1 without arrX", Record(R"({"schemaVersion":1,"data":{"arrY":[]}})"),
         L"Invalid axis axisGridPtr config data: arrX is not array"},
        {"schema 1 data not an object", Record(R"({"schemaVersion":1,"data":"arrX"})"),
         L"Invalid axis axisGridPtr config data: arrX is not array"},
        {"schema 1 without arrY",
         Record(R"({"schemaVersion":1,"data":{"arrX":[{"arr":[{"id":"a","name":""}]}]}})"),
         L"Invalid axis axisGridPtr config data: arrY is not array"},
        {"schema 1 arrY an object",
         Record(R"({"schemaVersion":1,"data":{"arrX":[],"arrY":{"arr":[]}}})"),
         L"Invalid axis axisGridPtr config data: arrY is not array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        logging::ClearCapture();
        EXPECT_EQ(LoadAxisGridFromConfig(c.record), nullptr);
        // Comparing the whole list ensures that a refusal is logged once, with no second message
        // from a later step.
        EXPECT_EQ(ErrorLines(), Tagged({c.message}));
    }
}

TEST_F(AxisGridDocumentTest, RecordThatDoesNotParseIsOnlyNoted) {
    // The samples are an empty text, plain words, a cut-off object and bytes that are not UTF-8.
    // They take the same path: no grid, no error line and one line at Info level.
    for (const char* text : {"", "not json", R"({"version":1,)", "\xff\xfe"}) {
        logging::ClearCapture();
        EXPECT_EQ(LoadAxisGridFromConfig(text), nullptr);
        EXPECT_TRUE(ErrorLines().empty());
        EXPECT_EQ(logging::CountLines(
                      logging::LogLevel::Info,
                      L"[ZELSDK]Invalid axis axisGridPtr response data: axis not available"),
                  1u);
    }
}

// An empty `errors` means that the row must log no error at all, not that its errors go unchecked.
struct PartialCase {
    const char* label;
    const char* document;
    std::vector<std::wstring> ids;
    std::vector<std::wstring> errors;
};

// Problems inside the curve arrays are logged, and the grid keeps what could be read.
TEST_F(AxisGridDocumentTest, CurveProblemsAreLoggedAndTheGridKept) {
    // An element whose read fails is still added, with what was stored before the failure:
    // {"id":"a"} lacks a name but keeps its id. An unknown kind such as "spline" gives no object
    // to add, so it is dropped. The message names the array and not the object: the element
    // without curveType in "arcs" becomes a line, fails for lack of an endPt, and is reported as
    // an arc. A faulty "lines" does not stop "arcs" from being read, and an id used twice leaves
    // one curve without an error line.
    const PartialCase cases[] = {
        {"schema 2 without arr",
         R"({"schemaVersion":2,"data":{"array":[]}})",
         {},
         Tagged({L"Invalid axis config data: json array is not an array!"})},
        {"schema 2 data not an object",
         R"({"schemaVersion":2,"data":[{"arr":[]}]})",
         {},
         Tagged({L"Invalid axis config data: json data is not an object!"})},
        {"schema 2 failed element kept",
         R"({"schemaVersion":2,"data":{"arr":[{"id":"a"},{"id":"b","name":""}]}})",
         {L"a", L"b"},
         Tagged({L"load axis curve error!"})},
        {"schema 3 without axis", R"({"schemaVersion":3,"data":{"id":"x"}})", {}, {}},
        {"schema 3 data not an object",
         R"({"schemaVersion":3,"data":"axis"})",
         {},
         Tagged({L"Invalid axis config data: json data is not an object!"})},
        {"schema 3 lines an object",
         R"({"schemaVersion":3,"data":{"axis":{"lines":{"id":"l"},)"
         R"("arcs":[{"curveType":"axisArc","id":"r","name":""}]}}})",
         {L"r"},
         Tagged({L"Invalid axis config data: json lines is not an array!"})},
        {"schema 3 arcs a number",
         R"({"schemaVersion":3,"data":{"axis":{"lines":[{"id":"l","name":""}],"arcs":5}}})",
         {L"l"},
         Tagged({L"Invalid axis config data: json arcs is not an array!"})},
        {"unknown kind dropped",
         R"({"schemaVersion":3,"data":{"axis":{"lines":[{"curveType":"spline","id":"s",)"
         R"("name":""},{"id":"l","name":""}],"arcs":[{"curveType":"circle","id":"c"}]}}})",
         {L"l"},
         Tagged({L"load axis line error!", L"load axis arc error!"})},
        {"arc object without curveType in arcs becomes a failed line",
         R"({"schemaVersion":3,"data":{"axis":{"arcs":[{"id":"r","name":"","curve":{)"
         R"("startPt":{"x":1,"y":0,"z":0}}}]}}})",
         {L"r"},
         Tagged({L"load axis arc error!"})},
        {"same id twice",
         R"({"schemaVersion":2,"data":{"arr":[{"id":"d","name":"first"},)"
         R"({"curveType":"axisArc","id":"d","name":"second"}]}})",
         {L"d"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        logging::ClearCapture();
        const auto grid = LoadAxisGridFromConfig(Record(c.document));
        // The grid must exist in all these rows, even when no curve could be read.
        ASSERT_TRUE(grid);
        EXPECT_EQ(CurveIds(*grid), c.ids);
        EXPECT_EQ(ErrorLines(), c.errors);
    }
}

TEST_F(AxisGridDocumentTest, LaterOfTwoSameIdsWinsAndKindFollowsTheObject) {
    // Both elements stand in "lines" and share an id, but the second names itself an arc. It
    // replaces the first completely, kind included.
    const auto grid = LoadAxisGridFromConfig(
        Record(R"({"schemaVersion":3,"data":{"axis":{"lines":[{"id":"d","name":"first"},)"
               R"({"curveType":"axisArc","id":"d","name":"second"}],"arcs":[]}}})"));
    ASSERT_TRUE(grid);
    ASSERT_NE(grid->FindCurve(L"d"), nullptr);
    EXPECT_EQ(grid->FindCurve(L"d")->GetName(), L"second");
    EXPECT_EQ(grid->FindCurve(L"d")->GetCurveType(), CurveType::AxisArc);
    const std::string written = WrittenText(*grid);
    // The writer sorts curves by the kind of the object and not by the array they were read from,
    // so this arc moves to "arcs" and "lines" ends up empty.
    EXPECT_NE(written.find(R"("lines":[],"arcs":[{"curveType":"axisArc","id":"d")"),
              std::string::npos)
        << written;
}

TEST_F(AxisGridDocumentTest, ElementWithoutIdIsKeptUnderAGuid) {
    const auto grid = LoadAxisGridFromConfig(
        Record(R"({"schemaVersion":3,"data":{"axis":{"lines":[{"name":"nameless"}]}}})"));
    ASSERT_TRUE(grid);
    // The ids are taken once and reused for the lookup below, because the GUID cannot be known
    // beforehand.
    const auto ids = CurveIds(*grid);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(uuid::IsValidGUID(utils::toString(ids[0])));
    // The name stays empty although the element has one: the read stops at the missing id, which
    // comes before the name.
    EXPECT_EQ(grid->FindCurve(ids[0])->GetName(), L"");
    EXPECT_EQ(ErrorLines(), Tagged({L"load axis line error!"}));
}

// The public reader takes any document: one without a "data" object is refused and logged,
// and the curves already in the grid stay.
TEST_F(AxisGridDocumentTest, PublicReaderRefusesDocumentsWithoutDataObject) {
    const auto grid = IAxisGrid::Create();
    auto kept = LineWithId(L"kept");
    grid->AddCurve(kept);
    // Missing, null, array and text "data" give the same message, as do documents that are not
    // objects themselves.
    for (const char* document :
         {R"({})", R"({"data":null})", R"({"data":[{"axis":{}}]})", R"({"data":"x"})", "[]", "7"}) {
        SCOPED_TRACE(document);
        logging::ClearCapture();
        EXPECT_FALSE(ReadFromText(*grid, document));
        EXPECT_EQ(ErrorLines(), Tagged({L"Invalid axis config data: json data is not an object!"}));
    }
    // This document has no schemaVersion and is still read, since that check belongs to the
    // loader. Reading adds to the grid: "kept" stays beside "new", so a caller who wants just the
    // document's curves needs a fresh grid.
    EXPECT_TRUE(ReadFromText(*grid, R"({"data":{"axis":{"lines":[{"id":"new","name":""}]}}})"));
    EXPECT_EQ(CurveIds(*grid), (std::vector<std::wstring>{L"kept", L"new"}));
}

// Bytes that are not UTF-8 in a curve's texts become replacement characters; what is written
// back is valid UTF-8.
TEST_F(AxisGridDocumentTest, MalformedTextInNamesIsWrittenBackAsValidUtf8) {
    // 0xFF is never valid, and 0xC3 announces a second byte but meets the closing quote. That
    // quote must still end the string, or the rest of the document would be lost.
    const std::string document =
        "{\"schemaVersion\":2,\"data\":{\"arr\":[{\"id\":\"a\",\"name\":\"x\xff\xc3\"}]}}";
    const auto grid = LoadAxisGridFromConfig(Record(document));
    ASSERT_TRUE(grid);
    ASSERT_NE(grid->FindCurve(L"a"), nullptr);
    // Only the leading x is checked, which leaves open how many replacement characters follow it.
    EXPECT_EQ(grid->FindCurve(L"a")->GetName().substr(0, 1), L"x");
    EXPECT_TRUE(utils::IsValidUtf8(WrittenText(*grid)));
}

// Broken documents of every shape give a grid or nothing, never a crash, and any grid made can
// be written and read again.
TEST_F(AxisGridDocumentTest, MalformedDocumentsNeverCrash) {
    // 600 nested arrays test how parsing copes with depth. Refusing the document is as acceptable
    // as reading it.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    // Besides wrong types in most places, the rows probe number limits: 1e400 does not fit a
    // double, 1e308 lies close to the largest one, and 2147483648 is one more than a signed 32-bit
    // integer holds.
    const std::string documents[] = {
        R"({"schemaVersion":3,"data":{"axis":{"lines":[1,"x",null,[],{"curve":5}]}}})",
        R"({"schemaVersion":3,"data":{"axis":{"lines":[{"id":"a","name":"b","curve":{"startPt":[],"endPt":7}}]}}})",
        R"({"schemaVersion":3,"data":{"axis":{"arcs":[{"curveType":"axisArc","id":"a","name":"b","curve":{"startPt":{"x":"1"},"middlePt":{"x":1e400}}}]}}})",
        R"({"schemaVersion":2,"data":{"arr":[{"id":"a","name":"b","startExt":1e308,"endExt":-1e308,"diameter":-0.0}]}})",
        R"({"schemaVersion":1,"data":{"arrX":[1,[],{"arr":7},{"arr":[null]}],"arrY":[{"arr":{}}]}})",
        R"({"schemaVersion":2147483648,"data":{}})",
        R"({"schemaVersion":3,"data":{"axis":)" + deep + "}}",
        R"({"schemaVersion":3,"data":{"axis":{"lines":[{"id":"a","name":"b","curveType":7,"startTagVis":"yes"}]}}})",
    };
    for (const auto& document : documents) {
        // Cut to 120 characters so that the deeply nested row does not flood a failure message.
        SCOPED_TRACE(document.substr(0, 120));
        const auto grid = LoadAxisGridFromConfig(Record(document));
        // Having no grid is a valid outcome here, so the row ends without a failure.
        if (!grid) {
            continue;
        }
        const std::string written = WrittenText(*grid);
        const auto again = LoadAxisGridFromConfig(Record(written));
        // Whatever the input looked like, a grid that was made must write a document the loader
        // accepts, with the same curve ids in the same order. The texts are not compared here.
        ASSERT_TRUE(again);
        EXPECT_EQ(CurveIds(*again), CurveIds(*grid));
    }
}

}  // namespace
}  // namespace zel::test
