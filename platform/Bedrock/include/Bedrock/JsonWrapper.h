#pragma once

// A handle on one JSON value inside a RapidJSON document. The caller owns the document and its
// allocator; a wrapper never frees either. Members keep their insertion order, texts are UTF-8,
// integers keep 64 bits.
//
// A wrapper is a handle: copying it gives a second handle on the same value. Values added from
// another wrapper are deep copies made on this wrapper's allocator, so the source document may
// be released afterwards. A wrapper got from operator[] finds its member by key each time it is
// used, so it stays valid while the parent gains members; it never creates the member, and a
// missing member reads as absent and refuses writes.

// RapidJSON 1.1.0 offsets the null pointer of an empty internal stack on its first push, which
// UndefinedBehaviorSanitizer reports; the arithmetic is harmless, so that one check is off for
// RapidJSON's own functions. Standard functions RapidJSON redeclares after their definition
// cannot take the attribute; that is fine, so the warning about it is off here too.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wignored-attributes"
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#if defined(__clang__)
#pragma clang attribute pop
#pragma clang diagnostic pop
#endif

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Bedrock/BedrockExport.h"

namespace zel {

class BEDROCK_API JsonWrapper {
public:
    using AllocatorType = rapidjson::Document::AllocatorType;

    // The document's root, in place. A fresh (null) root becomes an object or an array on the
    // first write by key or by append.
    explicit JsonWrapper(rapidjson::Document& document);
    // A detached value of the given type on the allocator: Null to read into, Object or Array to
    // build.
    JsonWrapper(AllocatorType& allocator, rapidjson::Type type);
    // A value owned by the caller, in place.
    JsonWrapper(rapidjson::Value& value, AllocatorType& allocator);

    AllocatorType& GetAllocator() const;

    // Replaces the value with the parsed text. False (value unchanged) for an empty or malformed
    // text, one nested deeper than kMaxDepth, or one holding a number past the largest double.
    bool Parse(const std::string& utf8);
    // Compact JSON text of the value; empty for a missing member.
    std::string ToString() const;

    bool HasMember(const std::string& key) const;

    // Reads: false when the member is absent or of another type, out unchanged.
    bool Get(const std::string& key, std::string& out) const;
    // Any number.
    bool Get(const std::string& key, double& out) const;
    // Integers only, and only when they fit the out's type.
    bool Get(const std::string& key, int& out) const;
    bool Get(const std::string& key, long& out) const;
    bool Get(const std::string& key, long long& out) const;
    // An object or array member, deep-copied into the value `out` stands for.
    bool Get(const std::string& key, JsonWrapper& out) const;
    // An array element of any type, deep-copied into the value `out` stands for.
    bool Get(size_t index, JsonWrapper& out) const;
    bool GetBool(const std::string& key, bool& out) const;
    // A string as it is, or a number as its JSON text.
    bool GetValueAsString(const std::string& key, std::string& out) const;

    bool IsArray() const;
    // Number of elements; -1 when the value is not an array.
    int GetArraySize() const;

    // The member in place (see the note at the top).
    JsonWrapper operator[](const std::string& key) const;

    // Writes by key: an existing member is replaced where it stands, a new one goes last.
    // False when the value is neither an object nor null.
    bool Add(const std::string& key, const std::string& value);
    bool Add(const std::string& key, const char* value);
    // Wide texts must be converted to UTF-8 first; without this a pointer would bind to bool.
    bool Add(const std::string& key, const wchar_t* value) = delete;
    bool Add(const std::string& key, bool value);
    bool Add(const std::string& key, int value);
    bool Add(const std::string& key, unsigned int value);
    bool Add(const std::string& key, long value);
    bool Add(const std::string& key, unsigned long value);
    bool Add(const std::string& key, long long value);
    bool Add(const std::string& key, unsigned long long value);
    // A value that is not finite is written as null: JSON has no such numbers.
    bool Add(const std::string& key, double value);
    bool Add(const std::string& key, const JsonWrapper& value);
    bool AddBool(const std::string& key, bool value);
    bool AddEmptySubObject(const std::string& key);
    bool AddEmptySubArray(const std::string& key);
    // Appends a deep copy to an array (a null value becomes an array first).
    bool Add(const JsonWrapper& element);

    // Nesting limit of parsed texts; deeper input is refused rather than risking the stack.
    static constexpr int kMaxDepth = 512;

private:
    rapidjson::Value* resolve() const;
    bool setMember(const std::string& key, rapidjson::Value&& value);
    static bool assignCopy(const rapidjson::Value& source, JsonWrapper& out);

    std::shared_ptr<rapidjson::Value> m_owned;
    rapidjson::Value* m_root = nullptr;
    AllocatorType* m_allocator = nullptr;
    std::vector<std::string> m_path;
};

}  // namespace zel
