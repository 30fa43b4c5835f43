/*
 * Writes a straight axis to JSON and reads it back, adding to what the AxisCurve base handles. The
 * two end points are the source of truth here; direction and length are derived from them in both
 * directions.
 */
#include "project/AxisLine.h"

#include <memory>

#include "Bedrock/JsonWrapper.h"

namespace zel {

IAxisLine::IAxisLine() = default;
IAxisLine::IAxisLine(const IAxisLine&) = default;
IAxisLine& IAxisLine::operator=(const IAxisLine&) = default;
IAxisLine::~IAxisLine() = default;

std::shared_ptr<IAxisLine> IAxisLine::Create() {
    return std::make_shared<AxisLine>();
}

CurveType IAxisLine::GetCurveType() const {
    return CurveType::AxisLine;
}

bool AxisLine::SerializeToJson(JsonWrapper& json) const {
    if (!AxisCurve<IAxisLine>::SerializeToJson(json)) {
        return false;
    }
    Point3d direction = PointDifference(m_endPt, m_startPt);
    // Taken before normalize() scales the vector: points (0, 0, 0) and (3, 4, 0) give a len of 5
    // and a dir of (0.6, 0.8, 0).
    json.Add("len", direction.length());
    direction.normalize();
    JsonWrapper dir(json.GetAllocator(), rapidjson::kObjectType);
    direction.SerializeToJson(dir);
    json.Add("dir", dir);
    AddCurveMember(json, {{"startPt", &m_startPt}, {"endPt", &m_endPt}});
    return true;
}

bool AxisLine::DeserializeFromJson(const JsonWrapper& json) {
    // A failure returns before the lines below, so the former direction and length stay.
    if (!AxisCurve<IAxisLine>::DeserializeFromJson(json) ||
        !ReadCurveMember(json, {{"startPt", &m_startPt}, {"endPt", &m_endPt}}, true)) {
        return false;
    }
    m_direction = PointDifference(m_endPt, m_startPt);
    m_length = m_direction.length();
    m_direction.normalize();
    return true;
}

}  // namespace zel
