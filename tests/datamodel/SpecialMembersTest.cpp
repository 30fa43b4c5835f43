/*
 * Describes five project structs to the shared special-member suite and checks their default
 * values. Each Traits specialisation builds a filled sample and sorts the fields into numbers and
 * containers; the instantiation then runs every suite test on every struct listed. A new field has
 * to be set in Filled() and added to one of the two tuples, otherwise losing it in a copy or move
 * goes unnoticed. The defaults test reuses the same Numbers() tuples.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "ProjectStandardProperty.h"
#include "ResourceStatus.h"
#include "SpecialMemberSuite.h"
#include "ZELHTTPPayloadProject.h"

// Copy, move and assignment of the exported project structs keep every field; a moved-from
// struct keeps its numbers and has empty texts and containers.

namespace zel {
namespace {

// Long enough to live on the heap, so that a move really hands the buffer over.
const std::wstring kLongWide = L"综合楼项目 with a description longer than any small-string buffer";
const std::string kLongNarrow = "属性-0001 identifier longer than any small-string buffer";

}  // namespace

namespace members {

template <>
struct Traits<http::ZELProjectStandardProperty> {
    static http::ZELProjectStandardProperty Filled() {
        http::ZELProjectStandardProperty p;
        // Each field gets its own ending, so an operation that mixes up two fields of the same
        // type is caught as well.
        p.propertyId = kLongNarrow + "id";
        p.valueType = kLongNarrow + "Double";
        p.value = kLongWide + L"2.500000";
        return p;
    }
    // This struct has no numbers, and empty tuples compare equal, so the containers alone decide
    // its checks.
    static auto Numbers(const http::ZELProjectStandardProperty&) { return std::make_tuple(); }
    static auto Containers(const http::ZELProjectStandardProperty& p) {
        return std::make_tuple(p.propertyId, p.valueType, p.value);
    }
};

template <>
struct Traits<http::ZELHTTPPayloadProject> {
    static http::ZELHTTPPayloadProject Filled() {
        http::ZELHTTPPayloadProject p;
        p.creationTime = kLongWide + L"2024-03-01T08:00:00Z";
        p.description = kLongWide + L"描述";
        p.id = kLongWide + L"id";
        p.name = kLongWide + L"名称";
        p.owner = kLongWide + L"owner";
        p.status = 2;
        p.templateId = kLongWide + L"template";
        p.gridType = 1;
        // One filled and one default property, so that the vector's length, its order and an
        // element with empty texts all have to survive.
        p.standardProperties = {Traits<http::ZELProjectStandardProperty>::Filled(),
                                http::ZELProjectStandardProperty()};
        // 2^40 does not fit in 32 bits, so passing the size through an int would change it. The
        // operand is made 64 bits wide before the shift, because shifting a 32-bit 1 by 40 is
        // undefined.
        p.size = int64_t{1} << 40;
        return p;
    }
    static auto Numbers(const http::ZELHTTPPayloadProject& p) {
        return std::make_tuple(p.status, p.gridType, p.size);
    }
    static auto Containers(const http::ZELHTTPPayloadProject& p) {
        // ContainersOf() turns the nested properties into tuples of their texts, which can be
        // compared without an operator== on the property struct.
        return std::make_tuple(p.creationTime, p.description, p.id, p.name, p.owner, p.templateId,
                               ContainersOf(p.standardProperties));
    }
};

template <>
struct Traits<http::ZELHTTPPayloadResourceLimit> {
    // With numbers only, a moved-from object is expected to equal the filled sample completely.
    static http::ZELHTTPPayloadResourceLimit Filled() {
        http::ZELHTTPPayloadResourceLimit l;
        l.projectNumber = 12;
        l.spaceSize = 2048;
        return l;
    }
    static auto Numbers(const http::ZELHTTPPayloadResourceLimit& l) {
        return std::make_tuple(l.projectNumber, l.spaceSize);
    }
    static auto Containers(const http::ZELHTTPPayloadResourceLimit&) { return std::make_tuple(); }
};

// Here valueType is a number and belongs in Numbers(), so it must survive in a moved-from object;
// in the http property struct it is a text and is expected to be empty there.
template <>
struct Traits<ProjectStandardProperty> {
    static ProjectStandardProperty Filled() {
        ProjectStandardProperty p;
        p.propertyId = kLongNarrow;
        p.valueType = 3;
        p.value = kLongWide;
        return p;
    }
    static auto Numbers(const ProjectStandardProperty& p) { return std::make_tuple(p.valueType); }
    static auto Containers(const ProjectStandardProperty& p) {
        return std::make_tuple(p.propertyId, p.value);
    }
};

template <>
struct Traits<ResourceStatus> {
    static ResourceStatus Filled() {
        ResourceStatus s;
        s.projectCount = 3;
        s.projectNumber = 10;
        // 5 * 2^33 is 42949672960, again beyond 32 bits, so a narrowed copy would show.
        s.usedSpace = int64_t{5} << 33;
        s.spaceSize = 4096;
        return s;
    }
    static auto Numbers(const ResourceStatus& s) {
        return std::make_tuple(s.projectCount, s.projectNumber, s.usedSpace, s.spaceSize);
    }
    static auto Containers(const ResourceStatus&) { return std::make_tuple(); }
};

using ExportedStructs =
    ::testing::Types<http::ZELProjectStandardProperty, http::ZELHTTPPayloadProject,
                     http::ZELHTTPPayloadResourceLimit, ProjectStandardProperty, ResourceStatus>;
// The Traits specialisations must come before this line, since instantiating the suite uses them.
// The first argument becomes the prefix of the test names and has to be unique among the
// instantiations of this suite.
INSTANTIATE_TYPED_TEST_SUITE_P(SpecialMembers, SpecialMemberSuite, ExportedStructs);

}  // namespace members

namespace {

using members::Traits;

// Every number has a fixed initial value, so a default struct is fully defined.
TEST(SpecialMembersDefaults, NumbersStartAtFixedValues) {
    const http::ZELHTTPPayloadProject project;
    // Follows the order of Numbers(): status and gridType start at -1, size at 0.
    EXPECT_EQ(Traits<http::ZELHTTPPayloadProject>::Numbers(project),
              std::make_tuple(-1, -1, int64_t{0}));
    EXPECT_TRUE(project.standardProperties.empty());
    EXPECT_TRUE(project.name.empty());

    EXPECT_EQ(ProjectStandardProperty().valueType, -1);
    EXPECT_EQ(
        Traits<http::ZELHTTPPayloadResourceLimit>::Numbers(http::ZELHTTPPayloadResourceLimit()),
        std::make_tuple(0, 0));
    EXPECT_EQ(Traits<ResourceStatus>::Numbers(ResourceStatus()),
              std::make_tuple(0, 0, int64_t{0}, 0));
}

}  // namespace
}  // namespace zel
