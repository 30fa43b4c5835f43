/*
 * Checks the low-level readers that fetch one member from a JSON object, on which missing,
 * mistyped and badly encoded members must not throw. Most of the work is a table: each row names a
 * body, a member and a reader, and ReadAsText turns the outcome into text so that all readers
 * share one comparison. The other tests build their own objects to check that keys are matched in
 * every byte and that a fetched member is independent of its source.
 */
#include <gtest/gtest.h>

#include <string>

#include "Bedrock/Utils.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

// Selects the call made in ReadAsText, so a new value needs a case there as well.
enum class Reader { Integer, String, Bool, OrNull, AsUtf8 };

struct FieldCase {
    const char* body;  // JSON text of the object read
    const char* name;  // member name asked for
    Reader reader;
    std::string expected;  // the result as text: decimal, UTF-8, "true"/"false" or JSON
};

// Every reader's result written as one comparable text.
std::string ReadAsText(const FieldCase& row) {
    const auto object = web::json::value::parse(toStringT(std::string(row.body)));
    const auto name = toStringT(std::string(row.name));
    switch (row.reader) {
        // A result of "-1" can mean a missing or unreadable member as well as a stored -1; the
        // reader does not tell them apart.
        case Reader::Integer:
            return std::to_string(ZelPayloadProcessor::GetIntegerField(object, name));
        case Reader::String:
            return utils::UnicodeToUtf8(ZelPayloadProcessor::GetStringField(object, name));
        case Reader::Bool:
            return ZelPayloadProcessor::GetBoolField(object, name) ? "true" : "false";
        case Reader::OrNull:
            // Serializing keeps the JSON type visible: the string s comes out with its quotes, and
            // a missing member reads as null.
            return fromStringTUtf8(ZelPayloadProcessor::GetFieldOrNull(object, name).serialize());
        case Reader::AsUtf8:
            return ZelPayloadProcessor::GetFieldAsUtf8(object, name);
    }
    // Reached only if reader holds none of the listed values; the text matches no expected result,
    // so such a row would fail.
    return "unreachable";
}

// 4294967303 is 2 to the 32nd plus 7, so cutting it to 32 bits would give a believable 7; the
// reader must give -1. GetFieldAsUtf8 returns any string member as it is, but writes arrays and
// objects out as JSON only under certain names, compared with case: "mesh" gives "[1,2]", while
// "Mesh" and "name" give an empty text. Numbers, booleans and null give an empty text even under
// those names.
const FieldCase kFieldCases[] = {
    // Integers: only an integral number that fits 32 bits counts.
    {R"({"a": 7})", "a", Reader::Integer, "7"},
    {R"({"a": 3.5})", "a", Reader::Integer, "-1"},
    {R"({"a": "7"})", "a", Reader::Integer, "-1"},
    {R"({"a": true})", "a", Reader::Integer, "-1"},
    {R"({"a": null})", "a", Reader::Integer, "-1"},
    {R"({})", "a", Reader::Integer, "-1"},
    {R"({"A": 7})", "a", Reader::Integer, "-1"},
    {R"({"a": 7.0})", "a", Reader::Integer, "-1"},
    {R"({"a": 7e0})", "a", Reader::Integer, "-1"},
    {R"({"a": 2147483647})", "a", Reader::Integer, "2147483647"},
    {R"({"a": -2147483648})", "a", Reader::Integer, "-2147483648"},
    {R"({"a": 2147483648})", "a", Reader::Integer, "-1"},
    {R"({"a": -2147483649})", "a", Reader::Integer, "-1"},
    {R"({"a": 4294967303})", "a", Reader::Integer, "-1"},
    {R"({"a": 18446744073709551615})", "a", Reader::Integer, "-1"},
    {R"([7])", "a", Reader::Integer, "-1"},
    // Strings.
    {R"({"a": "项目"})", "a", Reader::String, "项目"},
    {R"({"a": ""})", "a", Reader::String, ""},
    {R"({"a": 12})", "a", Reader::String, ""},
    {R"({"a": null})", "a", Reader::String, ""},
    {R"({"a": ["x"]})", "a", Reader::String, ""},
    {R"({})", "a", Reader::String, ""},
    {R"("a")", "a", Reader::String, ""},
    {R"({"a": "\u00e9\ud83d\ude00"})", "a", Reader::String, "é😀"},
    {"{\"a\": \"x\xfe y\"}", "a", Reader::String, "x\xEF\xBF\xBD y"},
    // Booleans.
    {R"({"a": true})", "a", Reader::Bool, "true"},
    {R"({"a": false})", "a", Reader::Bool, "false"},
    {R"({"a": 1})", "a", Reader::Bool, "false"},
    {R"({"a": "true"})", "a", Reader::Bool, "false"},
    {R"({})", "a", Reader::Bool, "false"},
    // Any member, or null.
    {R"({"a": null})", "a", Reader::OrNull, "null"},
    {R"({})", "a", Reader::OrNull, "null"},
    {R"({"a": [1,2]})", "a", Reader::OrNull, "[1,2]"},
    {R"({"a": "s"})", "a", Reader::OrNull, R"("s")"},
    {R"([1])", "a", Reader::OrNull, "null"},
    // UTF-8 texts and embedded JSON.
    {R"({"mesh": [1, 2]})", "mesh", Reader::AsUtf8, "[1,2]"},
    {R"({"mesh": [1, 2]})", "Mesh", Reader::AsUtf8, ""},
    {R"({"Mesh": [1, 2]})", "Mesh", Reader::AsUtf8, ""},
    {R"({"name": {"a": 1}})", "name", Reader::AsUtf8, ""},
    {R"({"name": "北京"})", "name", Reader::AsUtf8, "北京"},
    {R"({"Matrix": {"a": 1}})", "Matrix", Reader::AsUtf8, R"({"a":1})"},
    {R"({"Properties": {"名": "值"}})", "Properties", Reader::AsUtf8, R"({"名":"值"})"},
    {R"({"Representations": []})", "Representations", Reader::AsUtf8, "[]"},
    {R"({"Shapes": [{}]})", "Shapes", Reader::AsUtf8, "[{}]"},
    {R"({"geometry": {}})", "geometry", Reader::AsUtf8, "{}"},
    {R"({"standardCodeIndex": [3]})", "standardCodeIndex", Reader::AsUtf8, "[3]"},
    {R"({"geometry": 5})", "geometry", Reader::AsUtf8, ""},
    {R"({"mesh": null})", "mesh", Reader::AsUtf8, ""},
    {R"({"mesh": true})", "mesh", Reader::AsUtf8, ""},
    {R"({"mesh": "text"})", "mesh", Reader::AsUtf8, "text"},
    {R"({})", "mesh", Reader::AsUtf8, ""},
    {"{\"id\": \"\xc3\"}", "id", Reader::AsUtf8, "\xEF\xBF\xBD"},
    {"{\"mesh\": [\"\xc3\"]}", "mesh", Reader::AsUtf8, "[\"\xEF\xBF\xBD\"]"},
    // A lone surrogate escape reaches the reader as three bytes that are no UTF-8.
    {R"({"id": "\udc00"})", "id", Reader::AsUtf8, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
};

TEST(ZelPayloadProcessorFieldReaders, EdgeCases) {
    for (const auto& row : kFieldCases) {
        SCOPED_TRACE(std::string(row.body) + " under \"" + row.name + "\"");
        EXPECT_EQ(ReadAsText(row), row.expected);
    }
}

// Names are compared a word at a time, the last word overlapping; every length up to a few words
// and every byte of each must take part.
TEST(ZelPayloadProcessorFieldReaders, ANameMatchesOnlyAKeyEqualInEveryByte) {
    constexpr size_t kLongestName = 40;
    for (size_t length = 0; length <= kLongestName; ++length) {
        std::string name;
        // The letters repeat after 26, so neighbouring bytes always differ and a comparison at a
        // shifted position would not match by chance.
        for (size_t at = 0; at < length; ++at) {
            name += static_cast<char>('a' + at % 26);
        }
        SCOPED_TRACE("name of " + std::to_string(length) + " bytes");
        auto object = web::json::value::object();
        // A longer key that starts with the whole name is added first. A reader that compared only
        // the name's length in bytes could stop here and return -2.
        object[toStringT(name + "_")] = web::json::value::number(-2);
        // The stored value is the length itself, from 0 up, so a right answer can be confused
        // neither with the other key's -2 nor with the -1 of a miss. Length 0 covers the empty
        // key.
        object[toStringT(name)] = web::json::value::number(static_cast<int>(length));
        EXPECT_EQ(ZelPayloadProcessor::GetIntegerField(object, toStringT(name)),
                  static_cast<int>(length));
        for (size_t changed = 0; changed < length; ++changed) {
            std::string other = name;
            // The names contain only small letters, so a capital differs from the original at
            // every position, and in that one byte alone.
            other[changed] = 'Z';
            EXPECT_EQ(ZelPayloadProcessor::GetIntegerField(object, toStringT(other)), -1)
                << "differing at byte " << changed;
        }
    }
}

// The result is a value of its own, so callers may change it, nested members included, without
// altering the answer it came from.
TEST(ZelPayloadProcessorFieldReaders, GetFieldOrNullCopiesTheMember) {
    auto object = web::json::value::parse(R"({"a": {"b": [1, 2]}})");
    auto copy = ZelPayloadProcessor::GetFieldOrNull(object, ZSTR("a"));
    copy[ZSTR("b")] = web::json::value::string(ZSTR("changed"));
    EXPECT_EQ(object.serialize(), R"({"a":{"b":[1,2]}})");
}

}  // namespace
}  // namespace zel
