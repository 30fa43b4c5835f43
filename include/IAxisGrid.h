#pragma once

#include <memory>
#include <string>
#include <vector>

#include "IAxisCurve.h"
#include "ZelSDKExport.h"

namespace zel {

class JsonWrapper;

// The axis lines and arcs of a project's grid configuration, keyed by curve id, with the
// version and id of the configuration it came from. Not locked: a grid must not be changed
// from two threads at once, nor read while another thread changes it.
class ZELSDK_API IAxisGrid {
public:
    // A new empty grid: version 0, no id.
    static std::shared_ptr<IAxisGrid> Create();

    IAxisGrid();
    IAxisGrid(const IAxisGrid& other);
    IAxisGrid& operator=(const IAxisGrid& other);
    virtual ~IAxisGrid();

    // In ascending order of their ids. The grid keeps ownership: a pointer is valid until its
    // curve is removed or replaced, or the grid ends.
    virtual std::vector<IAxisCurve*> GetCurves() const = 0;
    // Null when no curve is stored under exactly this id.
    virtual IAxisCurve* FindCurve(const std::wstring& id) const = 0;
    // Stores the curve under its id (a curve without one receives a GUID), replacing any curve
    // with the same id. An empty pointer is ignored.
    virtual void AddCurve(const std::shared_ptr<IAxisCurve>& curve) = 0;
    // An unknown id is ignored.
    virtual void RemoveCurve(const std::wstring& id) = 0;
    // The distance in the plane between two parallel axis lines: from the end point of the
    // second line to the line through the points of the first. 0 when either id names no
    // line or the lines' directions are not parallel.
    virtual double GetDistance(const std::wstring& lineId1, const std::wstring& lineId2) const = 0;
    virtual int GetVersion() const = 0;
    virtual std::string GetId() const = 0;
    // Writes the grid configuration document (schema version 3); a grid without an id receives
    // a new GUID first and keeps it.
    virtual bool SerializeToJson(JsonWrapper& json) = 0;
    // Adds the curves of a schema-3 grid configuration document; curves already in the grid
    // stay. False when the document has no "data" object or any curve could not be read.
    virtual bool DeserializeFromJson(const JsonWrapper& json) = 0;
};

}  // namespace zel
