// Points and axis curves: point arithmetic, kind names, defaults, and the JSON form of one curve.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "AxisTestSupport.h"
#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"
#include "IPoint2d.h"
#include "project/AxisCurve.h"

namespace zel::test {
namespace {

// Puts points and single axis curves through arithmetic, setters and JSON, and compares the whole
// visible state afterwards. The tables pair an input with the state expected after it, and
// SCOPED_TRACE names the row that failed. Read tests first give the object values that the JSON
// does not carry, so a partial or refused read shows what it left alone. A line keeps its stored
// direction and length apart from its points: setters leave them stale, a read derives and stores
// them, and a write derives them for the text without storing them.
struct PointCase {
    const char* label;
    Point3d a;
    Point3d b;
    double dot;
    double length;
    Point3d normalized;
};

TEST(Point3dTest, ArithmeticTable) {
    // The vector (1,1,1) has length sqrt(3), so its unit vector has 1/sqrt(3), about 0.577, in all
    // three places.
    const double third = 1.0 / std::sqrt(3.0);
    // Length and normalized describe `a` alone, and `b` enters just the dot product: the diagonal
    // row gives 1*2 + 1*(-1) + 1*4 = 5. The last row holds the rule that a zero vector normalizes
    // to itself, where a plain division by its length would give NaN.
    const PointCase cases[] = {
        {"perpendicular units", P(1, 0, 0), P(0, 1, 0), 0.0, 1.0, P(1, 0, 0)},
        {"3-4-0", P(3, 4, 0), P(3, 4, 0), 25.0, 5.0, P(0.6, 0.8, 0)},
        {"opposite", P(0, 0, 2), P(0, 0, -3), -6.0, 2.0, P(0, 0, 1)},
        {"diagonal", P(1, 1, 1), P(2, -1, 4), 5.0, std::sqrt(3.0), P(third, third, third)},
        {"zero stays zero", P(0, 0, 0), P(5, 6, 7), 0.0, 0.0, P(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_DOUBLE_EQ(c.a.dot(c.b), c.dot);
        EXPECT_DOUBLE_EQ(c.a.length(), c.length);
        // normalize() works in place and the table is const, so the row's point is copied first.
        Point3d copy(c.a);
        copy.normalize();
        ExpectPoint(copy, c.normalized);
        ExpectPoint(c.a, c.a);
    }
}

TEST(Point3dTest, NewPointIsOriginAndCopiesCarryAllThreeValues) {
    ExpectPoint(Point3d(), P(0, 0, 0));
    // Declared first and assigned afterwards, so that the assignment operator runs and not the
    // copy constructor. The 2D point below is handled the same way.
    Point3d target;
    target = P(1.5, -2, 7);
    ExpectPoint(target, P(1.5, -2, 7));
    IPoint2d plane;
    plane.x = 1;
    plane.y = 2;
    IPoint2d other;
    other = plane;
    EXPECT_EQ(other.x, 1);
    EXPECT_EQ(other.y, 2);
}

// `expected` is the point after the read even when `ok` is false, because a failed read is not
// rolled back.
struct PointReadCase {
    const char* json;
    bool ok;
    Point3d expected;
};

// A read stops at the first coordinate it cannot read; earlier ones keep their new values.
TEST(Point3dTest, ReadStopsAtFirstMissingCoordinate) {
    // Coordinates are taken in the order x, y, z. With y missing, x=1 is already stored and z=3 is
    // never reached, which leaves (1,9,9). A number given as text counts as unreadable and is not
    // converted.
    const PointReadCase cases[] = {
        {R"({"x":1,"y":2.5,"z":-3})", true, P(1, 2.5, -3)},
        {R"({"x":1,"z":3})", false, P(1, 9, 9)},
        {R"({"x":1,"y":2})", false, P(1, 2, 9)},
        {R"({"y":2,"z":3})", false, P(9, 9, 9)},
        {R"({"x":"1","y":2,"z":3})", false, P(9, 9, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // No row's JSON contains a 9, so a 9 in the result marks a coordinate that the read did
        // not touch.
        Point3d point = P(9, 9, 9);
        EXPECT_EQ(ReadFromText(point, c.json), c.ok);
        ExpectPoint(point, c.expected);
    }
}

TEST(Point3dTest, WritesXYZInOrder) {
    // Comparing the exact text pins the member order and also the number format: whole values keep
    // a decimal, so 1 is written as 1.0.
    EXPECT_EQ(PointText(P(1, -2.5, 0)), R"({"x":1.0,"y":-2.5,"z":0.0})");
}

TEST(CurveTypeTest, NamesBothWays) {
    EXPECT_EQ(CurveTypeFromName("axisLine"), CurveType::AxisLine);
    EXPECT_EQ(CurveTypeFromName("axisArc"), CurveType::AxisArc);
    // The match is exact: a different case or a trailing space makes a name unknown, and there is
    // no error to report it.
    for (const char* unknown : {"", "AxisLine", "axisline", "circle", "axisArc "}) {
        EXPECT_EQ(CurveTypeFromName(unknown), CurveType::Unknown) << unknown;
    }
    EXPECT_EQ(CurveTypeToName(CurveType::AxisLine), "axisLine");
    EXPECT_EQ(CurveTypeToName(CurveType::AxisArc), "axisArc");
    EXPECT_EQ(CurveTypeToName(CurveType::Unknown), "");
    // 7 stands for a value with no name of its own, and it gives the same empty text as Unknown.
    EXPECT_EQ(CurveTypeToName(static_cast<CurveType>(7)), "");
}

// Takes the interface so that lines and arcs share one set of defaults: 3000 for both extensions
// and the diameter, visible tags, zero elsewhere. The id is left out on purpose, since asking a
// new curve for its id creates one.
void ExpectNewCurveValues(IAxisCurve& curve) {
    EXPECT_TRUE(curve.GetName().empty());
    EXPECT_TRUE(curve.GetStartTagVis());
    EXPECT_TRUE(curve.GetEndTagVis());
    EXPECT_EQ(curve.GetStartExt(), 3000.0);
    EXPECT_EQ(curve.GetEndExt(), 3000.0);
    EXPECT_EQ(curve.GetDiameter(), 3000.0);
    for (double value :
         {curve.GetStartElbowLength(), curve.GetEndElbowLength(), curve.GetVerticalMin(),
          curve.GetVerticalMax(), curve.GetMin(), curve.GetMax()}) {
        EXPECT_EQ(value, 0.0);
    }
}

TEST(AxisCurveTest, FactoriesGiveNewCurvesOfTheirKind) {
    const auto line = IAxisLine::Create();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetCurveType(), CurveType::AxisLine);
    ExpectNewCurveValues(*line);
    ExpectPoint(line->GetStartPt(), P(0, 0, 0));
    ExpectPoint(line->GetEndPt(), P(0, 0, 0));
    // A new line has no direction yet: the value is the zero vector, so code that needs a unit
    // vector must not rely on it before a read.
    ExpectPoint(line->GetDirection(), P(0, 0, 0));
    EXPECT_EQ(line->GetLength(), 0.0);

    const auto arc = IAxisArc::Create();
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->GetCurveType(), CurveType::AxisArc);
    ExpectNewCurveValues(*arc);
    ExpectPoint(arc->GetMiddlePt(), P(0, 0, 0));
}

TEST(AxisCurveTest, SettersStoreWhatTheyAreGiven) {
    const auto arc = IAxisArc::Create();
    arc->SetId(L"a1");
    arc->SetName(L"轴 A");
    // The values here differ from the defaults (true, 3000 and 0), so a setter that did nothing
    // would be noticed. The negative vertical maximum also shows that no range is enforced.
    arc->SetStartTagVis(false);
    arc->SetEndExt(12.5);
    arc->SetVerticalMax(-4);
    arc->SetMiddlePt(P(1, 2, 3));
    EXPECT_EQ(arc->GetId(), L"a1");
    EXPECT_EQ(arc->GetName(), L"轴 A");
    EXPECT_FALSE(arc->GetStartTagVis());
    EXPECT_EQ(arc->GetEndExt(), 12.5);
    EXPECT_EQ(arc->GetVerticalMax(), -4);
    ExpectPoint(arc->GetMiddlePt(), P(1, 2, 3));
    const auto line = IAxisLine::Create();
    line->SetStartPt(P(0, 0, 0));
    line->SetEndPt(P(5, 0, 0));
    // This direction is neither of unit length nor along the points, and it is still stored as
    // given.
    line->SetDirection(P(0, 2, 0));
    ExpectPoint(line->GetDirection(), P(0, 2, 0));
    // The points are 5 apart, yet the length stays 0, because setting points derives nothing.
    EXPECT_EQ(line->GetLength(), 0.0);
}

// Any kind other than AxisArc gives a line, Unknown included.
std::shared_ptr<IAxisCurve> NewCurve(CurveType kind) {
    if (kind == CurveType::AxisArc) {
        return IAxisArc::Create();
    }
    return IAxisLine::Create();
}

// `kind` is the kind of the object that is read into, which may disagree with the JSON. The fields
// after `ok` are the state after the read, refused or not.
struct CommonReadCase {
    const char* label;
    CurveType kind;
    const char* json;
    bool ok;
    const wchar_t* id;
    const wchar_t* name;
    bool startTagVis;
    double startExt;
    double endExt;
    double diameter;
    double endElbowLength;
};

// Each curve starts as id "old", name "old name", so a refusal shows what it left alone.
TEST(AxisCurveTest, ReadsTheCommonMembers) {
    // The kind is checked before anything is stored, and a missing curveType counts as a line, so
    // an arc refuses such a document. The id is stored before the name is looked up, hence "L2"
    // beside "old name". On success, absent members become false or 0 and not the defaults of a
    // new curve, except the extensions: they fall back to "ext", then to 3000. In the last row
    // ext=1 fills the missing start, endExt=2 stands, and the text "9" gives diameter 0.
    const CommonReadCase cases[] = {
        {"line without curveType", CurveType::AxisLine,
         R"({"id":"L1","name":"A","startTagVis":true,"startExt":10,"endExt":20,"diameter":5,
             "endElbowLength":7})",
         true, L"L1", L"A", true, 10, 20, 5, 7},
        {"arc without curveType", CurveType::AxisArc, R"({"id":"Q1","name":"A"})", false, L"old",
         L"old name", true, 3000, 3000, 3000, 0},
        {"line named as arc", CurveType::AxisLine, R"({"curveType":"axisArc","id":"X","name":""})",
         false, L"old", L"old name", true, 3000, 3000, 3000, 0},
        {"unknown kind", CurveType::AxisArc, R"({"curveType":"circle","id":"X","name":""})", false,
         L"old", L"old name", true, 3000, 3000, 3000, 0},
        {"no name keeps the new id", CurveType::AxisLine, R"({"id":"L2"})", false, L"L2",
         L"old name", true, 3000, 3000, 3000, 0},
        {"id not a string", CurveType::AxisLine, R"({"id":5,"name":"A"})", false, L"old",
         L"old name", true, 3000, 3000, 3000, 0},
        {"ext fills both extensions", CurveType::AxisArc,
         R"({"curveType":"axisArc","id":"Q2","name":"B","ext":500})", true, L"Q2", L"B", false, 500,
         500, 0, 0},
        {"no ext either", CurveType::AxisLine, R"({"curveType":"axisLine","id":"L3","name":"C"})",
         true, L"L3", L"C", false, 3000, 3000, 0, 0},
        {"one extension given", CurveType::AxisLine,
         R"({"id":"L4","name":"D","ext":1,"endExt":2,"diameter":"9"})", true, L"L4", L"D", false, 1,
         2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto curve = NewCurve(c.kind);
        curve->SetId(L"old");
        curve->SetName(L"old name");
        EXPECT_EQ(ReadFromText(*curve, c.json), c.ok);
        EXPECT_EQ(curve->GetId(), c.id);
        EXPECT_EQ(curve->GetName(), c.name);
        EXPECT_EQ(curve->GetStartTagVis(), c.startTagVis);
        EXPECT_EQ(curve->GetStartExt(), c.startExt);
        EXPECT_EQ(curve->GetEndExt(), c.endExt);
        EXPECT_EQ(curve->GetDiameter(), c.diameter);
        EXPECT_EQ(curve->GetEndElbowLength(), c.endElbowLength);
    }
}

// `curve` is a fragment of members that the test splices into an object, not a document of its
// own. `length` and `direction` are the stored values after the read, and they stay zero when it
// is refused.
struct LineReadCase {
    const char* label;
    const char* curve;
    bool ok;
    Point3d start;
    Point3d end;
    double length;
    Point3d direction;
};

// The line starts at (0,0,0)-(0,0,7) set by hand, so its stored direction and length are the
// zero values until a read recomputes them.
TEST(AxisLineTest, ReadRecomputesDirectionAndLengthFromThePoints) {
    // The first row spans (3,4,0), which gives length 5 and direction (0.6,0.8,0). The start is
    // stored before the end is looked up, so a missing endPt leaves the new start beside the old
    // end, with nothing derived. A missing startPt stops the read before the end is taken. A
    // "curve" that is an array is treated like an absent one.
    const LineReadCase cases[] = {
        {"both points", R"("curve":{"startPt":{"x":1,"y":2,"z":0},"endPt":{"x":4,"y":6,"z":0}})",
         true, P(1, 2, 0), P(4, 6, 0), 5, P(0.6, 0.8, 0)},
        {"no curve uses the current points", R"("len":99)", true, P(0, 0, 0), P(0, 0, 7), 7,
         P(0, 0, 1)},
        {"len and dir are ignored",
         R"("len":3,"dir":{"x":1,"y":0,"z":0},
            "curve":{"startPt":{"x":0,"y":0,"z":0},"endPt":{"x":0,"y":-2,"z":0}})",
         true, P(0, 0, 0), P(0, -2, 0), 2, P(0, -1, 0)},
        {"coincident points",
         R"("curve":{"startPt":{"x":3,"y":3,"z":3},"endPt":{"x":3,"y":3,"z":3}})", true, P(3, 3, 3),
         P(3, 3, 3), 0, P(0, 0, 0)},
        {"no endPt after replacing the start", R"("curve":{"startPt":{"x":8,"y":0,"z":0}})", false,
         P(8, 0, 0), P(0, 0, 7), 0, P(0, 0, 0)},
        {"no startPt", R"("curve":{"endPt":{"x":8,"y":0,"z":0}})", false, P(0, 0, 0), P(0, 0, 7), 0,
         P(0, 0, 0)},
        {"curve is an array", R"("curve":[1,2])", true, P(0, 0, 0), P(0, 0, 7), 7, P(0, 0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto line = IAxisLine::Create();
        // Sets the points apart without touching the stored length, so a 7 after the read can only
        // have been derived by it.
        line->SetEndPt(P(0, 0, 7));
        EXPECT_EQ(ReadFromText(*line, std::string(R"({"id":"L","name":"N",)") + c.curve + "}"),
                  c.ok);
        ExpectPoint(line->GetStartPt(), c.start);
        ExpectPoint(line->GetEndPt(), c.end);
        EXPECT_DOUBLE_EQ(line->GetLength(), c.length);
        ExpectPoint(line->GetDirection(), c.direction);
    }
}

// Unlike a line, an arc does not need its points: an absent one keeps its current value and the
// read still succeeds.
TEST(AxisArcTest, ReadKeepsPointsTheObjectLacks) {
    struct ArcReadCase {
        const char* label;
        const char* curve;
        Point3d start;
        Point3d end;
        Point3d middle;
    };
    const ArcReadCase cases[] = {
        {"all three",
         R"(,"curve":{"startPt":{"x":1,"y":0,"z":0},"endPt":{"x":-1,"y":0,"z":0},
             "middlePt":{"x":0,"y":1,"z":0}})",
         P(1, 0, 0), P(-1, 0, 0), P(0, 1, 0)},
        {"no curve", "", P(5, 5, 5), P(6, 6, 6), P(7, 7, 7)},
        {"no middlePt", R"(,"curve":{"startPt":{"x":1,"y":0,"z":0},"endPt":{"x":-1,"y":0,"z":0}})",
         P(1, 0, 0), P(-1, 0, 0), P(7, 7, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto arc = IAxisArc::Create();
        // Three different points, so that a mix-up between start, end and middle would show.
        arc->SetStartPt(P(5, 5, 5));
        arc->SetEndPt(P(6, 6, 6));
        arc->SetMiddlePt(P(7, 7, 7));
        // The fragment brings its own leading comma, so the empty one still leaves valid JSON.
        // curveType must be given here, since without it the object would count as a line.
        EXPECT_TRUE(ReadFromText(
            *arc, std::string(R"({"curveType":"axisArc","id":"R","name":"N")") + c.curve + "}"));
        ExpectPoint(arc->GetStartPt(), c.start);
        ExpectPoint(arc->GetEndPt(), c.end);
        ExpectPoint(arc->GetMiddlePt(), c.middle);
    }
}

TEST(AxisLineTest, WritesEveryMemberInOrderWithLenAndDirFromThePoints) {
    const auto line = IAxisLine::Create();
    line->SetId(L"L1");
    line->SetName(L"A");
    // One of the two tag flags and one of min and max leave their defaults, so swapped members
    // would change the text.
    line->SetEndTagVis(false);
    line->SetMax(2.5);
    line->SetStartPt(P(1, 1, 0));
    line->SetEndPt(P(1, 3, 0));
    // len and dir come from the points at the time of writing: (1,1,0) to (1,3,0) gives 2.0 and
    // (0,1,0), although neither was ever stored.
    EXPECT_EQ(
        WrittenText(*line),
        R"({"curveType":"axisLine","id":"L1","name":"A","startTagVis":true,)"
        R"("endTagVis":false,"startExt":3000.0,"endExt":3000.0,"startElbowLength":0.0,)"
        R"("endElbowLength":0.0,"verticalMin":0.0,"verticalMax":0.0,"diameter":3000.0,)"
        R"("min":0.0,"max":2.5,"len":2.0,"dir":{"x":0.0,"y":1.0,"z":0.0},)"
        R"("curve":{"startPt":{"x":1.0,"y":1.0,"z":0.0},"endPt":{"x":1.0,"y":3.0,"z":0.0}}})");
    // The stored direction and length were never derived; the write does not change them.
    EXPECT_EQ(line->GetLength(), 0.0);
}

TEST(AxisLineTest, CoincidentPointsWriteZeroLengthAndDirection) {
    const auto line = LineFromPoints("same", P(2, 2, 2), P(2, 2, 2));
    // With no distance to divide by, the direction must be written as zeros, as NaN has no form in
    // JSON.
    const std::string text = WrittenText(*line);
    EXPECT_NE(text.find(R"("len":0.0,"dir":{"x":0.0,"y":0.0,"z":0.0})"), std::string::npos) << text;
}

TEST(AxisArcTest, WritesEveryMemberInOrderWithoutLenOrDir) {
    const auto arc = IAxisArc::Create();
    arc->SetId(L"Q1");
    arc->SetName(L"B");
    arc->SetStartPt(P(1, 0, 0));
    arc->SetEndPt(P(-1, 0, 0));
    arc->SetMiddlePt(P(0, 1, 0));
    // "curve" follows "max" directly, and the middle point comes last inside it.
    EXPECT_EQ(WrittenText(*arc),
              R"({"curveType":"axisArc","id":"Q1","name":"B","startTagVis":true,)"
              R"("endTagVis":true,"startExt":3000.0,"endExt":3000.0,"startElbowLength":0.0,)"
              R"("endElbowLength":0.0,"verticalMin":0.0,"verticalMax":0.0,"diameter":3000.0,)"
              R"("min":0.0,"max":0.0,"curve":{"startPt":{"x":1.0,"y":0.0,"z":0.0},)"
              R"("endPt":{"x":-1.0,"y":0.0,"z":0.0},"middlePt":{"x":0.0,"y":1.0,"z":0.0}}})");
}

TEST(AxisCurveTest, IdIsMadeOnFirstAskAndNotByAWrite) {
    const auto line = IAxisLine::Create();
    // This write has to come before the first GetId, which would fill the id. It shows that
    // writing leaves an empty id empty.
    EXPECT_NE(WrittenText(*line).find(R"("id":"")"), std::string::npos);
    const std::wstring id = line->GetId();
    EXPECT_TRUE(uuid::IsValidGUID(utils::toString(id)));
    EXPECT_EQ(line->GetId(), id);
    // Once made, the id belongs to the curve, and later writes carry it.
    EXPECT_NE(WrittenText(*line).find(R"("id":")" + utils::toString(id) + "\""), std::string::npos);
    EXPECT_NE(IAxisArc::Create()->GetId(), id);
}

// Texts travel as UTF-8 in the document, characters outside the BMP included.
TEST(AxisCurveTest, NonAsciiIdAndNameSurviveAWriteAndRead) {
    // The emoji lies outside the BMP and takes two units where wchar_t has 16 bits, so a
    // conversion that works unit by unit would break it.
    const std::wstring names[] = {L"轴线 A-1", L"Ä ö ß é", L"軸 😀 ✓", L"\u00a0nbsp"};
    for (const auto& name : names) {
        const auto written = IAxisArc::Create();
        written->SetId(name + L"-id");
        written->SetName(name);
        const std::string text = WrittenText(*written);
        EXPECT_NE(text.find(utils::toString(name)), std::string::npos)
            << "expected raw UTF-8 in " << text;
        const auto read = IAxisArc::Create();
        EXPECT_TRUE(ReadFromText(*read, text));
        EXPECT_EQ(read->GetName(), name);
        EXPECT_EQ(read->GetId(), name + L"-id");
        // Writing the curve that was read must give the same bytes, which covers the members not
        // compared one by one above.
        EXPECT_EQ(WrittenText(*read), text);
    }
}

}  // namespace
}  // namespace zel::test
