// The archive value classes behind IArchivePackage, IArchivePackageProperty and IArchiveUnit.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/ArchivePackage.h"
#include "datamodel/ArchivePackageProperty.h"
#include "datamodel/ArchiveUnit.h"

namespace zel {
namespace {

// Fills the archive value classes through constructors and setters and reads them back, partly
// through their interfaces. A package holds one replaceable property, from which it takes its id
// and name, and an ordered list of shared units. A unit holds its own package id, its standard
// codes and its dataset version records, from which the total is worked out. The small builders
// here supply valid objects, and the tests change one aspect at a time: missing parts,
// replacement, ownership, copies and extreme numbers.
std::shared_ptr<ArchivePackageProperty> SampleProperty() {
    return std::make_shared<ArchivePackageProperty>(L"ap1", L"一期归档", L"结构专业", 3, L"u2",
                                                    L"接收人", L"u1", L"分享人", L"p1",
                                                    L"2024-06-01", true);
}

// The package id has to be set for a unit to be accepted by AddArchiveUnit, so an empty argument
// makes a unit that is refused.
std::shared_ptr<ArchiveUnit> UnitOf(const std::wstring& packageId) {
    auto unit = std::make_shared<ArchiveUnit>();
    unit->SetPackageId(packageId);
    return unit;
}

// The version is fixed at 2 and differs from the version ids used by the callers, so mixing up the
// two numbers would show.
ArchiveDatasetVersion Record(const std::wstring& datasetId, int versionId, int suiteCount) {
    ArchiveDatasetVersion record;
    record.datasetId = datasetId;
    record.version = 2;
    record.versionId = versionId;
    record.suiteCount = suiteCount;
    return record;
}

TEST(ArchivePackageProperty, GettersReturnTheConstructorArguments) {
    // The constructor takes a long row of texts in which the receiver comes before the sharer. The
    // sample gives every text a different value, so two swapped arguments cannot go unnoticed.
    const std::shared_ptr<IArchivePackageProperty> property = SampleProperty();
    EXPECT_EQ(property->GetPackageId(), L"ap1");
    EXPECT_EQ(property->GetPackageName(), L"一期归档");
    EXPECT_EQ(property->GetDescription(), L"结构专业");
    EXPECT_EQ(property->GetVersion(), 3);
    EXPECT_EQ(property->GetReceiver(), L"u2");
    EXPECT_EQ(property->GetReceiverName(), L"接收人");
    EXPECT_EQ(property->GetSharer(), L"u1");
    EXPECT_EQ(property->GetSharerName(), L"分享人");
    EXPECT_EQ(property->GetProjectId(), L"p1");
    EXPECT_EQ(property->GetCreateTime(), L"2024-06-01");
    EXPECT_TRUE(property->IsEnabled());
}

TEST(ArchivePackage, WithoutPropertyAnswersEmptyTextsThatOutliveIt) {
    // These keep the addresses of the returned references and are read after the package is
    // destroyed. Without a property the getters must therefore refer to a text that outlives the
    // package; a member of the package would be gone by then.
    const std::wstring* id = nullptr;
    const std::wstring* name = nullptr;
    {
        const auto package = std::make_shared<ArchivePackage>();
        id = &package->GetPackageId();
        name = &package->GetPackageName();
        EXPECT_FALSE(package->GetProperty());
        EXPECT_TRUE(package->GetArchiveUnits().empty());
    }
    EXPECT_TRUE(id->empty());
    EXPECT_TRUE(name->empty());
}

TEST(ArchivePackage, SetPropertyAcceptsBothPointerFormsAndReplaces) {
    ArchivePackage package;
    package.SetProperty(SampleProperty());
    EXPECT_EQ(package.GetPackageId(), L"ap1");
    EXPECT_EQ(package.GetPackageName(), L"一期归档");

    // Held by the interface pointer, while the call above passes a pointer to the concrete class.
    const std::shared_ptr<IArchivePackageProperty> other = std::make_shared<ArchivePackageProperty>(
        L"ap2", L"二期", L"", 1, L"", L"", L"", L"", L"p1", L"", false);
    package.SetProperty(other);
    // The same object comes back, not a copy, so later changes to it would be visible through the
    // package.
    EXPECT_EQ(package.GetProperty(), other);
    EXPECT_EQ(package.GetPackageId(), L"ap2");
    EXPECT_EQ(package.GetPackageName(), L"二期");

    package.SetProperty(nullptr);
    // Passing nullptr takes the property away, and the id falls back to the empty text instead of
    // keeping ap2.
    EXPECT_FALSE(package.GetProperty());
    EXPECT_TRUE(package.GetPackageId().empty());
}

TEST(ArchivePackage, AddArchiveUnitKeepsOnlyUnitsThatNameTheirPackage) {
    ArchivePackage package;
    // Both units name the same package and both are kept: the package does not treat an equal id
    // as a duplicate.
    const auto first = UnitOf(L"ap1");
    const auto second = UnitOf(L"ap1");
    EXPECT_TRUE(package.AddArchiveUnit(first));
    EXPECT_FALSE(package.AddArchiveUnit(nullptr));
    EXPECT_FALSE(package.AddArchiveUnit(UnitOf(L"")));
    EXPECT_TRUE(package.AddArchiveUnit(second));
    // The refused units leave no gap, and the accepted ones stand in the order they were added.
    const auto& units = package.GetArchiveUnits();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0], first);
    EXPECT_EQ(units[1], second);
}

TEST(ArchivePackage, ReleasesItsUnitsAndPropertyWhenDestroyed) {
    const auto unit = UnitOf(L"ap1");
    const auto property = SampleProperty();
    {
        std::shared_ptr<IArchivePackage> package = std::make_shared<ArchivePackage>();
        auto& concrete = static_cast<ArchivePackage&>(*package);
        concrete.SetProperty(property);
        ASSERT_TRUE(concrete.AddArchiveUnit(unit));
        // One reference is the local pointer in this test and the other belongs to the package.
        // After the inner block the count must be back at 1.
        EXPECT_EQ(unit.use_count(), 2);
        EXPECT_EQ(property.use_count(), 2);
    }
    EXPECT_EQ(unit.use_count(), 1);
    EXPECT_EQ(property.use_count(), 1);
}

TEST(ArchiveUnit, SettersKeepWhatTheyAreGiven) {
    ArchiveUnit unit;
    EXPECT_TRUE(unit.GetPackageId().empty());
    EXPECT_TRUE(unit.GetIntegratePackageName().empty());
    EXPECT_EQ(unit.GetTotal(), 0);

    unit.SetPackageId(L"ap1");
    unit.SetIntegratePackageName(L"主体结构");
    // Passes the unit its own text, so the setters have to cope with an argument that may refer to
    // the very member they overwrite.
    unit.SetPackageId(unit.GetPackageId());
    unit.SetIntegratePackageName(unit.GetIntegratePackageName());
    EXPECT_EQ(unit.GetPackageId(), L"ap1");
    EXPECT_EQ(unit.GetIntegratePackageName(), L"主体结构");

    unit.SetStandardCodes({L"GB-01", L"GB-02"});
    // The second call replaces the codes of the first instead of adding to them.
    unit.SetStandardCodes({L"GB-03"});
    // The output vector starts with old entries to show that the getter overwrites it; if it
    // appended, three codes would come back.
    std::vector<std::wstring> codes = {L"stale-1", L"stale-2"};
    EXPECT_TRUE(unit.GetStandardCodes(codes));
    EXPECT_EQ(codes, std::vector<std::wstring>{L"GB-03"});
}

TEST(ArchiveUnit, TotalSumsOnlyPositiveSuiteCounts) {
    ArchiveUnit unit;
    unit.AddDatasetVersion(Record(L"d1", 101, 3));
    unit.AddDatasetVersion(Record(L"d2", 102, 0));
    unit.AddDatasetVersion(Record(L"d3", 103, -2));
    // Only the 3 counts. A plain sum of 3, 0 and -2 would give 1.
    EXPECT_EQ(unit.GetTotal(), 3);

    // Starts longer than the result, so the getter has to shrink it to three. Records that add
    // nothing to the total are still handed out with their own counts.
    std::vector<ArchiveDatasetVersion> records(5);
    EXPECT_TRUE(unit.GetDatasetVersions(records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].datasetId, L"d1");
    EXPECT_EQ(records[0].version, 2);
    EXPECT_EQ(records[0].versionId, 101);
    EXPECT_EQ(records[0].suiteCount, 3);
    EXPECT_EQ(records[1].versionId, 102);
    EXPECT_EQ(records[2].suiteCount, -2);
}

TEST(ArchiveUnit, TotalStopsAtTheLargestIntInsteadOfOverflowing) {
    ArchiveUnit unit;
    unit.AddDatasetVersion(Record(L"d1", 1, INT_MAX - 1));
    // Adding 5 to INT_MAX - 1 would overflow a signed int, which is undefined behaviour in C++, so
    // the sum has to be limited before or without that addition.
    unit.AddDatasetVersion(Record(L"d2", 2, 5));
    EXPECT_EQ(unit.GetTotal(), INT_MAX);
    unit.AddDatasetVersion(Record(L"d3", 3, INT_MAX));
    EXPECT_EQ(unit.GetTotal(), INT_MAX);
}

TEST(ArchiveUnit, RecordsHandedOutAreCopies) {
    ArchiveUnit unit;
    unit.AddDatasetVersion(Record(L"d1", 101, 1));
    std::vector<ArchiveDatasetVersion> records;
    ASSERT_TRUE(unit.GetDatasetVersions(records));
    // Changes the caller's record; the second read must still find d1 in the unit.
    records[0].datasetId = L"changed";
    std::vector<ArchiveDatasetVersion> again;
    ASSERT_TRUE(unit.GetDatasetVersions(again));
    EXPECT_EQ(again.at(0).datasetId, L"d1");
}

TEST(ArchiveInterfaces, AssigningOneInterfaceToAnotherChangesNeither) {
    ArchiveUnit a;
    a.SetPackageId(L"ap1");
    ArchiveUnit b;
    b.SetPackageId(L"ap2");
    // Assigning through the interface carries no data of the derived class across, so the unit on
    // the left keeps ap1.
    static_cast<IArchiveUnit&>(a) = static_cast<const IArchiveUnit&>(b);
    EXPECT_EQ(a.GetPackageId(), L"ap1");
    EXPECT_EQ(b.GetPackageId(), L"ap2");

    ArchivePackage first;
    first.SetProperty(SampleProperty());
    ArchivePackage second;
    // The left package stays without a property, although the right one has one.
    static_cast<IArchivePackage&>(second) = static_cast<const IArchivePackage&>(first);
    EXPECT_FALSE(second.GetProperty());
    EXPECT_EQ(first.GetPackageId(), L"ap1");
}

}  // namespace
}  // namespace zel
