/*
 * Checks JsonWrapper, which reads and writes a RapidJSON value that lives in a document or on an
 * allocator given by the caller. Most tests build or parse a document, work on it through
 * wrappers, and compare the text from ToString, which shows order, types and nesting at once. Two
 * rules run through them: indexing with a name gives a view that writes into its parent, while Add
 * and Get with a wrapper copy the value. Reads, writes and parses that are refused leave their
 * target as it was.
 */
#include "Bedrock/JsonWrapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zel {
namespace {

// Documents made the way the library makes them: a pool of 0x10000-byte chunks and a
// 1024-byte parse stack, released by their owner.
struct PoolDocument {
    // The document keeps a pointer to the pool, so the pool has to be declared first: members are
    // built in this order and destroyed in the reverse one.
    rapidjson::MemoryPoolAllocator<> pool{0x10000};
    rapidjson::Document document{&pool, 1024};
};

TEST(JsonWrapperTest, ChineseAndNonBmpTextRoundTrip) {
    PoolDocument built;
    JsonWrapper root(built.document);
    const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE4\xBB\xB6";
    const std::string emoji = "\xF0\x9F\x98\x80";
    root.Add("name", chinese);
    root.Add("mark", emoji);
    const std::string text = root.ToString();
    EXPECT_EQ("{\"name\":\"" + chinese + "\",\"mark\":\"" + emoji + "\"}", text);

    PoolDocument parsed;
    JsonWrapper back(parsed.document);
    ASSERT_TRUE(back.Parse(text));
    std::string name;
    std::string mark;
    ASSERT_TRUE(back.Get("name", name));
    ASSERT_TRUE(back.Get("mark", mark));
    EXPECT_EQ(chinese, name);
    EXPECT_EQ(emoji, mark);
}

TEST(JsonWrapperTest, EscapedNonBmpCharacterParsesToUtf8) {
    PoolDocument parsed;
    JsonWrapper root(parsed.document);
    // The first two escapes are a surrogate pair for one character: 0x10000 + 0x3D * 0x400 + 0x200
    // = 0x1F600, which takes four bytes in UTF-8. Turning each half into bytes on its own would
    // give invalid UTF-8.
    ASSERT_TRUE(root.Parse("{\"s\":\"\\ud83d\\ude00\\u4e2d\"}"));
    std::string s;
    ASSERT_TRUE(root.Get("s", s));
    EXPECT_EQ("\xF0\x9F\x98\x80\xE4\xB8\xAD", s);
}

TEST(JsonWrapperTest, SixtyFourBitIntegersKeepEveryBit) {
    const int64_t createTime = 1700000000123;
    // A double holds every integer only up to 2^53. If this maximum, 9223372036854775807, passed
    // through one, it would come back as 9223372036854775808.
    const int64_t length = std::numeric_limits<int64_t>::max();
    PoolDocument built;
    JsonWrapper root(built.document);
    root.Add("createTime", createTime);
    root.Add("length", length);
    root.Add("negative", std::numeric_limits<long long>::min());
    root.Add("unsigned", std::numeric_limits<unsigned long long>::max());

    PoolDocument parsed;
    JsonWrapper back(parsed.document);
    ASSERT_TRUE(back.Parse(root.ToString()));
    int64_t readTime = 0;
    long long readLength = 0;
    long long readNegative = 0;
    std::string unsignedText;
    ASSERT_TRUE(back.Get("createTime", readTime));
    ASSERT_TRUE(back.Get("length", readLength));
    ASSERT_TRUE(back.Get("negative", readNegative));
    // The largest unsigned value fits no signed type, so it is read as text.
    ASSERT_TRUE(back.GetValueAsString("unsigned", unsignedText));
    EXPECT_EQ(createTime, readTime);
    EXPECT_EQ(length, readLength);
    EXPECT_EQ(std::numeric_limits<long long>::min(), readNegative);
    EXPECT_EQ("18446744073709551615", unsignedText);

    // Too large for an int: the int read refuses and leaves the default.
    int asInt = -1;
    EXPECT_FALSE(back.Get("createTime", asInt));
    EXPECT_EQ(-1, asInt);
}

TEST(JsonWrapperTest, MembersKeepInsertionOrderAndReplaceInPlace) {
    PoolDocument built;
    JsonWrapper root(built.document);
    root.Add("remoteFilePath", "/a/b.rvt");
    root.Add("fileId", "f1");
    root.Add("versionIndex", 3);
    root.Add("length", 10L);
    // The second "fileId" replaces the value where the first one stands, between "remoteFilePath"
    // and "versionIndex"; it is neither appended nor written twice.
    root.Add("fileId", "f2");
    EXPECT_EQ(
        "{\"remoteFilePath\":\"/a/b.rvt\",\"fileId\":\"f2\",\"versionIndex\":3,\"length\":10}",
        root.ToString());

    PoolDocument parsed;
    JsonWrapper back(parsed.document);
    ASSERT_TRUE(back.Parse("{\"z\":1,\"a\":2,\"m\":3}"));
    // Parsing keeps the order of the text as well; a sorted container would put "a" first.
    EXPECT_EQ("{\"z\":1,\"a\":2,\"m\":3}", back.ToString());
}

TEST(JsonWrapperTest, AddedWrapperIsDeepCopiedAcrossDocuments) {
    PoolDocument outer;
    JsonWrapper envelope(outer.document);
    envelope.Add("appKey", "BIM-MODEL");
    envelope.Add("schemaVersion", 1);
    {
        // The source sits behind a unique_ptr so that its pool can be freed before the envelope is
        // written out.
        auto inner = std::make_unique<PoolDocument>();
        JsonWrapper data(inner->document);
        ASSERT_TRUE(data.Parse("{\"items\":[{\"id\":\"i1\",\"n\":1}],\"s\":\"\xE4\xB8\xAD\"}"));
        envelope.Add("data", data);
        // Later changes to the source do not reach the copy.
        data.Add("late", true);
        // From here on a copy that still shared strings or arrays with the source would read freed
        // memory.
        inner.reset();
    }
    EXPECT_EQ(
        "{\"appKey\":\"BIM-MODEL\",\"schemaVersion\":1,"
        "\"data\":{\"items\":[{\"id\":\"i1\",\"n\":1}],\"s\":\"\xE4\xB8\xAD\"}}",
        envelope.ToString());
}

TEST(JsonWrapperTest, GetIntoWrapperCopiesOnTheOutsAllocator) {
    PoolDocument target;
    // This value belongs to no document member; it is a null on the target's pool, which outlives
    // the source in the block below.
    JsonWrapper out(target.document.GetAllocator(), rapidjson::kNullType);
    {
        PoolDocument source;
        JsonWrapper root(source.document);
        ASSERT_TRUE(root.Parse("{\"data\":{\"k\":[1,2,{\"x\":\"y\"}]},\"text\":\"plain\"}"));
        ASSERT_TRUE(root.Get("data", out));
        // A string member is not a nested wrapper: the caller falls back to reading text.
        JsonWrapper other(target.document.GetAllocator(), rapidjson::kNullType);
        // The refused read must leave the wrapper at null, as the next line shows.
        EXPECT_FALSE(root.Get("text", other));
        EXPECT_EQ("null", other.ToString());
    }
    // The source document and its pool are gone by now, so the text can come only from a copy on
    // the target's pool.
    EXPECT_EQ("{\"k\":[1,2,{\"x\":\"y\"}]}", out.ToString());
}

// The axis-grid writer takes wrappers on "lines" and "arcs" before more members are added to
// their parent; what it appends through them must land in the parent.
TEST(JsonWrapperTest, MemberViewsWriteThroughWhileParentGrows) {
    PoolDocument built;
    JsonWrapper root(built.document);
    root.Add("appKey", "BIM-MODEL");
    JsonWrapper axis(root.GetAllocator(), rapidjson::kObjectType);
    axis.AddEmptySubArray("lines");
    // This is a view of the member inside axis, not a copy of the empty array.
    JsonWrapper lines = axis["lines"];
    axis.AddEmptySubArray("arcs");
    JsonWrapper arcs = axis["arcs"];
    // With "lines" and "arcs" this makes 22 members, more than the 16 that RapidJSON makes room
    // for by default. The member array has to grow and may move, so a view that held a bare
    // pointer into it would be left dangling.
    for (int i = 0; i < 20; ++i) {
        axis.Add("filler" + std::to_string(i), i);
    }
    JsonWrapper line(root.GetAllocator(), rapidjson::kObjectType);
    line.Add("id", "L1");
    lines.Add(line);
    JsonWrapper arc(root.GetAllocator(), rapidjson::kObjectType);
    arc.Add("id", "A1");
    arcs.Add(arc);
    JsonWrapper data(root.GetAllocator(), rapidjson::kObjectType);
    // Adding a wrapper copies it, so the order matters: lines and arcs are filled first, then axis
    // goes into data, and data into root. An element appended to lines after this point would not
    // reach root.
    data.Add("axis", axis);
    data.Add("id", "grid");
    root.Add("data", data);

    PoolDocument parsed;
    JsonWrapper back(parsed.document);
    ASSERT_TRUE(back.Parse(root.ToString()));
    // Lookups can be chained, since each one gives a wrapper again.
    JsonWrapper backLines = back["data"]["axis"]["lines"];
    JsonWrapper backArcs = back["data"]["axis"]["arcs"];
    ASSERT_EQ(1, backLines.GetArraySize());
    ASSERT_EQ(1, backArcs.GetArraySize());
    JsonWrapper first(parsed.document.GetAllocator(), rapidjson::kNullType);
    ASSERT_TRUE(backLines.Get(0, first));
    std::string id;
    ASSERT_TRUE(first.Get("id", id));
    EXPECT_EQ("L1", id);
}

TEST(JsonWrapperTest, MissingMemberViewReadsAsAbsentAndRefusesWrites) {
    PoolDocument parsed;
    JsonWrapper root(parsed.document);
    ASSERT_TRUE(root.Parse("{\"data\":{\"a\":1}}"));
    // The first lookup finds nothing, and the second is made on that empty result. Both must work,
    // so that callers can walk a path without testing each step.
    JsonWrapper missing = root["nothing"]["deeper"];
    EXPECT_FALSE(missing.HasMember("a"));
    EXPECT_FALSE(missing.IsArray());
    // The size reads as -1, not 0, so a caller must not take it for a count without checking the
    // sign.
    EXPECT_EQ(-1, missing.GetArraySize());
    EXPECT_EQ("", missing.ToString());
    EXPECT_FALSE(missing.Add("x", 1));
    EXPECT_FALSE(missing.Parse("{}"));
    // The refused writes must not have created "nothing" in the parent either.
    EXPECT_EQ("{\"data\":{\"a\":1}}", root.ToString());
}

TEST(JsonWrapperTest, ReadsOfTheWrongTypeLeaveTheOutUnchanged) {
    PoolDocument parsed;
    JsonWrapper root(parsed.document);
    ASSERT_TRUE(
        root.Parse("{\"s\":\"text\",\"i\":7,\"d\":2.5,\"b\":true,\"n\":null,\"o\":{},\"a\":[1]}"));
    // One member for each JSON type plus a missing one; every kind of read is tried on all eight.
    const std::vector<std::string> keys = {"s", "i", "d", "b", "n", "o", "a", "missing"};
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        std::string s = "preset";
        int i = -5;
        double d = -5.5;
        bool b = false;
        EXPECT_EQ(key == "s", root.Get(key, s));
        EXPECT_EQ(key == "i", root.Get(key, i));
        // An integer may be read as a double, so 7 gives 7.0, but 2.5 is not cut down to an int.
        EXPECT_EQ(key == "i" || key == "d", root.Get(key, d));
        EXPECT_EQ(key == "b", root.GetBool(key, b));
        EXPECT_EQ(key == "s" ? "text" : "preset", s);
        EXPECT_EQ(key == "i" ? 7 : -5, i);
        EXPECT_EQ(key == "i" ? 7.0 : key == "d" ? 2.5 : -5.5, d);
        EXPECT_EQ(key == "b", b);
        // A member whose value is null still counts as present.
        EXPECT_EQ(key != "missing", root.HasMember(key));
    }
}

TEST(JsonWrapperTest, ValueAsStringTakesStringsAndNumbers) {
    PoolDocument parsed;
    JsonWrapper root(parsed.document);
    ASSERT_TRUE(root.Parse("{\"id\":\"c-1\",\"num\":12345,\"real\":2.5,\"flag\":true}"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"id", "c-1"}, {"num", "12345"}, {"real", "2.5"}};
    for (const auto& [key, text] : cases) {
        std::string out;
        EXPECT_TRUE(root.GetValueAsString(key, out));
        EXPECT_EQ(text, out);
    }
    std::string out = "preset";
    // A boolean is not turned into text, and like a missing member it leaves the preset alone.
    EXPECT_FALSE(root.GetValueAsString("flag", out));
    EXPECT_FALSE(root.GetValueAsString("missing", out));
    EXPECT_EQ("preset", out);
}

// A refused text leaves the value as it was.
void ExpectParseRefused(const std::string& text) {
    PoolDocument parsed;
    JsonWrapper root(parsed.document);
    // Gives the value some content first, so that a parser that cleared it before failing would be
    // noticed.
    root.Add("kept", 1);
    EXPECT_FALSE(root.Parse(text));
    EXPECT_EQ("{\"kept\":1}", root.ToString());
}

TEST(JsonWrapperTest, ParseRefusesWhatIsNotOneJsonValue) {
    // The last text is well formed but nests one level deeper than kMaxDepth, so only the depth
    // limit can refuse it. Text after a complete value is refused as well.
    const std::vector<std::string> bad = {
        "",
        "   ",
        "{",
        "{\"a\":}",
        "[1,2",
        "nul",
        "{\"a\":1} trailing",
        "{'a':1}",
        std::string(JsonWrapper::kMaxDepth + 1, '[') + std::string(JsonWrapper::kMaxDepth + 1, ']'),
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text.substr(0, 20));
        ExpectParseRefused(text);
    }
    PoolDocument deepButAllowed;
    JsonWrapper root(deepButAllowed.document);
    // Exactly kMaxDepth levels are still accepted, which fixes the limit from the other side.
    const std::string nested =
        std::string(JsonWrapper::kMaxDepth, '[') + std::string(JsonWrapper::kMaxDepth, ']');
    EXPECT_TRUE(root.Parse(nested));
    // Brackets inside strings do not count as nesting.
    EXPECT_TRUE(root.Parse("{\"s\":\"" + std::string(2000, '[') + "\"}"));
}

TEST(JsonWrapperTest, WritesNeedAnObjectOrArray) {
    PoolDocument parsed;
    JsonWrapper root(parsed.document);
    ASSERT_TRUE(root.Parse("{\"s\":\"text\",\"list\":[]}"));
    JsonWrapper text = root["s"];
    // A string can hold neither members nor elements. An object refuses an element without a name,
    // and an array refuses a member with one.
    EXPECT_FALSE(text.Add("x", 1));
    JsonWrapper element(root.GetAllocator(), rapidjson::kObjectType);
    EXPECT_FALSE(root.Add(element));
    JsonWrapper list = root["list"];
    EXPECT_TRUE(list.Add(element));
    EXPECT_FALSE(list.Add("x", 1));
    // None of the three refused writes has left a trace.
    EXPECT_EQ("{\"s\":\"text\",\"list\":[{}]}", root.ToString());
}

TEST(JsonWrapperTest, LiteralsBooleansAndSpecialNumbersKeepTheirTypes) {
    PoolDocument built;
    JsonWrapper root(built.document);
    // In C++ a string literal converts to bool more readily than to std::string, so without care
    // in the overloads of Add this member would be written as true.
    root.Add("literal", "private_ctl");
    root.Add("flag", true);
    root.AddBool("other", false);
    root.Add("real", 0.5);
    // JSON has no form for NaN or infinity; they are written as null, which keeps the whole text
    // parseable.
    root.Add("nan", std::numeric_limits<double>::quiet_NaN());
    root.Add("inf", std::numeric_limits<double>::infinity());
    root.AddEmptySubObject("map");
    JsonWrapper map = root["map"];
    // Goes through the view into root, so "k" appears in the text of the parent.
    map.Add("k", "v");
    EXPECT_EQ(
        "{\"literal\":\"private_ctl\",\"flag\":true,\"other\":false,\"real\":0.5,"
        "\"nan\":null,\"inf\":null,\"map\":{\"k\":\"v\"}}",
        root.ToString());
    PoolDocument parsed;
    JsonWrapper back(parsed.document);
    EXPECT_TRUE(back.Parse(root.ToString()));
}

// A number past the largest double would be held as infinity, which the writer cannot put into
// JSON: such a text is refused like any other number too big, and the largest double still reads.
TEST(JsonWrapperTest, ParseRefusesNumbersThatOverflowToInfinity) {
    // 10e308 is 1e309, above the largest double of about 1.8e308. The last two rows hide the
    // number inside an object and a nested array, so a check of the top value alone would miss
    // them.
    const std::vector<std::string> overflowing = {
        "10e308",
        "-10e308",
        "{\"big\":92233720368547758007e300}",
        "[1,{\"a\":[2,18446744073709551616e300]}]",
    };
    for (const std::string& text : overflowing) {
        SCOPED_TRACE(text);
        ExpectParseRefused(text);
    }
    PoolDocument parsed;
    JsonWrapper root(parsed.document);
    // These are the largest double and its negative, the last values before the limit. They must
    // be read exactly and survive being written and parsed again.
    ASSERT_TRUE(root.Parse("{\"max\":1.7976931348623157e308,\"min\":-1.7976931348623157e308}"));
    double max = 0;
    ASSERT_TRUE(root.Get("max", max));
    EXPECT_EQ(std::numeric_limits<double>::max(), max);
    PoolDocument again;
    JsonWrapper back(again.document);
    EXPECT_TRUE(back.Parse(root.ToString()));
}

// Zero mantissas with large exponents, and long digit runs, read as numbers without undefined
// arithmetic in the number parser (the sanitizer build checks it).
TEST(JsonWrapperTest, ZeroWithLargeExponentsAndLongDigitRunsParse) {
    // The long row has 29 digits, so e-28 puts the point right after the first one:
    // 1.2345678901234567 and so on. A zero mantissa gives 0 whatever the exponent says, and must
    // not be refused as an overflow.
    const std::vector<std::pair<std::string, double>> cases = {
        {"0e40", 0.0},   {"0.000e-400", 0.0},
        {"-0e308", 0.0}, {"12345678901234567890123456789e-28", 1.2345678901234567},
        {"1e2", 100.0},
    };
    for (const auto& [text, expected] : cases) {
        PoolDocument parsed;
        JsonWrapper root(parsed.document);
        ASSERT_TRUE(root.Parse("{\"n\":" + text + "}")) << text;
        // Starting from -1 shows that the zeros were really read and not just left over.
        double value = -1;
        ASSERT_TRUE(root.Get("n", value)) << text;
        // Compares with a tolerance of a few units in the last place, since more digits are given
        // than a double can hold.
        EXPECT_DOUBLE_EQ(expected, value) << text;
    }
}

TEST(JsonWrapperTest, ArrayElementsAreReadByIndex) {
    PoolDocument parsed;
    JsonWrapper root(parsed.document);
    ASSERT_TRUE(root.Parse("[{\"id\":\"a\"},\"two\",3]"));
    ASSERT_TRUE(root.IsArray());
    ASSERT_EQ(3, root.GetArraySize());
    JsonWrapper element(parsed.document.GetAllocator(), rapidjson::kNullType);
    // The same wrapper is used for each read, so a successful Get has to replace what it held
    // before.
    ASSERT_TRUE(root.Get(1, element));
    EXPECT_EQ("\"two\"", element.ToString());
    ASSERT_TRUE(root.Get(0, element));
    EXPECT_EQ("{\"id\":\"a\"}", element.ToString());
    // Index 3 is one past the end of the three elements. The read fails and the wrapper keeps the
    // element from index 0.
    EXPECT_FALSE(root.Get(3, element));
    EXPECT_EQ("{\"id\":\"a\"}", element.ToString());
}

TEST(JsonWrapperTest, AddingAMemberOfTheSameDocumentCopiesIt) {
    PoolDocument parsed;
    JsonWrapper root(parsed.document);
    ASSERT_TRUE(root.Parse("{\"a\":{\"x\":[1,2]}}"));
    // The added value lies inside the object that is growing, so it has to be copied in full and
    // not moved out of "a" or linked to it.
    ASSERT_TRUE(root.Add("b", root["a"]));
    // The copy is of root as it stood before this member, with "a" and "b" only, so "self" does
    // not contain itself.
    ASSERT_TRUE(root.Add("self", root));
    JsonWrapper b = root["b"];
    // Writing through the view changes "b" in root, but neither "a", from which it was copied, nor
    // the earlier copy inside "self".
    b.Add("y", 3);
    EXPECT_EQ(
        "{\"a\":{\"x\":[1,2]},\"b\":{\"x\":[1,2],\"y\":3},\"self\":{\"a\":{\"x\":[1,2]},"
        "\"b\":{\"x\":[1,2]}}}",
        root.ToString());
}

}  // namespace
}  // namespace zel
