#pragma once

#include "project/AxisCurve.h"

namespace zel {

class AxisArc : public AxisCurve<IAxisArc> {
public:
    // Adds the three points.
    bool SerializeToJson(JsonWrapper& json) const override;
    // A point missing from "curve" keeps its value.
    bool DeserializeFromJson(const JsonWrapper& json) override;

    const Point3d& GetMiddlePt() const override { return m_middlePt; }
    void SetMiddlePt(const Point3d& point) override { m_middlePt = point; }

private:
    Point3d m_middlePt;
};

}  // namespace zel
