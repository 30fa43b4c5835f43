/*
 * Writes and reads an arc axis as JSON: the base AxisCurve handles the common members, and the arc
 * adds its start, end and middle points under "curve".
 */
#include "project/AxisArc.h"

#include <memory>

namespace zel {

IAxisArc::IAxisArc() = default;
IAxisArc::IAxisArc(const IAxisArc&) = default;
IAxisArc& IAxisArc::operator=(const IAxisArc&) = default;
IAxisArc::~IAxisArc() = default;

std::shared_ptr<IAxisArc> IAxisArc::Create() {
    return std::make_shared<AxisArc>();
}

CurveType IAxisArc::GetCurveType() const {
    return CurveType::AxisArc;
}

bool AxisArc::SerializeToJson(JsonWrapper& json) const {
    if (!AxisCurve<IAxisArc>::SerializeToJson(json)) {
        return false;
    }
    AddCurveMember(json, {{"startPt", &m_startPt}, {"endPt", &m_endPt}, {"middlePt", &m_middlePt}});
    return true;
}

bool AxisArc::DeserializeFromJson(const JsonWrapper& json) {
    // The points are read only after the base has accepted the object, so an object of another
    // curve type leaves them untouched.
    return AxisCurve<IAxisArc>::DeserializeFromJson(json) &&
           ReadCurveMember(
               json, {{"startPt", &m_startPt}, {"endPt", &m_endPt}, {"middlePt", &m_middlePt}},
               false);
}

}  // namespace zel
