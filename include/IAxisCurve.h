#pragma once

#include <cstdint>
#include <string>

#include "ZelSDKExport.h"

namespace zel {

class JsonWrapper;

// The kind of an axis curve; Unknown stands for a kind name the library does not know.
enum class CurveType : uint8_t {
    Unknown = 0,
    AxisLine = 1,
    AxisArc = 2,
};

// One curve of an axis grid: an axis line or an axis arc, with its tags, extensions and limits.
// Not locked: a curve must not be changed from two threads at once (GetId may change it).
class ZELSDK_API IAxisCurve {
public:
    IAxisCurve();
    IAxisCurve(const IAxisCurve& other);
    IAxisCurve& operator=(const IAxisCurve& other);
    virtual ~IAxisCurve();

    virtual CurveType GetCurveType() const = 0;
    // The curve as one object of the axis-grid document.
    virtual bool SerializeToJson(JsonWrapper& json) const = 0;
    // Reads one curve object; false when "curveType" names another kind or "id" or "name" is
    // missing. What was read before the failure is kept.
    virtual bool DeserializeFromJson(const JsonWrapper& json) = 0;

    // A curve without an id receives a new GUID on the first call and keeps it.
    virtual std::wstring GetId() = 0;
    virtual void SetId(const std::wstring& id) = 0;
    virtual const std::wstring& GetName() const = 0;
    virtual void SetName(const std::wstring& name) = 0;
    virtual bool GetStartTagVis() const = 0;
    virtual void SetStartTagVis(bool visible) = 0;
    virtual bool GetEndTagVis() const = 0;
    virtual void SetEndTagVis(bool visible) = 0;
    virtual double GetStartExt() const = 0;
    virtual void SetStartExt(double value) = 0;
    virtual double GetEndExt() const = 0;
    virtual void SetEndExt(double value) = 0;
    virtual double GetStartElbowLength() const = 0;
    virtual void SetStartElbowLength(double value) = 0;
    virtual double GetEndElbowLength() const = 0;
    virtual void SetEndElbowLength(double value) = 0;
    virtual double GetVerticalMin() const = 0;
    virtual void SetVerticalMin(double value) = 0;
    virtual double GetVerticalMax() const = 0;
    virtual void SetVerticalMax(double value) = 0;
    virtual double GetDiameter() const = 0;
    virtual void SetDiameter(double value) = 0;
    virtual double GetMin() const = 0;
    virtual void SetMin(double value) = 0;
    virtual double GetMax() const = 0;
    virtual void SetMax(double value) = 0;
};

}  // namespace zel
