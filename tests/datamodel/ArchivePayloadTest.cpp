// The archive envelope readers.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <map>
#include <string>
#include <vector>

#include "RecordTestSupport.h"
#include "datamodel/ZelPayloadProcessor.h"

namespace zel {
namespace {

using test::JsonOf;

using http::ZELHTTPPayloadArchivePackageAck;
using http::ZELHTTPPayloadArchivePackageVersionAck;
using http::ZELHTTPPayloadArchiveUnitStandardCodeAck;
using http::ZELHTTPPayloadArchiveUnitVersionAck;
using Codes = std::map<int, std::vector<std::wstring>>;

// Feeds JSON texts to the four archive readers of ZelPayloadProcessor and checks the envelope they
// fill. A call ends in one of three ways: true with the envelope filled, false when the envelope
// test fails, or a json_exception when an accepted envelope holds a value that cannot be read. In
// the last two cases the caller's envelope must stay as it was, so many tests start from an old
// envelope with recognisable contents. Three readers replace a list, while the one for standard
// codes merges into a map.
template <typename Ack>
Ack OldEnvelope() {
    Ack ack;
    ack.code = 7;
    ack.msg = L"before";
    ack.data.resize(1);
    return ack;
}

// Here data is a map, so it cannot be resized like the lists. Two entries are needed: the last
// test replaces key 5 and expects key 1 to survive.
template <>
ZELHTTPPayloadArchiveUnitStandardCodeAck OldEnvelope() {
    ZELHTTPPayloadArchiveUnitStandardCodeAck ack;
    ack.code = 7;
    ack.msg = L"before";
    ack.data = {{1, {L"old-1"}}, {5, {L"old-5"}}};
    return ack;
}

// ----- Packages ----------------------------------------------------------------------------

TEST(ArchivePackageReader, ReadsEveryFieldAndReplacesTheEnvelope) {
    // Starts from an old envelope with one element, so the size of 2 below also shows that the new
    // elements do not come after the old one.
    auto ack = OldEnvelope<ZELHTTPPayloadArchivePackageAck>();
    ASSERT_TRUE(ZelPayloadProcessor::CreateArchivePackageAckByJson(JsonOf(R"({
        "code": 10000, "msg": "成功", "data": [
            {"packageId": "ap1", "packageName": "一期归档", "desc": "结构专业", "version": 3,
             "receiver": "u2", "receiverName": "接收人", "projectId": "p1",
             "createTime": "2024-06-01", "sharer": "u1", "sharerName": "分享人",
             "status": "enable"},
            {"packageId": "ap2", "status": "Enable", "version": "4"}]})"),
                                                                   ack));
    EXPECT_EQ(ack.code, 10000);
    EXPECT_EQ(ack.msg, L"成功");
    ASSERT_EQ(ack.data.size(), 2u);
    const auto& package = ack.data[0];
    EXPECT_EQ(package.packageId, L"ap1");
    EXPECT_EQ(package.packageName, L"一期归档");
    EXPECT_EQ(package.desc, L"结构专业");
    EXPECT_EQ(package.version, 3);
    EXPECT_EQ(package.receiver, L"u2");
    EXPECT_EQ(package.receiverName, L"接收人");
    EXPECT_EQ(package.projectId, L"p1");
    EXPECT_EQ(package.createTime, L"2024-06-01");
    EXPECT_EQ(package.sharer, L"u1");
    EXPECT_EQ(package.sharerName, L"分享人");
    EXPECT_TRUE(package.enabled);
    EXPECT_EQ(ack.data[1].packageId, L"ap2");
    EXPECT_FALSE(ack.data[1].enabled);
    // The version was sent as the text "4". It is not converted, and the field gets -1, the value
    // also given to a number that is absent.
    EXPECT_EQ(ack.data[1].version, -1);
}

TEST(ArchivePackageReader, EnabledOnlyForExactlyEnable) {
    // The status has to be a string and match in full, letter case included. A boolean or a number
    // does not throw; it just reads as not enabled.
    const struct {
        const char* status;
        bool enabled;
    } cases[] = {{R"("enable")", true},   {R"("Enable")", false},  {R"("ENABLE")", false},
                 {R"("enabled")", false}, {R"("disable")", false}, {R"("")", false},
                 {R"(true)", false},      {R"(1)", false}};
    for (const auto& c : cases) {
        ZELHTTPPayloadArchivePackageAck ack;
        // The status is spliced in as raw JSON with its own quotes, which lets the table hold
        // values that are not strings.
        ASSERT_TRUE(ZelPayloadProcessor::CreateArchivePackageAckByJson(
            JsonOf(std::string(R"({"code": 10000, "msg": "", "data": [{"status": )") + c.status +
                   "}]}"),
            ack));
        EXPECT_EQ(ack.data.at(0).enabled, c.enabled) << c.status;
    }
}

// ----- The envelope test, for each reader --------------------------------------------------

struct RefusedCase {
    const char* body;
};

// Each body breaks one condition: the envelope must be an object, its code must be the integer
// 10000, and its data must be an array. The value 10000.0 is refused although it is equal, because
// the JSON library keeps a number with a fraction part as a double and not as an integer.
const RefusedCase kRefusedArrayEnvelopes[] = {
    {"null"},
    {R"({"code": "10000", "msg": "ok", "data": []})"},
    {R"({"code": 10001, "msg": "no", "data": []})"},
    {R"({"code": 10000.0, "msg": "ok", "data": []})"},
    {R"({"msg": "ok", "data": []})"},
    {R"({"code": 10000, "msg": "ok", "data": {}})"},
    {R"({"code": 10000, "msg": "ok"})"},
    {R"([{"code": 10000}])"},
};

// Ack appears in no parameter, so the caller has to name it; the type of the reader is deduced
// from the function passed in.
template <typename Ack, typename Reader>
void ExpectRefusedUntouched(Reader reader, const char* body) {
    auto ack = OldEnvelope<Ack>();
    EXPECT_FALSE(reader(JsonOf(body), ack)) << body;
    EXPECT_EQ(ack.code, 7) << body;
    EXPECT_EQ(ack.msg, L"before") << body;
    // Compares with a fresh old envelope instead of a fixed number, because the lists start with
    // one element and the map of codes with two.
    EXPECT_EQ(ack.data.size(), OldEnvelope<Ack>().data.size()) << body;
}

TEST(ArchiveEnvelopes, RefusedEnvelopesLeaveTheEnvelopeUntouched) {
    for (const auto& c : kRefusedArrayEnvelopes) {
        ExpectRefusedUntouched<ZELHTTPPayloadArchivePackageAck>(
            ZelPayloadProcessor::CreateArchivePackageAckByJson, c.body);
        ExpectRefusedUntouched<ZELHTTPPayloadArchivePackageVersionAck>(
            ZelPayloadProcessor::CreateArchivePackageVersionAckByJson, c.body);
        ExpectRefusedUntouched<ZELHTTPPayloadArchiveUnitVersionAck>(
            ZelPayloadProcessor::CreateArchiveUnitVersionAckByJson, c.body);
    }
    // The reader of standard codes needs bodies of its own: its data is an object holding an array
    // named vos. An empty array as data, which the other three readers accept, is refused here.
    for (const char* body : {"null", R"({"code": 10000, "msg": "ok", "data": {}})",
                             R"({"code": 10000, "msg": "ok", "data": []})",
                             R"({"code": 10000, "msg": "ok", "data": {"vos": {}}})",
                             R"({"code": "10000", "msg": "ok", "data": {"vos": []}})",
                             R"({"code": 10001, "msg": "ok", "data": {"vos": []}})"}) {
        ExpectRefusedUntouched<ZELHTTPPayloadArchiveUnitStandardCodeAck>(
            ZelPayloadProcessor::CreateArchiveUnitStandardCodeAckByJson, body);
    }
}

TEST(ArchiveEnvelopes, EmptyDataReplacesFormerElements) {
    // Valid for the three list readers. An empty list is a real answer and has to remove the old
    // element, not leave it standing.
    const auto body = JsonOf(R"({"code": 10000, "msg": "ok", "data": []})");
    auto packages = OldEnvelope<ZELHTTPPayloadArchivePackageAck>();
    ASSERT_TRUE(ZelPayloadProcessor::CreateArchivePackageAckByJson(body, packages));
    EXPECT_TRUE(packages.data.empty());
    EXPECT_EQ(packages.code, 10000);
    EXPECT_EQ(packages.msg, L"ok");
    auto versions = OldEnvelope<ZELHTTPPayloadArchivePackageVersionAck>();
    ASSERT_TRUE(ZelPayloadProcessor::CreateArchivePackageVersionAckByJson(body, versions));
    EXPECT_TRUE(versions.data.empty());
    auto units = OldEnvelope<ZELHTTPPayloadArchiveUnitVersionAck>();
    ASSERT_TRUE(ZelPayloadProcessor::CreateArchiveUnitVersionAckByJson(body, units));
    EXPECT_TRUE(units.data.empty());
}

TEST(ArchiveEnvelopes, SuccessWithoutStringMessageThrowsAndLeavesTheEnvelope) {
    // The code and the data are in order here, so the envelope test passes, and the missing or
    // null message is what throws. A caller therefore has to handle an exception as well as a
    // false result.
    for (const char* body : {R"({"code": 10000, "data": [{"id": 1}]})",
                             R"({"code": 10000, "msg": null, "data": [{"id": 1}]})"}) {
        auto packages = OldEnvelope<ZELHTTPPayloadArchivePackageAck>();
        EXPECT_THROW(ZelPayloadProcessor::CreateArchivePackageAckByJson(JsonOf(body), packages),
                     web::json::json_exception);
        // The old code is still there, so nothing may be written to the envelope before the
        // message has been read.
        EXPECT_EQ(packages.code, 7);
        EXPECT_EQ(packages.data.size(), 1u);
        auto units = OldEnvelope<ZELHTTPPayloadArchiveUnitVersionAck>();
        EXPECT_THROW(ZelPayloadProcessor::CreateArchiveUnitVersionAckByJson(JsonOf(body), units),
                     web::json::json_exception);
        EXPECT_EQ(units.msg, L"before");
    }
    auto codes = OldEnvelope<ZELHTTPPayloadArchiveUnitStandardCodeAck>();
    EXPECT_THROW(ZelPayloadProcessor::CreateArchiveUnitStandardCodeAckByJson(
                     JsonOf(R"({"code": 10000, "data": {"vos": [{"versionId": 1}]}})"), codes),
                 web::json::json_exception);
    // The body has an entry for version id 1 without codes, which would have emptied that key. The
    // old text is still there, so the map was not touched before the exception.
    EXPECT_EQ(codes.data, (Codes{{1, {L"old-1"}}, {5, {L"old-5"}}}));
}

// ----- Package versions --------------------------------------------------------------------

TEST(ArchivePackageVersionReader, ReadsVersionsWithTheirContent) {
    // The second and third elements are incomplete or wrongly typed on purpose; they are kept with
    // default values, so the list has as many elements as the answer.
    ZELHTTPPayloadArchivePackageVersionAck ack;
    ASSERT_TRUE(ZelPayloadProcessor::CreateArchivePackageVersionAckByJson(JsonOf(R"({
        "code": 10000, "msg": "ok", "data": [
            {"id": 11, "packageId": "ap1", "version": 2, "ownerId": "u1", "ownerName": "甲",
             "content": [{"resourceId": "r1", "integratePackageId": "ip1", "type": "UNIT"},
                         {"resourceId": 5, "integratePackageId": "ip2"}]},
            {"id": "12", "packageId": "ap2", "content": {"resourceId": "r9"}},
            {"id": 13}]})"),
                                                                          ack));
    ASSERT_EQ(ack.data.size(), 3u);
    const auto& first = ack.data[0];
    EXPECT_EQ(first.id, 11);
    EXPECT_EQ(first.packageId, L"ap1");
    EXPECT_EQ(first.version, 2);
    EXPECT_EQ(first.ownerId, L"u1");
    EXPECT_EQ(first.ownerName, L"甲");
    ASSERT_EQ(first.content.size(), 2u);
    EXPECT_EQ(first.content[0].resourceId, L"r1");
    EXPECT_EQ(first.content[0].integratePackageId, L"ip1");
    EXPECT_EQ(first.content[0].type, L"UNIT");
    // The resourceId was the number 5. It reads as an empty text, and the element stays in the
    // list with its other fields.
    EXPECT_TRUE(first.content[1].resourceId.empty());
    EXPECT_EQ(first.content[1].integratePackageId, L"ip2");
    EXPECT_EQ(ack.data[1].id, -1);  // a string id is not taken
    EXPECT_EQ(ack.data[1].packageId, L"ap2");
    // The content was a single object instead of an array. It is read as no content and is not
    // taken as a list of one.
    EXPECT_TRUE(ack.data[1].content.empty());
    EXPECT_EQ(ack.data[2].id, 13);
    EXPECT_EQ(ack.data[2].version, -1);
    EXPECT_TRUE(ack.data[2].content.empty());
}

// ----- Unit versions -----------------------------------------------------------------------

TEST(ArchiveUnitVersionReader, ReadsVersionsAndDatasetVersionIds) {
    ZELHTTPPayloadArchiveUnitVersionAck ack;
    ASSERT_TRUE(ZelPayloadProcessor::CreateArchiveUnitVersionAckByJson(JsonOf(R"({
        "code": 10000, "msg": "ok", "data": [
            {"id": 21, "packageId": "ap1", "integratePackageName": "主体结构", "version": 4,
             "creationTime": "2024-06-02", "integrateStatus": "DONE",
             "datasetVersions": [101, 102, 3.9, -7]},
            {"id": 22, "datasetVersions": "101"},
            {"id": 23}]})"),
                                                                       ack));
    ASSERT_EQ(ack.data.size(), 3u);
    const auto& unit = ack.data[0];
    EXPECT_EQ(unit.id, 21);
    EXPECT_EQ(unit.version, 4);
    EXPECT_EQ(unit.packageId, L"ap1");
    EXPECT_EQ(unit.integratePackageName, L"主体结构");
    EXPECT_EQ(unit.creationTime, L"2024-06-02");
    EXPECT_EQ(unit.integrateStatus, L"DONE");
    // The fraction of 3.9 is cut off, not rounded, which gives 3. A negative number passes
    // unchanged.
    EXPECT_EQ(unit.datasetVersions, (std::vector<int>{101, 102, 3, -7}));
    // A text in place of the whole array gives an empty list without an error, whereas a wrong
    // element inside an array throws, as the next test shows.
    EXPECT_TRUE(ack.data[1].datasetVersions.empty());
    EXPECT_TRUE(ack.data[2].datasetVersions.empty());
}

TEST(ArchiveUnitVersionReader, DatasetVersionsThatAreNoIdsThrow) {
    // The number 4294967397 is 2 to the power of 32 plus 101. Cut down to 32 bits it would turn
    // into the plausible id 101, so it has to be refused and not shortened; 1e12 is out of range
    // for an int in the same way.
    for (const char* element : {R"("101")", "null", "true", "[1]", "4294967397", "1e12"}) {
        auto ack = OldEnvelope<ZELHTTPPayloadArchiveUnitVersionAck>();
        // The valid 5 comes first, so the exception is thrown after part of the list has been
        // read. The old envelope must survive that as well.
        const auto body = std::string(R"({"code": 10000, "msg": "ok", "data": [)") +
                          R"({"id": 1, "datasetVersions": [5, )" + element + "]}]}";
        EXPECT_THROW(ZelPayloadProcessor::CreateArchiveUnitVersionAckByJson(JsonOf(body), ack),
                     web::json::json_exception)
            << element;
        EXPECT_EQ(ack.code, 7) << element;
        EXPECT_EQ(ack.data.size(), 1u) << element;
    }
}

// ----- Standard codes ----------------------------------------------------------------------

TEST(ArchiveStandardCodeReader, MapsVersionIdsToTheirCodes) {
    ZELHTTPPayloadArchiveUnitStandardCodeAck ack;
    // Version 30 loses the code that is a number and the entry without sv. Versions 20 and 40 have
    // no array of codes and still get an empty list. The entry with the text "50" and the one
    // without an id are skipped, as there is no key to file them under.
    ASSERT_TRUE(ZelPayloadProcessor::CreateArchiveUnitStandardCodeAckByJson(JsonOf(R"({
        "code": 10000, "msg": "ok", "data": {"vos": [
            {"versionId": 30, "scs": [{"sv": "GB-01"}, {"sv": 2}, {"x": "y"}, {"sv": "GB-02"}]},
            {"versionId": 10, "scs": [{"sv": "A"}]},
            {"versionId": 20},
            {"versionId": 40, "scs": {"sv": "B"}},
            {"versionId": "50", "scs": [{"sv": "C"}]},
            {"scs": [{"sv": "D"}]},
            {"versionId": 10, "scs": [{"sv": "A2"}, {"sv": "A3"}]}]}})"),
                                                                            ack));
    EXPECT_EQ(ack.code, 10000);
    EXPECT_EQ(ack.msg, L"ok");
    // Version 10 occurs twice and the later entry wins as a whole: A is gone, not joined by A2 and
    // A3. The order by id comes from the map, not from the answer.
    EXPECT_EQ(ack.data,
              (Codes{{10, {L"A2", L"A3"}}, {20, {}}, {30, {L"GB-01", L"GB-02"}}, {40, {}}}));
}

TEST(ArchiveStandardCodeReader, KeepsEntriesItDoesNotReplace) {
    // Unlike the list readers, this one keeps old entries whose id is not in the answer: key 5 is
    // replaced and key 1 stays. A caller that wants nothing but the new codes has to pass an
    // envelope with an empty map.
    auto ack = OldEnvelope<ZELHTTPPayloadArchiveUnitStandardCodeAck>();
    ASSERT_TRUE(ZelPayloadProcessor::CreateArchiveUnitStandardCodeAckByJson(
        JsonOf(R"({"code": 10000, "msg": "ok", "data": {"vos": [
            {"versionId": 5, "scs": [{"sv": "new-5"}]}]}})"),
        ack));
    EXPECT_EQ(ack.data, (Codes{{1, {L"old-1"}}, {5, {L"new-5"}}}));
}

}  // namespace
}  // namespace zel
