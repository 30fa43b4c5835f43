#pragma once

#include "project/AxisCurve.h"

namespace zel {

class AxisLine : public AxisCurve<IAxisLine> {
public:
    // Adds "len" and "dir", both computed from the points as they are now, and the points.
    bool SerializeToJson(JsonWrapper& json) const override;
    // Needs both points when the object has a "curve"; direction and length then follow from
    // the points (ignoring any "len" and "dir" of the object).
    bool DeserializeFromJson(const JsonWrapper& json) override;

    const Point3d& GetDirection() const override { return m_direction; }
    void SetDirection(const Point3d& direction) override { m_direction = direction; }
    double GetLength() const override { return m_length; }

private:
    Point3d m_direction;
    // Both points start at the origin, so a new line has no length.
    double m_length = 0.0;
};

}  // namespace zel
