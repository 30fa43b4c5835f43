// Arbitrary bytes through JsonWrapper::Parse and every reader and copy on what it parsed: no
// input may crash, hang, leak or trip a sanitizer. What the wrapper writes of a parsed value must
// parse again into a value of the same shape, and a refused text must leave the value as it was.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Bedrock/JsonWrapper.h"

namespace {

using zel::JsonWrapper;

// Members and elements visited per value, so large inputs stay fast.
constexpr size_t kVisited = 16;
// Text a refused parse must leave in place.
constexpr char kBefore[] = R"({"kept":[1,"two",{"three":3.5}]})";

// RapidJSON allocation settings of the library's documents.
struct PoolDocument {
    rapidjson::MemoryPoolAllocator<> pool{0x10000};
    rapidjson::Document document{&pool, 1024};
};

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The member names of a value, read beside the wrapper (which has no way to list them).
std::vector<std::string> MemberNames(const std::string& text) {
    PoolDocument names;
    JsonWrapper parsed(names.document);
    std::vector<std::string> found;
    if (!parsed.Parse(text) || !names.document.IsObject()) {
        return found;
    }
    for (const auto& member : names.document.GetObject()) {
        if (found.size() == kVisited) {
            break;
        }
        found.emplace_back(member.name.GetString(), member.name.GetStringLength());
    }
    return found;
}

void ReadScalars(const JsonWrapper& object, const std::string& key) {
    std::string text;
    double real = 0;
    int small = 0;
    long medium = 0;
    long long large = 0;
    bool flag = false;
    object.HasMember(key);
    object.Get(key, text);
    object.Get(key, real);
    object.Get(key, small);
    object.Get(key, medium);
    object.Get(key, large);
    object.GetBool(key, flag);
    object.GetValueAsString(key, text);
}

// A member through operator[]: read in place, a member of it looked up, and a write attempted
// (refused unless it is an object or null).
void ReadInPlace(const JsonWrapper& object, const std::string& key) {
    JsonWrapper member = object[key];
    member.ToString();
    member.IsArray();
    member.GetArraySize();
    ReadScalars(member, key);
    member[key][key].ToString();
    member.Add("fuzz", 1);
}

void ReadElements(const JsonWrapper& value) {
    const int size = value.GetArraySize();
    if (size < 0) {
        return;
    }
    const size_t visited = std::min<size_t>(static_cast<size_t>(size), kVisited);
    for (size_t index = 0; index <= visited; ++index) {
        JsonWrapper element(value.GetAllocator(), rapidjson::kNullType);
        Require(value.Get(index, element) == (index < static_cast<size_t>(size)));
        element.ToString();
    }
}

// Deep copies out of the value, back into it, and of the value into itself.
void CopyAround(JsonWrapper& root, const std::vector<std::string>& keys) {
    for (const auto& key : keys) {
        JsonWrapper detached(root.GetAllocator(), rapidjson::kNullType);
        if (root.Get(key, detached)) {
            root.Add(key + "#copy", detached);
            ReadElements(detached);
        }
    }
    JsonWrapper snapshot(root.GetAllocator(), rapidjson::kNullType);
    Require(snapshot.Parse(root.ToString()));
    root.Add("self", root);
    root.Add(root);
    if (!keys.empty()) {
        root.Get(keys.front(), root);
    }
    root.ToString();
}

// What the wrapper writes parses again, to the same kind of value with as many elements.
void CheckRewrite(const JsonWrapper& value, const rapidjson::Value& original) {
    const std::string written = value.ToString();
    PoolDocument again;
    JsonWrapper reparsed(again.document);
    Require(reparsed.Parse(written));
    Require(again.document.GetType() == original.GetType());
    if (original.IsObject()) {
        Require(again.document.MemberCount() == original.MemberCount());
    } else if (original.IsArray()) {
        Require(again.document.Size() == original.Size());
    }
}

// Parsing into a member in place, and into a member that is not there.
void ParseIntoMember(const std::string& text) {
    PoolDocument holder;
    JsonWrapper root(holder.document);
    Require(root.Parse(kBefore));
    const bool parsed = root["kept"].Parse(text);
    Require(!root["absent"].Parse(text));
    PoolDocument reference;
    JsonWrapper expected(reference.document);
    Require(expected.Parse(kBefore));
    if (!parsed) {
        Require(root.ToString() == expected.ToString());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PoolDocument holder;
    JsonWrapper root(holder.document);
    Require(root.Parse(kBefore));
    const std::string before = root.ToString();
    if (!root.Parse(text)) {
        Require(root.ToString() == before);
        return 0;
    }
    CheckRewrite(root, holder.document);
    const auto keys = MemberNames(text);
    for (const auto& key : keys) {
        ReadScalars(root, key);
        ReadInPlace(root, key);
    }
    ReadElements(root);
    CopyAround(root, keys);
    ParseIntoMember(text);
    return 0;
}
