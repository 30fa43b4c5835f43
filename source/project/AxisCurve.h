#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "Bedrock/JsonWrapper.h"
#include "IAxisArc.h"
#include "IAxisCurve.h"
#include "IAxisLine.h"
#include "Point3d.h"

namespace zel {

// "axisLine" and "axisArc"; any other name is Unknown.
CurveType CurveTypeFromName(const std::string& name);
// The name of a kind; empty for Unknown and any value outside the kinds.
std::string CurveTypeToName(CurveType type);

// a - b, coordinate by coordinate.
Point3d PointDifference(const Point3d& a, const Point3d& b);

// A copy, on the allocator of `json`, of its member `key` when that member is an object.
std::optional<JsonWrapper> ObjectMember(const JsonWrapper& json, const std::string& key);

// The kind a curve object names in "curveType": a line when it names none.
CurveType CurveTypeOfObject(const JsonWrapper& json);

// A point of a curve's geometry under its key in the object "curve".
struct CurvePoint {
    const char* key;
    const Point3d* point;
};
struct CurvePointSlot {
    const char* key;
    Point3d* point;
};

// Adds the object "curve" holding the points in the order given.
void AddCurveMember(JsonWrapper& json, std::initializer_list<CurvePoint> points);
// Reads the points of the object "curve" in the order given. A point that is no object there
// stays as it was, or, when `pointsRequired`, ends the read with false. True when there is no
// "curve" object at all.
bool ReadCurveMember(const JsonWrapper& json, std::initializer_list<CurvePointSlot> points,
                     bool pointsRequired);

// The fields both kinds of curve carry, with the values of a new curve.
struct AxisCurveFields {
    std::wstring id;
    std::wstring name;
    bool startTagVis = true;
    bool endTagVis = true;
    double startExt = 3000.0;
    double endExt = 3000.0;
    double startElbowLength = 0.0;
    double endElbowLength = 0.0;
    double verticalMin = 0.0;
    double verticalMax = 0.0;
    double diameter = 3000.0;
    double min = 0.0;
    double max = 0.0;
};

// What lines and arcs share, their end points included; T is IAxisLine or IAxisArc, whose own
// operations stay to the derived class.
template <typename T>
class AxisCurve : public T {
public:
    // The common members of a curve object; the kinds add their geometry.
    bool SerializeToJson(JsonWrapper& json) const override;
    bool DeserializeFromJson(const JsonWrapper& json) override;

    std::wstring GetId() override;
    void SetId(const std::wstring& id) override;
    const std::wstring& GetName() const override;
    void SetName(const std::wstring& name) override;
    bool GetStartTagVis() const override { return m_fields.startTagVis; }
    void SetStartTagVis(bool visible) override { m_fields.startTagVis = visible; }
    bool GetEndTagVis() const override { return m_fields.endTagVis; }
    void SetEndTagVis(bool visible) override { m_fields.endTagVis = visible; }
    double GetStartExt() const override { return m_fields.startExt; }
    void SetStartExt(double value) override { m_fields.startExt = value; }
    double GetEndExt() const override { return m_fields.endExt; }
    void SetEndExt(double value) override { m_fields.endExt = value; }
    double GetStartElbowLength() const override { return m_fields.startElbowLength; }
    void SetStartElbowLength(double value) override { m_fields.startElbowLength = value; }
    double GetEndElbowLength() const override { return m_fields.endElbowLength; }
    void SetEndElbowLength(double value) override { m_fields.endElbowLength = value; }
    double GetVerticalMin() const override { return m_fields.verticalMin; }
    void SetVerticalMin(double value) override { m_fields.verticalMin = value; }
    double GetVerticalMax() const override { return m_fields.verticalMax; }
    void SetVerticalMax(double value) override { m_fields.verticalMax = value; }
    double GetDiameter() const override { return m_fields.diameter; }
    void SetDiameter(double value) override { m_fields.diameter = value; }
    double GetMin() const override { return m_fields.min; }
    void SetMin(double value) override { m_fields.min = value; }
    double GetMax() const override { return m_fields.max; }
    void SetMax(double value) override { m_fields.max = value; }
    const Point3d& GetStartPt() const override { return m_startPt; }
    void SetStartPt(const Point3d& point) override { m_startPt = point; }
    const Point3d& GetEndPt() const override { return m_endPt; }
    void SetEndPt(const Point3d& point) override { m_endPt = point; }

protected:
    Point3d m_startPt;
    Point3d m_endPt;

private:
    AxisCurveFields m_fields;
};

// Both kinds are instantiated once, in AxisCurve.cpp.
extern template class AxisCurve<IAxisLine>;
extern template class AxisCurve<IAxisArc>;

}  // namespace zel
