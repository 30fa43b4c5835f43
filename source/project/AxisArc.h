#pragma once

#include "project/AxisCurve.h"

namespace zel {

class AxisArc : public AxisCurve<IAxisArc> {
public:
    // Adds the three points.
    bool SerializeToJson(JsonWrapper& json) const override;
    // A point missing from "curve" keeps its value.
    bool DeserializeFromJson(const JsonWrapper& json) override;

    const Point3d& GetStartPt() const override { return m_startPt; }
    void SetStartPt(const Point3d& point) override { m_startPt = point; }
    const Point3d& GetEndPt() const override { return m_endPt; }
    void SetEndPt(const Point3d& point) override { m_endPt = point; }
    const Point3d& GetMiddlePt() const override { return m_middlePt; }
    void SetMiddlePt(const Point3d& point) override { m_middlePt = point; }

private:
    Point3d m_startPt;
    Point3d m_endPt;
    Point3d m_middlePt;
};

}  // namespace zel
