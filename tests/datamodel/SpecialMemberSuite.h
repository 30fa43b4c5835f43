/*
 * Turns the five check templates into a type-parameterised gtest suite. Every test just passes its
 * TypeParam on to one check, which gets its sample and field lists from Traits<TypeParam>. A test
 * file therefore specialises Traits for its structs first and instantiates the suite afterwards.
 */
#pragma once

// The special-member tests every struct family runs, once per struct with Traits:
//
//   using Structs = ::testing::Types<A, B>;
//   INSTANTIATE_TYPED_TEST_SUITE_P(Family, SpecialMemberSuite, Structs);

#include <gtest/gtest.h>

#include "SpecialMemberChecks.h"

namespace zel::members {

template <typename T>
class SpecialMemberSuite : public ::testing::Test {};

TYPED_TEST_SUITE_P(SpecialMemberSuite);

TYPED_TEST_P(SpecialMemberSuite, CopyConstructionKeepsEveryField) {
    ExpectCopyConstructionKeepsEveryField<TypeParam>();
}

TYPED_TEST_P(SpecialMemberSuite, CopyAssignmentReplacesEveryField) {
    ExpectCopyAssignmentReplacesEveryField<TypeParam>();
}

TYPED_TEST_P(SpecialMemberSuite, MoveConstructionTakesTextsAndKeepsNumbersInTheSource) {
    ExpectMoveConstructionTakesTextsAndKeepsNumbers<TypeParam>();
}

TYPED_TEST_P(SpecialMemberSuite, MoveAssignmentTakesTextsAndKeepsNumbersInTheSource) {
    ExpectMoveAssignmentTakesTextsAndKeepsNumbers<TypeParam>();
}

TYPED_TEST_P(SpecialMemberSuite, SelfCopyAssignmentLeavesTheStructUnchanged) {
    ExpectSelfCopyAssignmentLeavesTheStructUnchanged<TypeParam>();
}

// gtest needs each TYPED_TEST_P name repeated here. A test that is defined but not listed is
// reported as an error when the program starts, so new tests must be added in both places.
REGISTER_TYPED_TEST_SUITE_P(SpecialMemberSuite, CopyConstructionKeepsEveryField,
                            CopyAssignmentReplacesEveryField,
                            MoveConstructionTakesTextsAndKeepsNumbersInTheSource,
                            MoveAssignmentTakesTextsAndKeepsNumbersInTheSource,
                            SelfCopyAssignmentLeavesTheStructUnchanged);

}  // namespace zel::members
