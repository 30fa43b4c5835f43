#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IAxisGrid.h"

namespace zel {

class AxisGrid : public IAxisGrid {
public:
    std::vector<IAxisCurve*> GetCurves() const override;
    IAxisCurve* FindCurve(const std::wstring& id) const override;
    void AddCurve(const std::shared_ptr<IAxisCurve>& curve) override;
    void RemoveCurve(const std::wstring& id) override;
    double GetDistance(const std::wstring& lineId1, const std::wstring& lineId2) const override;
    int GetVersion() const override { return m_version; }
    std::string GetId() const override { return m_id; }
    bool SerializeToJson(JsonWrapper& json) override;
    bool DeserializeFromJson(const JsonWrapper& json) override;

    // Set by the loader from the configuration record.
    void SetVersion(int version) { m_version = version; }
    void SetId(const std::string& id) { m_id = id; }

private:
    std::map<std::wstring, std::shared_ptr<IAxisCurve>> m_curves;
    int m_version = 0;
    std::string m_id;
};

// Makes one curve of the kind the object names (a line when it names none), reads it and adds
// it to the grid, also when the read fails. False when the read failed or the kind is unknown
// (then nothing is added).
bool CreateAxisCurveFromJson(AxisGrid& grid, const JsonWrapper& element);
// Schema 1: the curves of every group's "arr" in an array of groups. Elements that fail are not
// reported; always true.
bool LoadAxisCurveGroups(AxisGrid& grid, const JsonWrapper& groups);
// Schema 2: the curves of "data"."arr". False when there is no such array or a curve failed.
bool LoadAxisCurves(AxisGrid& grid, const JsonWrapper& document);
// A new grid from the text of a configuration record ("version", "configValue" holding the
// document of schema version 1, 2 or 3, optional "id"); empty when the record or its document
// cannot be used. Every refusal is logged.
std::shared_ptr<IAxisGrid> LoadAxisGridFromConfig(const std::string& recordText);

}  // namespace zel
