#pragma once

// Checks that copy, move and assignment of an exported struct keep every field, and that a
// moved-from struct keeps its numbers and flags and has empty texts and containers. A test file
// describes each struct by specialising Traits: Filled() gives the same sample on every call,
// Numbers() and Containers() split its fields into a tuple each.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zel {
namespace members {

template <typename T>
struct Traits;

// Long enough to live on the heap, so that a move really hands the buffer over.
inline std::wstring Long(const wchar_t* text) {
    return std::wstring(text) + L" 一段比任何短字符串缓冲都长的文字 to leave the small buffer";
}

template <typename T>
auto Fields(const T& value) {
    return std::make_tuple(Traits<T>::Numbers(value), Traits<T>::Containers(value));
}

// The containers of each nested struct, for comparing a vector of them.
template <typename T>
auto ContainersOf(const std::vector<T>& items) {
    std::vector<decltype(Traits<T>::Containers(items.front()))> containers;
    for (const auto& item : items) {
        containers.push_back(Traits<T>::Containers(item));
    }
    return containers;
}

template <typename T>
void ExpectMovedFrom(const T& source) {
    EXPECT_EQ(Traits<T>::Numbers(source), Traits<T>::Numbers(Traits<T>::Filled()));
    EXPECT_EQ(Traits<T>::Containers(source), Traits<T>::Containers(T()));
}

template <typename T>
void ExpectCopyConstructionKeepsEveryField() {
    const T original = Traits<T>::Filled();
    const T copy(original);
    EXPECT_EQ(Fields(copy), Fields(original));
    EXPECT_EQ(Fields(original), Fields(Traits<T>::Filled()));
}

template <typename T>
void ExpectCopyAssignmentReplacesEveryField() {
    const T original = Traits<T>::Filled();
    T target;
    target = original;
    EXPECT_EQ(Fields(target), Fields(original));
    EXPECT_EQ(Fields(original), Fields(Traits<T>::Filled()));
}

template <typename T>
void ExpectMoveConstructionTakesTextsAndKeepsNumbers() {
    T source = Traits<T>::Filled();
    const T moved(std::move(source));
    EXPECT_EQ(Fields(moved), Fields(Traits<T>::Filled()));
    ExpectMovedFrom(source);
}

template <typename T>
void ExpectMoveAssignmentTakesTextsAndKeepsNumbers() {
    T source = Traits<T>::Filled();
    T target;
    target = std::move(source);
    EXPECT_EQ(Fields(target), Fields(Traits<T>::Filled()));
    ExpectMovedFrom(source);
}

template <typename T>
void ExpectSelfCopyAssignmentLeavesTheStructUnchanged() {
    T value = Traits<T>::Filled();
    const T& alias = value;
    value = alias;
    EXPECT_EQ(Fields(value), Fields(Traits<T>::Filled()));
}

}  // namespace members
}  // namespace zel
