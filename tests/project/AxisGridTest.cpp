// The axis grid: curves by id, their order, and the distance between parallel lines.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "AxisTestSupport.h"
#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"

namespace zel::test {
namespace {

// Checks a grid of axis curves through its interface: curves are keyed by id, come back in key
// order, and two lines named by id can be measured against one another. Each test creates its own
// grid, so no state passes from test to test. Measured lines mostly come from LineFromPoints,
// which reads them from JSON text so that the direction follows the points; tests about keys can
// use a line with default values. A DistanceCase is one table row, and its expected 0.0 covers
// both lines that share an axis and lines that have no distance at all.
struct DistanceCase {
    const char* label;
    Point3d start1;
    Point3d end1;
    Point3d start2;
    Point3d end2;
    double expected;
};

TEST(AxisGridTest, DistanceBetweenLinesTable) {
    // In the slanted row the direction is (3, 4) and the offset between starts is (4, -3); 3*4 +
    // 4*(-3) = 0, so the offset is perpendicular and its length 5 is the distance. The raised row
    // also expects 5, so the height difference of 100 does not count. The degenerate points lie 5
    // apart, yet give 0 because they have no direction.
    const DistanceCase cases[] = {
        {"parallel", P(0, 0, 0), P(10, 0, 0), P(0, 5, 0), P(10, 5, 0), 5.0},
        {"second line higher up", P(0, 0, 0), P(10, 0, 0), P(0, 5, 100), P(10, 5, 100), 5.0},
        {"opposite direction", P(0, 0, 0), P(10, 0, 0), P(10, 5, 0), P(0, 5, 0), 5.0},
        {"not parallel", P(0, 0, 0), P(10, 0, 0), P(0, 5, 0), P(10, 7, 0), 0.0},
        {"vertical lines", P(0, 0, 0), P(0, 0, 3000), P(3, 4, 0), P(3, 4, 3000), 5.0},
        {"slanted parallel", P(0, 0, 0), P(3, 4, 0), P(4, -3, 0), P(7, 1, 0), 5.0},
        {"on the same axis", P(0, 0, 0), P(1, 5, 0), P(2, 10, 0), P(3, 15, 0), 0.0},
        {"degenerate lines", P(1, 1, 1), P(1, 1, 1), P(4, 5, 1), P(4, 5, 1), 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto grid = IAxisGrid::Create();
        grid->AddCurve(LineFromPoints("one", c.start1, c.end1));
        grid->AddCurve(LineFromPoints("two", c.start2, c.end2));
        const double distance = grid->GetDistance(L"one", L"two");
        EXPECT_FALSE(std::isnan(distance));
        EXPECT_NEAR(distance, c.expected, 1e-9);
    }
}

// The end point of a line lies on its own axis; for these lines rounding leaves a negative
// square, which must measure 0 rather than NaN.
TEST(AxisGridTest, LineToItselfMeasuresZero) {
    const auto grid = IAxisGrid::Create();
    for (const auto& end : {P(1, 5, 0), P(1, 6, 0), P(2, 3, 0), P(1, 8, 0), P(1, 10, 0)}) {
        // The id repeats, so each line replaces the one before it and the grid holds a single
        // curve.
        grid->AddCurve(LineFromPoints("self", P(0, 0, 0), end));
        EXPECT_EQ(grid->GetDistance(L"self", L"self"), 0.0);
    }
}

TEST(AxisGridTest, DistanceIsZeroUnlessBothIdsNameLines) {
    const auto grid = IAxisGrid::Create();
    grid->AddCurve(LineFromPoints("line", P(0, 0, 0), P(10, 0, 0)));
    grid->AddCurve(LineFromPoints("parallel", P(0, 5, 0), P(10, 5, 0)));
    auto arc = IAxisArc::Create();
    arc->SetId(L"arc");
    arc->SetEndPt(P(10, 5, 0));
    grid->AddCurve(arc);
    // Points set by hand leave the direction zero: parallel to nothing.
    auto handMade = LineWithId(L"hand");
    handMade->SetStartPt(P(0, 5, 0));
    handMade->SetEndPt(P(10, 5, 0));
    grid->AddCurve(handMade);
    // Both argument orders are listed, so a 0 cannot depend on which id comes first.
    const std::pair<const wchar_t*, const wchar_t*> pairs[] = {
        {L"line", L"arc"},     {L"arc", L"line"},  {L"line", L"missing"},
        {L"missing", L"line"}, {L"line", L"hand"}, {L"hand", L"line"},
    };
    for (const auto& pair : pairs) {
        EXPECT_EQ(grid->GetDistance(pair.first, pair.second), 0.0);
    }
    EXPECT_DOUBLE_EQ(grid->GetDistance(L"line", L"parallel"), 5.0);
    // The direction is reversed and 3 long, yet the result must stay 5, neither negated nor
    // scaled. The change is made after AddCurve, so the grid has to see later edits to the curve.
    handMade->SetDirection(P(-3, 0, 0));
    EXPECT_DOUBLE_EQ(grid->GetDistance(L"line", L"hand"), 5.0);
}

TEST(AxisGridTest, NewGridIsEmptyWithVersionZeroAndNoId) {
    const auto grid = IAxisGrid::Create();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->GetCurves().empty());
    EXPECT_EQ(grid->GetVersion(), 0);
    EXPECT_EQ(grid->GetId(), "");
}

TEST(AxisGridTest, CurvesAreKeptByIdInKeyOrder) {
    const auto grid = IAxisGrid::Create();
    for (const wchar_t* id : {L"b", L"a", L"c"}) {
        grid->AddCurve(LineWithId(id));
    }
    const auto curves = grid->GetCurves();
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0]->GetId(), L"a");
    EXPECT_EQ(curves[1]->GetId(), L"b");
    EXPECT_EQ(curves[2]->GetId(), L"c");
    EXPECT_EQ(grid->FindCurve(L"b"), curves[1]);
    // Lookup is case-sensitive.
    EXPECT_EQ(grid->FindCurve(L"B"), nullptr);
}

TEST(AxisGridTest, AddingGivesAnIdlessCurveAGuidAndReplacesSameId) {
    const auto grid = IAxisGrid::Create();
    auto first = IAxisLine::Create();
    grid->AddCurve(first);
    // AddCurve writes the new GUID into the curve itself, so the id can be read only after adding.
    const std::wstring id = first->GetId();
    EXPECT_TRUE(uuid::IsValidGUID(utils::toString(id)));
    EXPECT_EQ(grid->FindCurve(id), first.get());

    // An arc takes over the key of a line: replacement goes by id, whatever the kind of curve.
    auto second = IAxisArc::Create();
    second->SetId(id);
    grid->AddCurve(second);
    ASSERT_EQ(grid->GetCurves().size(), 1u);
    EXPECT_EQ(grid->FindCurve(id), second.get());
    // One owner is left, this test's pointer, so the grid has let go of the replaced curve.
    EXPECT_EQ(first.use_count(), 1);

    grid->AddCurve(nullptr);
    EXPECT_EQ(grid->GetCurves().size(), 1u);
}

TEST(AxisGridTest, KeyStaysTheIdTheCurveHadWhenAdded) {
    const auto grid = IAxisGrid::Create();
    auto line = LineWithId(L"old");
    grid->AddCurve(line);
    // From here the curve's own id and its key differ, and a lookup by the curve's current id
    // misses it.
    line->SetId(L"new");
    EXPECT_EQ(grid->FindCurve(L"old"), line.get());
    EXPECT_EQ(grid->FindCurve(L"new"), nullptr);
}

TEST(AxisGridTest, RemovingReleasesTheCurveAndIgnoresUnknownIds) {
    const auto grid = IAxisGrid::Create();
    auto line = LineWithId(L"x");
    grid->AddCurve(line);
    grid->RemoveCurve(L"unknown");
    EXPECT_EQ(grid->GetCurves().size(), 1u);
    grid->RemoveCurve(L"x");
    EXPECT_TRUE(grid->GetCurves().empty());
    EXPECT_EQ(line.use_count(), 1);
}

}  // namespace
}  // namespace zel::test
