// Configuration type names and the records of stored configurations and module categories.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ConfigType.h"
#include "ZELHTTPPayloadBuildingItem.h"
#include "ZELHTTPPayloadModule.h"

namespace zel {
namespace {

// Long enough to live on the heap, so that a move really hands the buffer over.
const std::wstring kLong = L"楼栋配置 a text longer than any small-string buffer of the library";

// Types 0 and 3 share one path name, as do 1 and 4, so a name cannot be turned back into a type.
// Numbers outside 0 to 5 give an empty string instead of failing.
TEST(ConfigTypeNames, NameEveryTypeAsPathsUseIt) {
    const struct {
        int type;
        std::wstring name;
    } cases[] = {
        {0, L"SpaceConfig"}, {1, L"GridConfig"}, {2, L"SubItem"}, {3, L"SpaceConfig"},
        {4, L"GridConfig"},  {5, L"Coordinate"}, {6, L""},        {-1, L""},
        {1 << 30, L""},
    };
    for (const auto& c : cases) {
        // The cast lets values such as -1 and 1 << 30 reach the function. The streamed number
        // tells which row failed.
        EXPECT_EQ(GetConfigTypeName(static_cast<ConfigType>(c.type)), c.name) << c.type;
    }
    EXPECT_EQ(GetConfigTypeName(ConfigType::ElevationSet), L"SpaceConfig");
    EXPECT_EQ(GetConfigTypeName(ConfigType::SubItemGridConfig), L"GridConfig");
}

// Every member differs from its default and each text has its own ending, so a copy that drops or
// swaps a member shows up in ExpectSameRecord.
ProjectItemConfig FilledRecord() {
    ProjectItemConfig record;
    record.configType = ConfigType::Coordinate;
    record.id = kLong + L"id";
    record.version = 9;
    record.birthTime = kLong + L"birth";
    record.creationTime = kLong + L"creation";
    record.configValue = kLong + L"{}";
    return record;
}

// EXPECT rather than ASSERT lets one run report every member that differs.
void ExpectSameRecord(const ProjectItemConfig& a, const ProjectItemConfig& b) {
    EXPECT_EQ(a.configType, b.configType);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.birthTime, b.birthTime);
    EXPECT_EQ(a.creationTime, b.creationTime);
    EXPECT_EQ(a.configValue, b.configValue);
}

TEST(ProjectItemConfigRecord, StartsAsABuildingItemAtVersionZero) {
    const ProjectItemConfig record;
    EXPECT_EQ(record.configType, ConfigType::SubItem);
    EXPECT_EQ(static_cast<int>(record.configType), 2);
    EXPECT_EQ(record.version, 0);
    EXPECT_TRUE(record.id.empty());
    EXPECT_TRUE(record.birthTime.empty());
    EXPECT_TRUE(record.creationTime.empty());
    EXPECT_TRUE(record.configValue.empty());
    // A vector that grows default-constructs its new records.
    std::vector<ProjectItemConfig> records(2);
    EXPECT_EQ(records[1].configType, ConfigType::SubItem);
}

TEST(ProjectItemConfigRecord, CopiesAndMovesMemberWise) {
    const auto filled = FilledRecord();
    ProjectItemConfig copy(filled);
    ExpectSameRecord(copy, filled);

    ProjectItemConfig assigned;
    assigned = filled;
    ExpectSameRecord(assigned, filled);
    // The reference keeps compilers from warning about a plain self-assignment.
    auto& self = assigned;
    assigned = self;
    ExpectSameRecord(assigned, filled);

    ProjectItemConfig moved(std::move(copy));
    ExpectSameRecord(moved, filled);
    // The moved-from record is read on purpose: a move can only copy the enum and the number,
    // while the long texts hand over their buffers and end up empty.
    EXPECT_EQ(copy.configType, ConfigType::Coordinate);
    EXPECT_EQ(copy.version, 9);
    EXPECT_TRUE(copy.id.empty());
    EXPECT_TRUE(copy.birthTime.empty());
    EXPECT_TRUE(copy.creationTime.empty());
    EXPECT_TRUE(copy.configValue.empty());

    ProjectItemConfig moveAssigned;
    moveAssigned = std::move(moved);
    ExpectSameRecord(moveAssigned, filled);
    EXPECT_EQ(moved.version, 9);
    EXPECT_TRUE(moved.configValue.empty());
}

TEST(ModuleCategoryRecord, CopiesDeepAndMovesTheChildren) {
    ModuleCategoryData root;
    root.id = kLong + L"root";
    root.name = kLong + L"构件";
    ModuleCategoryData child;
    child.id = L"c1";
    // The resize default-constructs two grandchildren, giving a tree of root, c1 and two nodes
    // below it.
    child.children.resize(2);
    child.children[1].name = L"孙";
    root.children = {child};

    ModuleCategoryData copy(root);
    // The edit sits two levels down; if the copy shared any node on that path, the root would show
    // the new name too.
    copy.children[0].children[1].name = L"changed";
    EXPECT_EQ(root.children[0].children[1].name, L"孙");

    ModuleCategoryData moved(std::move(copy));
    EXPECT_EQ(moved.id, kLong + L"root");
    // The edited name proves that the tree came from the copy and not from the root.
    EXPECT_EQ(moved.children[0].children[1].name, L"changed");
    EXPECT_TRUE(copy.id.empty());
    EXPECT_TRUE(copy.name.empty());
    EXPECT_TRUE(copy.children.empty());

    const ModuleCategoryData empty;
    EXPECT_TRUE(empty.id.empty() && empty.name.empty() && empty.children.empty());
}

}  // namespace
}  // namespace zel
