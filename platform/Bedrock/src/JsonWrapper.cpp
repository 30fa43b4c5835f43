/*
 * Reads and edits JSON through light handles, each made of a root value, a path of keys and an
 * allocator. operator[] only lengthens the path; the other operations resolve it from the root and
 * then work on the value found. Reads leave their out alone on failure, additions to objects go
 * through setMember, and nested values are copied between handles. The allocator is borrowed, as
 * is a root the handle did not create, so both must outlive it.
 */
#include "Bedrock/JsonWrapper.h"

#include <cmath>
#include <limits>
#include <utility>

namespace zel {
namespace {

// Starting capacity of the parser's own stack, which grows on demand.
constexpr size_t kParseStackCapacity = 1024;
// Iterative parsing keeps deep input off the stack. Full-precision number parsing is left off:
// in this RapidJSON version it counts leading zeros of a zero mantissa ("0e40"), which is
// undefined.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

// Refers to the key's bytes without copying them, so the result serves for look-ups while the key
// lives and must not be stored in a document.
rapidjson::Value keyRef(const std::string& key) {
    return rapidjson::Value(rapidjson::StringRef(key.data(), key.size()));
}

const rapidjson::Value* findMember(const rapidjson::Value& object, const std::string& key) {
    // FindMember may only be called on an object, so any other kind is answered here as "not
    // found".
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto it = object.FindMember(keyRef(key));
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Deepest bracket nesting of a JSON text, counting only brackets outside strings. The parser
// itself is iterative, but copying and writing a value recurse once per level.
bool nestingWithin(const std::string& text, int limit) {
    // With a limit of 2, "[[1]]" passes and "[[[1]]]" stops at the third bracket. Bracket kinds
    // are not matched, and a stray closing one can take the depth below zero; the parser refuses
    // such texts afterwards.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets behind it stay uncounted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// RapidJSON reads some numbers past the largest double ("10e308") as infinity instead of refusing
// them, and its writer stops at such a number, leaving half a text. Walked after the nesting
// check, so the recursion is bounded.
bool numbersFinite(const rapidjson::Value& value) {
    // Only values held as doubles can be infinite; numbers held as integers need no test.
    if (value.IsDouble()) {
        return std::isfinite(value.GetDouble());
    }
    if (value.IsArray()) {
        for (const auto& element : value.GetArray()) {
            if (!numbersFinite(element)) {
                return false;
            }
        }
    } else if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            if (!numbersFinite(member.value)) {
                return false;
            }
        }
    }
    return true;
}

std::string writeCompact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Reads a member as an integer without rounding or wrapping. A missing member, a text, or a number
// held as a double such as 1.0 is refused.
template <typename Integer>
bool readInteger(const rapidjson::Value* member, Integer& out) {
    if (member == nullptr || !member->IsInt64()) {
        return false;
    }
    const int64_t value = member->GetInt64();
    // Compared in 64 bits before the cast, so for a 32-bit int 2147483648 is refused instead of
    // wrapping to a negative number.
    if (value < static_cast<int64_t>(std::numeric_limits<Integer>::min()) ||
        value > static_cast<int64_t>(std::numeric_limits<Integer>::max())) {
        return false;
    }
    out = static_cast<Integer>(value);
    return true;
}

}  // namespace

JsonWrapper::JsonWrapper(rapidjson::Document& document)
    : m_root(&document), m_allocator(&document.GetAllocator()) {}

// Creates a root of its own, held by shared pointer. m_root is taken from m_owned, so m_owned must
// be declared before it in the class.
JsonWrapper::JsonWrapper(AllocatorType& allocator, rapidjson::Type type)
    : m_owned(std::make_shared<rapidjson::Value>(type)),
      m_root(m_owned.get()),
      m_allocator(&allocator) {}

JsonWrapper::JsonWrapper(rapidjson::Value& value, AllocatorType& allocator)
    : m_root(&value), m_allocator(&allocator) {}

JsonWrapper::AllocatorType& JsonWrapper::GetAllocator() const {
    return *m_allocator;
}

// Walks the path afresh on each call, because adding members or elements can move values and leave
// a remembered pointer dangling. Null when a step is missing or is not an object; an empty path
// gives the root.
rapidjson::Value* JsonWrapper::resolve() const {
    rapidjson::Value* current = m_root;
    for (const std::string& key : m_path) {
        current = const_cast<rapidjson::Value*>(findMember(*current, key));
        if (current == nullptr) {
            return nullptr;
        }
    }
    return current;
}

bool JsonWrapper::setMember(const std::string& key, rapidjson::Value&& value) {
    // Missing steps are not created: adding through a handle for an absent member returns false.
    // AddEmptySubObject can make that member first.
    rapidjson::Value* target = resolve();
    if (target == nullptr) {
        return false;
    }
    // A null value turns into an object on its first insertion; any other non-object is refused
    // and left as it was.
    if (target->IsNull()) {
        target->SetObject();
    }
    if (!target->IsObject()) {
        return false;
    }
    const auto it = target->FindMember(keyRef(key));
    if (it != target->MemberEnd()) {
        // Replacing in place avoids duplicate names. RapidJSON assignment moves, so `value` is
        // null afterwards.
        it->value = value;
        return true;
    }
    // The name is copied into the allocator because the document can outlive the caller's key.
    rapidjson::Value name(key.data(), static_cast<rapidjson::SizeType>(key.size()), *m_allocator);
    target->AddMember(name, value, *m_allocator);
    return true;
}

bool JsonWrapper::assignCopy(const rapidjson::Value& source, JsonWrapper& out) {
    // The out handle must itself lead to an existing value, since its path is resolved like any
    // other.
    rapidjson::Value* target = out.resolve();
    if (target == nullptr) {
        return false;
    }
    // Copy first: the out may stand for a value that contains the source.
    rapidjson::Value copy(source, *out.m_allocator);
    *target = copy;
    return true;
}

bool JsonWrapper::Parse(const std::string& utf8) {
    rapidjson::Value* target = resolve();
    if (target == nullptr || !nestingWithin(utf8, kMaxDepth)) {
        return false;
    }
    // Parsed into a scratch document on the same allocator, so a failure leaves the target as it
    // was and the swap can hand over the result without a copy.
    rapidjson::Document parsed(m_allocator, kParseStackCapacity);
    parsed.Parse<kParseFlags>(utf8.data(), utf8.size());
    if (parsed.HasParseError() || !numbersFinite(parsed)) {
        return false;
    }
    target->Swap(parsed);
    return true;
}

std::string JsonWrapper::ToString() const {
    const rapidjson::Value* value = resolve();
    // An empty text means the path leads nowhere; an existing JSON null is written as "null".
    return value == nullptr ? std::string() : writeCompact(*value);
}

bool JsonWrapper::HasMember(const std::string& key) const {
    const rapidjson::Value* value = resolve();
    return value != nullptr && findMember(*value, key) != nullptr;
}

bool JsonWrapper::Get(const std::string& key, std::string& out) const {
    const rapidjson::Value* value = resolve();
    const rapidjson::Value* member = value == nullptr ? nullptr : findMember(*value, key);
    if (member == nullptr || !member->IsString()) {
        return false;
    }
    // The explicit length keeps zero characters inside the text, where a plain C string would be
    // cut short.
    out.assign(member->GetString(), member->GetStringLength());
    return true;
}

bool JsonWrapper::Get(const std::string& key, double& out) const {
    const rapidjson::Value* value = resolve();
    const rapidjson::Value* member = value == nullptr ? nullptr : findMember(*value, key);
    // Integers are accepted too, so a member 3 is read as 3.0.
    if (member == nullptr || !member->IsNumber()) {
        return false;
    }
    out = member->GetDouble();
    return true;
}

bool JsonWrapper::Get(const std::string& key, int& out) const {
    const rapidjson::Value* value = resolve();
    return readInteger(value == nullptr ? nullptr : findMember(*value, key), out);
}

bool JsonWrapper::Get(const std::string& key, long& out) const {
    const rapidjson::Value* value = resolve();
    return readInteger(value == nullptr ? nullptr : findMember(*value, key), out);
}

bool JsonWrapper::Get(const std::string& key, long long& out) const {
    const rapidjson::Value* value = resolve();
    return readInteger(value == nullptr ? nullptr : findMember(*value, key), out);
}

bool JsonWrapper::Get(const std::string& key, JsonWrapper& out) const {
    const rapidjson::Value* value = resolve();
    const rapidjson::Value* member = value == nullptr ? nullptr : findMember(*value, key);
    // Only objects and arrays can be fetched by key into a handle. The overload taking an index
    // has no such limit and also copies plain elements.
    if (member == nullptr || !(member->IsObject() || member->IsArray())) {
        return false;
    }
    return assignCopy(*member, out);
}

bool JsonWrapper::Get(size_t index, JsonWrapper& out) const {
    const rapidjson::Value* value = resolve();
    // The bounds are tested before the index is narrowed to SizeType, so a huge index cannot wrap
    // round to a valid one.
    if (value == nullptr || !value->IsArray() || index >= value->Size()) {
        return false;
    }
    const rapidjson::Value& element = (*value)[static_cast<rapidjson::SizeType>(index)];
    return assignCopy(element, out);
}

bool JsonWrapper::GetBool(const std::string& key, bool& out) const {
    const rapidjson::Value* value = resolve();
    const rapidjson::Value* member = value == nullptr ? nullptr : findMember(*value, key);
    if (member == nullptr || !member->IsBool()) {
        return false;
    }
    out = member->GetBool();
    return true;
}

// Gives texts as they are and numbers in their JSON form, so both "7" and 7 yield the text 7.
// Booleans, nulls, objects and arrays are refused.
bool JsonWrapper::GetValueAsString(const std::string& key, std::string& out) const {
    const rapidjson::Value* value = resolve();
    const rapidjson::Value* member = value == nullptr ? nullptr : findMember(*value, key);
    if (member == nullptr) {
        return false;
    }
    if (member->IsString()) {
        out.assign(member->GetString(), member->GetStringLength());
        return true;
    }
    if (member->IsNumber()) {
        out = writeCompact(*member);
        return true;
    }
    return false;
}

bool JsonWrapper::IsArray() const {
    const rapidjson::Value* value = resolve();
    return value != nullptr && value->IsArray();
}

int JsonWrapper::GetArraySize() const {
    const rapidjson::Value* value = resolve();
    if (value == nullptr || !value->IsArray()) {
        // Tells "not an array" apart from an empty array, which gives 0.
        return -1;
    }
    const rapidjson::SizeType size = value->Size();
    return size > static_cast<rapidjson::SizeType>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(size);
}

// Looks nothing up: the new handle shares the root and has one more key in its path. Whether the
// member exists shows only when the handle is used.
JsonWrapper JsonWrapper::operator[](const std::string& key) const {
    JsonWrapper member(*this);
    member.m_path.push_back(key);
    return member;
}

bool JsonWrapper::Add(const std::string& key, const std::string& value) {
    // The characters are copied into the allocator, so the caller's string may go away afterwards.
    return setMember(key,
                     rapidjson::Value(value.data(), static_cast<rapidjson::SizeType>(value.size()),
                                      *m_allocator));
}

bool JsonWrapper::Add(const std::string& key, const char* value) {
    // A null pointer is stored as JSON null. Without this overload a string literal would convert
    // to bool and be stored as true.
    return value == nullptr ? setMember(key, rapidjson::Value()) : Add(key, std::string(value));
}

bool JsonWrapper::Add(const std::string& key, bool value) {
    return setMember(key, rapidjson::Value(value));
}

bool JsonWrapper::Add(const std::string& key, int value) {
    return setMember(key, rapidjson::Value(value));
}

bool JsonWrapper::Add(const std::string& key, unsigned int value) {
    return setMember(key, rapidjson::Value(value));
}

bool JsonWrapper::Add(const std::string& key, long value) {
    return setMember(key, rapidjson::Value(static_cast<int64_t>(value)));
}

bool JsonWrapper::Add(const std::string& key, unsigned long value) {
    // Values past the int64_t range are stored and written in full, but the integer Get overloads
    // refuse them, as they read through IsInt64.
    return setMember(key, rapidjson::Value(static_cast<uint64_t>(value)));
}

bool JsonWrapper::Add(const std::string& key, long long value) {
    return setMember(key, rapidjson::Value(static_cast<int64_t>(value)));
}

bool JsonWrapper::Add(const std::string& key, unsigned long long value) {
    return setMember(key, rapidjson::Value(static_cast<uint64_t>(value)));
}

bool JsonWrapper::Add(const std::string& key, double value) {
    // JSON has no notation for NaN or infinity, so they are stored as null; a stored infinity
    // would stop the writer midway.
    return setMember(key, std::isfinite(value) ? rapidjson::Value(value) : rapidjson::Value());
}

bool JsonWrapper::Add(const std::string& key, const JsonWrapper& value) {
    const rapidjson::Value* source = value.resolve();
    if (source == nullptr) {
        return false;
    }
    // Copy first: the source may live in this very document, where inserting can move it.
    rapidjson::Value copy(*source, *m_allocator);
    // What is stored is a snapshot: later changes made through `value` do not show up here.
    return setMember(key, std::move(copy));
}

bool JsonWrapper::AddBool(const std::string& key, bool value) {
    return Add(key, value);
}

bool JsonWrapper::AddEmptySubObject(const std::string& key) {
    // An existing member of this name is replaced, so its former contents are dropped;
    // AddEmptySubArray does the same.
    return setMember(key, rapidjson::Value(rapidjson::kObjectType));
}

bool JsonWrapper::AddEmptySubArray(const std::string& key) {
    return setMember(key, rapidjson::Value(rapidjson::kArrayType));
}

// Appends a copy of the element to the array this handle stands for. A null target becomes an
// array first, as setMember turns one into an object.
bool JsonWrapper::Add(const JsonWrapper& element) {
    const rapidjson::Value* source = element.resolve();
    if (source == nullptr) {
        return false;
    }
    // Copied before the array is touched, since PushBack may move the elements and the source can
    // be one of them. The copy also lets an array be appended to itself.
    rapidjson::Value copy(*source, *m_allocator);
    rapidjson::Value* target = resolve();
    if (target == nullptr) {
        return false;
    }
    if (target->IsNull()) {
        target->SetArray();
    }
    if (!target->IsArray()) {
        return false;
    }
    target->PushBack(copy, *m_allocator);
    return true;
}

}  // namespace zel
