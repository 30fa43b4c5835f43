#pragma once

// Builders shared by the axis-geometry tests: points, curves read from JSON text, and the JSON
// text a curve or grid writes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IAxisArc.h"
#include "IAxisGrid.h"
#include "IAxisLine.h"
#include "Point3d.h"
#include "datamodel/JsonDocument.h"

namespace zel::test {

inline Point3d P(double x, double y, double z) {
    Point3d point;
    point.x = x;
    point.y = y;
    point.z = z;
    return point;
}

inline void ExpectPoint(const Point3d& actual, const Point3d& expected) {
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
    EXPECT_DOUBLE_EQ(actual.z, expected.z);
}

// The text parsed into a fresh document and handed to `object`'s reader.
template <typename Object>
bool ReadFromText(Object& object, const std::string& text) {
    JsonDocument document;
    EXPECT_TRUE(document.Json().Parse(text)) << text;
    return object.DeserializeFromJson(document.Json());
}

// What `object` writes into the root of a fresh document.
template <typename Object>
std::string WrittenText(Object& object) {
    JsonDocument document;
    EXPECT_TRUE(object.SerializeToJson(document.Json()));
    return document.Json().ToString();
}

inline std::string PointText(const Point3d& point) {
    JsonDocument document;
    point.SerializeToJson(document.Json());
    return document.Json().ToString();
}

// A new line with this id and the default values otherwise.
inline std::shared_ptr<IAxisLine> LineWithId(const std::wstring& id) {
    auto line = IAxisLine::Create();
    line->SetId(id);
    return line;
}

// A line read from a curve object with these points, so its direction and length follow them.
inline std::shared_ptr<IAxisLine> LineFromPoints(const std::string& id, const Point3d& start,
                                                 const Point3d& end) {
    auto line = IAxisLine::Create();
    const std::string text = R"({"id":")" + id + R"(","name":"","curve":{"startPt":)" +
                             PointText(start) + R"(,"endPt":)" + PointText(end) + "}}";
    EXPECT_TRUE(ReadFromText(*line, text)) << text;
    return line;
}

}  // namespace zel::test
