#pragma once

#include "Bedrock/JsonWrapper.h"

namespace zel {

// A RapidJSON document on a memory pool of its own, with the library's allocation settings,
// reached through its wrapper: the one holder of every document the library builds or parses.
// The pool and everything on it end with the object; detached values built for the document
// take the wrapper's allocator.
class JsonDocument {
public:
    JsonDocument()
        : m_allocator(kPoolChunkSize),
          m_document(&m_allocator, kParseStackCapacity),
          m_wrapper(m_document) {}
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    JsonWrapper& Json() { return m_wrapper; }

private:
    static constexpr size_t kPoolChunkSize = 0x10000;
    static constexpr size_t kParseStackCapacity = 1024;

    rapidjson::MemoryPoolAllocator<> m_allocator;
    rapidjson::Document m_document;
    JsonWrapper m_wrapper;
};

}  // namespace zel
