// Copy, move and assignment of the specialty, team, font, template and archive structs keep
// every field; a moved-from struct keeps its numbers and has empty texts and containers; every
// number starts at a fixed value.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ArchiveDatasetVersion.h"
#include "CollaborationTeamInfo.h"
#include "ProjectTemplate.h"
#include "SpecialMemberSuite.h"
#include "TemplateInfo.h"
#include "ZELHTTPPayloadArchive.h"
#include "ZELHTTPPayloadSpecialty.h"
#include "ZELHTTPPayloadTemplate.h"

namespace zel {
namespace members {

using namespace http;

// Filled gives a value to each field named below, and the two tuples expose those fields for
// comparison. A field added to the struct has to be added to Filled and to the matching tuple, or
// a copy that loses it goes unnoticed here.
template <>
struct Traits<ZELHTTPPayloadSpecialty> {
    static ZELHTTPPayloadSpecialty Filled() {
        ZELHTTPPayloadSpecialty s;
        s.id = Long(L"s1");
        s.name = Long(L"结构");
        s.projectId = Long(L"p1");
        s.description = Long(L"描述");
        s.type = Long(L"VEK");
        return s;
    }
    // The struct has no numeric field listed, so the tuple is empty. Two empty tuples compare
    // equal, which lets the same checks run on structs without numbers.
    static auto Numbers(const ZELHTTPPayloadSpecialty&) { return std::make_tuple(); }
    static auto Containers(const ZELHTTPPayloadSpecialty& s) {
        return std::make_tuple(s.id, s.name, s.projectId, s.description, s.type);
    }
};

// Status is set to 1 because a fresh team starts at 0. With 0 in Filled, a copy that forgot the
// field would still look right.
template <>
struct Traits<CollaborationTeamInfo> {
    static CollaborationTeamInfo Filled() {
        CollaborationTeamInfo t;
        t.description = Long(L"描述");
        t.id = Long(L"t1");
        t.name = Long(L"结构组");
        t.linkedFolderId = Long(L"f1");
        t.projectId = Long(L"p1");
        t.status = 1;
        return t;
    }
    static auto Numbers(const CollaborationTeamInfo& t) { return std::make_tuple(t.status); }
    static auto Containers(const CollaborationTeamInfo& t) {
        return std::make_tuple(t.description, t.id, t.name, t.linkedFolderId, t.projectId);
    }
};

// The two fonts have different fields filled, the id in the first and resourceBytes in the second.
// A copy that mixed up the elements or dropped the last one would not compare equal.
template <>
struct Traits<ZELHTTPPayloadFontInfoAck> {
    static ZELHTTPPayloadFontInfoAck Filled() {
        ZELHTTPPayloadFontInfoAck a;
        a.code = 10000;
        a.msg = Long(L"成功");
        a.data.resize(2);
        a.data[0].id = Long(L"f1");
        a.data[1].resourceBytes = Long(L"1024");
        return a;
    }
    static auto Numbers(const ZELHTTPPayloadFontInfoAck& a) { return std::make_tuple(a.code); }
    static auto Containers(const ZELHTTPPayloadFontInfoAck& a) {
        // The eight texts of each font are flattened into one list, so the comparison needs no
        // operator== on the font struct. Two fonts give 16 entries in a fixed order: the first id
        // is entry 0 and the second resourceBytes is entry 15. An ack without fonts gives an empty
        // list.
        std::vector<std::wstring> fonts;
        for (const auto& f : a.data) {
            // The braces hold pointers into the current font, so a text is copied only once, when
            // it is pushed.
            for (const auto* text : {&f.id, &f.name, &f.projectId, &f.fileType, &f.fontFrom,
                                     &f.createTime, &f.uploader, &f.resourceBytes}) {
                fonts.push_back(*text);
            }
        }
        return std::make_tuple(a.msg, fonts);
    }
};

// Unlike the font list, data is a single text here, so it goes into the tuple directly without a
// loop.
template <>
struct Traits<ZELHTTPPayloadFontUriAck> {
    static ZELHTTPPayloadFontUriAck Filled() {
        ZELHTTPPayloadFontUriAck a;
        a.code = 10000;
        a.msg = Long(L"ok");
        a.data = Long(L"https://store.example/f1.ttf");
        return a;
    }
    static auto Numbers(const ZELHTTPPayloadFontUriAck& a) { return std::make_tuple(a.code); }
    static auto Containers(const ZELHTTPPayloadFontUriAck& a) {
        return std::make_tuple(a.msg, a.data);
    }
};

// The service's template and the public one carry the same fields.
template <typename Template>
struct TemplateTraits {
    // These members work for any struct that has these three texts. Renaming one of them in just
    // one of the two structs stops the build here, which keeps the pair in step.
    static Template Filled() {
        Template t;
        t.id = Long(L"t1");
        t.templateName = Long(L"住宅模板");
        t.srcProjectId = Long(L"p1");
        return t;
    }
    static auto Numbers(const Template&) { return std::make_tuple(); }
    static auto Containers(const Template& t) {
        return std::make_tuple(t.id, t.templateName, t.srcProjectId);
    }
};

// The specialization is empty because the static functions come from the base. If one of the two
// structs gains a field the other lacks, it needs functions of its own, since the shared ones
// would not see that field.
template <>
struct Traits<ZELHTTPPayloadTemplate> : TemplateTraits<ZELHTTPPayloadTemplate> {};

template <>
struct Traits<ProjectTemplate> : TemplateTraits<ProjectTemplate> {};

// All ten members are texts, including size and the two times. That is why size is given as "4096"
// and Numbers has nothing to return.
template <>
struct Traits<TemplateInfo> {
    static TemplateInfo Filled() {
        TemplateInfo t;
        t.id = Long(L"sp1");
        t.name = Long(L"标准层");
        t.uri = Long(L"doc://x");
        t.samplePlateFrom = Long(L"From_Customize");
        t.specialty = Long(L"VYN");
        t.templateId = Long(L"t1");
        t.projectId = Long(L"p1");
        t.size = Long(L"4096");
        t.createTime = Long(L"2024-01-02");
        t.updateTime = Long(L"2024-02-03");
        return t;
    }
    static auto Numbers(const TemplateInfo&) { return std::make_tuple(); }
    static auto Containers(const TemplateInfo& t) {
        return std::make_tuple(t.id, t.name, t.uri, t.samplePlateFrom, t.specialty, t.templateId,
                               t.projectId, t.size, t.createTime, t.updateTime);
    }
};

// The version and enabled flag of a package are compared through Containers and not through
// Numbers. They live inside the vector, so they disappear with its elements when the ack is moved
// from, while code keeps its value.
template <>
struct Traits<ZELHTTPPayloadArchivePackageAck> {
    static ZELHTTPPayloadArchivePackageAck Filled() {
        ZELHTTPPayloadArchivePackageAck a;
        a.code = 10000;
        a.msg = Long(L"ok");
        ZELHTTPPayloadArchivePackage p;
        p.packageId = Long(L"ap1");
        p.version = 3;
        p.sharerName = Long(L"分享人");
        p.enabled = true;
        // The second package is left at its defaults, version -1 and enabled false, so that an
        // element with empty texts has to survive a copy as well.
        a.data = {p, ZELHTTPPayloadArchivePackage()};
        return a;
    }
    static auto Numbers(const ZELHTTPPayloadArchivePackageAck& a) {
        return std::make_tuple(a.code);
    }
    static auto Containers(const ZELHTTPPayloadArchivePackageAck& a) {
        // Each package becomes a tuple, which compares member by member. A package field missing
        // from this tuple is not compared.
        std::vector<std::tuple<std::wstring, int, std::wstring, bool>> packages;
        for (const auto& p : a.data) {
            packages.emplace_back(p.packageId, p.version, p.sharerName, p.enabled);
        }
        return std::make_tuple(a.msg, packages);
    }
};

// The id 11 and the version 2 differ from each other and from their starting value of -1, so both
// a swap and a lost field would show.
template <>
struct Traits<ZELHTTPPayloadArchivePackageVersion> {
    static ZELHTTPPayloadArchivePackageVersion Filled() {
        ZELHTTPPayloadArchivePackageVersion v;
        v.id = 11;
        v.version = 2;
        v.ownerId = Long(L"u1");
        v.ownerName = Long(L"甲");
        v.packageId = Long(L"ap1");
        ZELHTTPPayloadArchiveUint unit;
        unit.resourceId = Long(L"r1");
        unit.integratePackageId = Long(L"ip1");
        unit.type = Long(L"UNIT");
        v.content = {unit};
        return v;
    }
    static auto Numbers(const ZELHTTPPayloadArchivePackageVersion& v) {
        return std::make_tuple(v.id, v.version);
    }
    static auto Containers(const ZELHTTPPayloadArchivePackageVersion& v) {
        // Each unit adds three texts in the order resource, integrate package, type. The single
        // unit of Filled gives a list of three, and a moved-from object has to give none.
        std::vector<std::wstring> content;
        for (const auto& u : v.content) {
            content.insert(content.end(), {u.resourceId, u.integratePackageId, u.type});
        }
        return std::make_tuple(v.ownerId, v.ownerName, v.packageId, content);
    }
};

// The dataset versions are numbers, but they sit in a container and therefore belong to
// Containers: after a move the list must be empty, while id and version stay at 21 and 4.
template <>
struct Traits<ZELHTTPPayloadArchiveUnitVersion> {
    static ZELHTTPPayloadArchiveUnitVersion Filled() {
        ZELHTTPPayloadArchiveUnitVersion v;
        v.id = 21;
        v.version = 4;
        v.integrateStatus = Long(L"DONE");
        v.packageId = Long(L"ap1");
        v.integratePackageName = Long(L"主体结构");
        v.creationTime = Long(L"2024-06-02");
        v.datasetVersions = {101, 102};
        return v;
    }
    static auto Numbers(const ZELHTTPPayloadArchiveUnitVersion& v) {
        return std::make_tuple(v.id, v.version);
    }
    static auto Containers(const ZELHTTPPayloadArchiveUnitVersion& v) {
        return std::make_tuple(v.integrateStatus, v.packageId, v.integratePackageName,
                               v.creationTime, v.datasetVersions);
    }
};

template <>
struct Traits<ZELHTTPPayloadArchiveUnitStandardCodeAck> {
    static ZELHTTPPayloadArchiveUnitStandardCodeAck Filled() {
        ZELHTTPPayloadArchiveUnitStandardCodeAck a;
        a.code = 10000;
        a.msg = Long(L"ok");
        // Key 10 holds one code and key 20 an empty list. The second entry checks that a key
        // without codes is kept by a copy and not dropped.
        a.data = {{10, {Long(L"GB-01")}}, {20, {}}};
        return a;
    }
    static auto Numbers(const ZELHTTPPayloadArchiveUnitStandardCodeAck& a) {
        return std::make_tuple(a.code);
    }
    static auto Containers(const ZELHTTPPayloadArchiveUnitStandardCodeAck& a) {
        return std::make_tuple(a.msg, a.data);
    }
};

// The three numbers are all different, 2, 101 and 3, so exchanging any two of them changes the
// tuple. Their order in Numbers matters to the defaults test at the end, which compares with a
// literal tuple.
template <>
struct Traits<ArchiveDatasetVersion> {
    static ArchiveDatasetVersion Filled() {
        ArchiveDatasetVersion r;
        r.datasetId = Long(L"d1");
        r.version = 2;
        r.versionId = 101;
        r.suiteCount = 3;
        return r;
    }
    static auto Numbers(const ArchiveDatasetVersion& r) {
        return std::make_tuple(r.version, r.versionId, r.suiteCount);
    }
    static auto Containers(const ArchiveDatasetVersion& r) { return std::make_tuple(r.datasetId); }
};

using FamilyStructs =
    ::testing::Types<ZELHTTPPayloadSpecialty, CollaborationTeamInfo, ZELHTTPPayloadFontInfoAck,
                     ZELHTTPPayloadFontUriAck, ZELHTTPPayloadTemplate, ProjectTemplate,
                     TemplateInfo, ZELHTTPPayloadArchivePackageAck,
                     ZELHTTPPayloadArchivePackageVersion, ZELHTTPPayloadArchiveUnitVersion,
                     ZELHTTPPayloadArchiveUnitStandardCodeAck, ArchiveDatasetVersion>;
// The suite runs once for each of the twelve types in the list. A Traits specialization alone
// tests nothing: its struct must also be named in FamilyStructs, and a listed type needs its
// traits to compile.
INSTANTIATE_TYPED_TEST_SUITE_P(FamilyStructMembers, SpecialMemberSuite, FamilyStructs);

}  // namespace members

namespace {

using namespace http;
using members::Traits;

// The answer codes start at -1 and not at 0 or 10000, so an ack that was never filled cannot be
// taken for an accepted answer. Several structs here are not in the typed list above, so this test
// is where their starting values are checked.
TEST(FamilyStructDefaults, NumbersStartAtFixedValues) {
    EXPECT_EQ(CollaborationTeamInfo().status, 0);
    EXPECT_EQ(ZELHTTPPayloadFontInfoAck().code, -1);
    EXPECT_EQ(ZELHTTPPayloadFontUriAck().code, -1);
    EXPECT_EQ(ZELHTTPFileResourceInfo().size, 0);
    // A const object without an initializer compiles only if its class gives the plain members a
    // value or has its own constructor, so the declaration is already part of the check.
    const ZELHTTPPayloadArchivePackage package;
    EXPECT_EQ(package.version, -1);
    EXPECT_FALSE(package.enabled);
    // The braces create a default object for the reference parameter. The tuple is id, then
    // version.
    EXPECT_EQ(Traits<ZELHTTPPayloadArchivePackageVersion>::Numbers({}), std::make_tuple(-1, -1));
    EXPECT_EQ(Traits<ZELHTTPPayloadArchiveUnitVersion>::Numbers({}), std::make_tuple(-1, -1));
    EXPECT_EQ(ZELHTTPPayloadArchivePackageAck().code, -1);
    EXPECT_EQ(ZELHTTPPayloadArchivePackageVersionAck().code, -1);
    EXPECT_EQ(ZELHTTPPayloadArchiveUnitVersionAck().code, -1);
    EXPECT_EQ(ZELHTTPPayloadArchiveUnitStandardCodeAck().code, -1);
    // The order is version, versionId, suiteCount. The count starts at 0, unlike the two version
    // numbers, which start at -1.
    EXPECT_EQ(Traits<ArchiveDatasetVersion>::Numbers({}), std::make_tuple(-1, -1, 0));
}

}  // namespace
}  // namespace zel
