/*
 * Holds axis curves keyed by id and moves them between memory and JSON. LoadAxisGridFromConfig
 * parses a record, then a second JSON text stored inside it, and picks a reader from a table by
 * schema version. The three readers look for curves in different places, but all end in
 * CreateAxisCurveFromJson, which makes a curve, lets it read itself and adds it to the grid.
 * Writing knows one layout, schema 3, and shares its table of curve arrays with the schema 3
 * reader. Bad curves are tolerated, while a record lacking a required member yields no grid.
 */
#include "project/AxisGrid.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Bedrock/Guid.h"
#include "Bedrock/JsonWrapper.h"
#include "Bedrock/Utils.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/JsonDocument.h"
#include "project/AxisCurve.h"

namespace zel {

IAxisGrid::IAxisGrid() = default;
IAxisGrid::IAxisGrid(const IAxisGrid&) = default;
IAxisGrid& IAxisGrid::operator=(const IAxisGrid&) = default;
IAxisGrid::~IAxisGrid() = default;

std::shared_ptr<IAxisGrid> IAxisGrid::Create() {
    return std::make_shared<AxisGrid>();
}

namespace {

// Directions whose scalar product differs from ±1 by more than this are not parallel.
constexpr double kParallelTolerance = 1e-6;

// Used whatever schema the grid came from, so loading a schema 1 record and saving it converts it.
// kSchemaReaders must keep a row for this number, or the output could not be loaded again.
constexpr int kWrittenSchemaVersion = 3;

// The array of the schema-3 document that holds the curves of one kind.
struct CurveArray {
    CurveType type;
    const char* key;
    const wchar_t* notAnArrayMessage;
    const wchar_t* elementFailedMessage;
};

// Writing and reading both walk this table. A curve kind needs a row here and one in kCurveMakers;
// otherwise it is left out on writing or cannot be made on reading.
constexpr CurveArray kCurveArrays[] = {
    {CurveType::AxisLine, "lines", L"Invalid axis config data: json lines is not an array!",
     L"load axis line error!"},
    {CurveType::AxisArc, "arcs", L"Invalid axis config data: json arcs is not an array!",
     L"load axis arc error!"},
};

const CurveArray* CurveArrayOf(CurveType type) {
    for (const auto& array : kCurveArrays) {
        if (array.type == type) {
            return &array;
        }
    }
    return nullptr;
}

void LogError(const std::wstring& message) {
    ILogManager::Get()->Error(L"[ZELSDK]" + message);
}

void LogInfo(const std::wstring& message) {
    ILogManager::Get()->Info(L"[ZELSDK]" + message);
}

// The document's "data" when it is an object; otherwise the refusal is logged.
std::optional<JsonWrapper> DataObject(const JsonWrapper& document) {
    auto data = ObjectMember(document, "data");
    if (!data) {
        LogError(L"Invalid axis config data: json data is not an object!");
    }
    return data;
}

// Calls `visit` with a copy of each element of `array` in order; nothing for a non-array.
template <typename Visit>
void ForEachElement(const JsonWrapper& array, Visit visit) {
    const int size = array.GetArraySize();
    for (int index = 0; index < size; ++index) {
        JsonWrapper element(array.GetAllocator(), rapidjson::kNullType);
        array.Get(static_cast<size_t>(index), element);
        visit(element);
    }
}

// Every element of `array` into the grid; each one that fails is logged with `failedMessage`
// and the rest are still read.
bool LoadCurveElements(AxisGrid& grid, const JsonWrapper& array, const wchar_t* failedMessage) {
    bool ok = true;
    ForEachElement(array, [&](const JsonWrapper& element) {
        if (!CreateAxisCurveFromJson(grid, element)) {
            LogError(failedMessage);
            ok = false;
        }
    });
    return ok;
}

using CurveFactory = std::shared_ptr<IAxisCurve> (*)();

struct CurveMaker {
    CurveType type;
    CurveFactory create;
};

const CurveMaker kCurveMakers[] = {
    {CurveType::AxisLine, [] { return std::shared_ptr<IAxisCurve>(IAxisLine::Create()); }},
    {CurveType::AxisArc, [] { return std::shared_ptr<IAxisCurve>(IAxisArc::Create()); }},
};

std::shared_ptr<IAxisCurve> MakeCurve(CurveType type) {
    for (const auto& maker : kCurveMakers) {
        if (maker.type == type) {
            return maker.create();
        }
    }
    return nullptr;
}

// Schema 1: "data"."arrX" and "data"."arrY", both arrays of groups. False (logged) when either
// is missing.
bool LoadGroupedAxes(AxisGrid& grid, const JsonWrapper& document) {
    const JsonWrapper data = document["data"];
    const JsonWrapper arrX = data["arrX"];
    if (!arrX.IsArray()) {
        LogError(L"Invalid axis axisGridPtr config data: arrX is not array");
        return false;
    }
    // The X groups are in the grid before arrY is checked. If arrY is then refused, the false
    // result makes LoadAxisGridFromConfig drop the half-filled grid.
    LoadAxisCurveGroups(grid, arrX);
    const JsonWrapper arrY = data["arrY"];
    if (!arrY.IsArray()) {
        LogError(L"Invalid axis axisGridPtr config data: arrY is not array");
        return false;
    }
    LoadAxisCurveGroups(grid, arrY);
    return true;
}

// Schemas 2 and 3 keep the grid whatever their curves gave: the failures are already logged.
bool LoadCurveList(AxisGrid& grid, const JsonWrapper& document) {
    LoadAxisCurves(grid, document);
    return true;
}

bool LoadAxisDocument(AxisGrid& grid, const JsonWrapper& document) {
    grid.DeserializeFromJson(document);
    return true;
}

struct SchemaReader {
    int version;
    // False when the grid is to be discarded.
    bool (*load)(AxisGrid& grid, const JsonWrapper& document);
};

constexpr SchemaReader kSchemaReaders[] = {
    {1, LoadGroupedAxes},
    {2, LoadCurveList},
    {3, LoadAxisDocument},
};

const SchemaReader* SchemaReaderOf(int version) {
    for (const auto& reader : kSchemaReaders) {
        if (reader.version == version) {
            return &reader;
        }
    }
    return nullptr;
}

// Logs why the record cannot be used and gives the empty result.
std::shared_ptr<IAxisGrid> Refuse(const std::wstring& message) {
    LogError(message);
    return nullptr;
}

}  // namespace

// The pointers come in ascending id order, that of the map, not in order of adding. They own
// nothing and dangle once the last shared pointer to the curve is gone, for example after
// RemoveCurve.
std::vector<IAxisCurve*> AxisGrid::GetCurves() const {
    std::vector<IAxisCurve*> curves;
    curves.reserve(m_curves.size());
    for (const auto& entry : m_curves) {
        curves.push_back(entry.second.get());
    }
    return curves;
}

IAxisCurve* AxisGrid::FindCurve(const std::wstring& id) const {
    const auto it = m_curves.find(id);
    return it == m_curves.end() ? nullptr : it->second.get();
}

// A curve whose id is already present replaces the former one. The key is the id at this moment,
// so a curve whose id changes later is still found only under the old one.
void AxisGrid::AddCurve(const std::shared_ptr<IAxisCurve>& curve) {
    if (curve) {
        m_curves[curve->GetId()] = curve;
    }
}

void AxisGrid::RemoveCurve(const std::wstring& id) {
    m_curves.erase(id);
}

// Measures between two parallel lines. An unknown id, a curve that is not a line and lines that
// are not parallel give 0.0 as well, so zero does not prove that the lines coincide.
double AxisGrid::GetDistance(const std::wstring& lineId1, const std::wstring& lineId2) const {
    const auto* line1 = dynamic_cast<const IAxisLine*>(FindCurve(lineId1));
    const auto* line2 = dynamic_cast<const IAxisLine*>(FindCurve(lineId2));
    if (line1 == nullptr || line2 == nullptr) {
        return 0.0;
    }
    Point3d direction1 = line1->GetDirection();
    Point3d direction2 = line2->GetDirection();
    direction1.normalize();
    direction2.normalize();
    // The inner fabs lets opposite directions pass as parallel: a dot product of -1 becomes 1, and
    // 1 - 1 = 0. The tolerance applies to the cosine, so an angle up to about 0.0014 radians (0.08
    // degrees) still counts.
    if (std::fabs(std::fabs(direction1.dot(direction2)) - 1.0) > kParallelTolerance) {
        return 0.0;
    }
    // From here on in the plane only.
    Point3d axis = PointDifference(line1->GetEndPt(), line1->GetStartPt());
    axis.z = 0.0;
    axis.normalize();
    Point3d offset = PointDifference(line2->GetEndPt(), line1->GetStartPt());
    offset.z = 0.0;
    const double along = offset.dot(axis);
    const double span = offset.length();
    // A point on the axis can leave a tiny negative square under rounding.
    return std::sqrt(std::max(0.0, span * span - along * along));
}

bool AxisGrid::SerializeToJson(JsonWrapper& json) {
    json.Add("appKey", "BIM-MODEL");
    json.Add("schemaVersion", kWrittenSchemaVersion);
    json.Add("schemaKey", "GridConfig");
    JsonWrapper axis(json.GetAllocator(), rapidjson::kObjectType);
    // Created before the curves are visited, so the loop below has a target for each kind and a
    // kind without curves is written as an empty array.
    for (const auto& array : kCurveArrays) {
        axis.AddEmptySubArray(array.key);
    }
    for (const auto& entry : m_curves) {
        JsonWrapper object(json.GetAllocator(), rapidjson::kObjectType);
        entry.second->SerializeToJson(object);
        if (const auto* array = CurveArrayOf(entry.second->GetCurveType())) {
            axis[array->key].Add(object);
        }
    }
    JsonWrapper data(json.GetAllocator(), rapidjson::kObjectType);
    data.Add("axis", axis);
    // Made on first need and then kept, so writing the same grid again repeats the id. This is why
    // the method is not const.
    if (m_id.empty()) {
        m_id = utils::toString(utils::generateGuid());
    }
    data.Add("id", m_id);
    json.Add("data", data);
    return true;
}

// Adds to the curves already held instead of replacing them. A missing array counts as no curves;
// one of the wrong type makes the result false but does not stop the other. The grid's id and
// version stay untouched.
bool AxisGrid::DeserializeFromJson(const JsonWrapper& json) {
    const auto data = DataObject(json);
    if (!data) {
        return false;
    }
    const JsonWrapper axis = (*data)["axis"];
    bool ok = true;
    for (const auto& array : kCurveArrays) {
        if (!axis.HasMember(array.key)) {
            continue;
        }
        const JsonWrapper elements = axis[array.key];
        if (!elements.IsArray()) {
            LogError(array.notAnArrayMessage);
            ok = false;
            continue;
        }
        // The load stands left of && so that it runs even after an earlier failure. With the
        // operands swapped, one bad line would keep the arcs from being read.
        ok = LoadCurveElements(*this, elements, array.elementFailedMessage) && ok;
    }
    return ok;
}

bool CreateAxisCurveFromJson(AxisGrid& grid, const JsonWrapper& element) {
    const auto curve = MakeCurve(CurveTypeOfObject(element));
    if (!curve) {
        return false;
    }
    // The read comes before the adding because AddCurve files the curve under the id it has at
    // that moment.
    const bool ok = curve->DeserializeFromJson(element);
    grid.AddCurve(curve);
    return ok;
}

bool LoadAxisCurveGroups(AxisGrid& grid, const JsonWrapper& groups) {
    ForEachElement(groups, [&](const JsonWrapper& group) {
        ForEachElement(group["arr"],
                       [&](const JsonWrapper& element) { CreateAxisCurveFromJson(grid, element); });
    });
    return true;
}

bool LoadAxisCurves(AxisGrid& grid, const JsonWrapper& document) {
    const auto data = DataObject(document);
    if (!data) {
        return false;
    }
    const JsonWrapper elements = (*data)["arr"];
    if (!elements.IsArray()) {
        LogError(L"Invalid axis config data: json array is not an array!");
        return false;
    }
    return LoadCurveElements(grid, elements, L"load axis curve error!");
}

std::shared_ptr<IAxisGrid> LoadAxisGridFromConfig(const std::string& recordText) {
    JsonDocument recordDocument;
    JsonWrapper& record = recordDocument.Json();
    if (!record.Parse(recordText)) {
        LogInfo(L"Invalid axis axisGridPtr response data: axis not available");
        return nullptr;
    }
    if (!record.HasMember("version")) {
        return Refuse(L"Invalid axis axisGridPtr response data: no version");
    }
    if (!record.HasMember("configValue")) {
        return Refuse(L"Invalid axis axisGridPtr response data: no config value");
    }
    std::string configValue;
    record.Get("configValue", configValue);
    // configValue is a string that itself holds JSON text, hence a second parse into a document of
    // its own.
    JsonDocument configDocument;
    JsonWrapper& document = configDocument.Json();
    if (!document.Parse(configValue)) {
        return Refuse(L"Invalid axis axisGridPtr response data: config parse error");
    }
    auto grid = std::make_shared<AxisGrid>();
    // The record's version becomes the grid's version, while the document's schemaVersion serves
    // only to select the reader.
    int version = 0;
    record.Get("version", version);
    grid->SetVersion(version);
    if (!document.HasMember("schemaVersion")) {
        return Refuse(L"Invalid axis axisGridPtr config data: no schema version");
    }
    // No row of kSchemaReaders has -1, so a number left unread here ends in the refusal below,
    // just as an unknown version such as 4 does.
    int schemaVersion = -1;
    document.Get("schemaVersion", schemaVersion);
    if (!document.HasMember("data")) {
        return Refuse(L"Invalid axis axisGridPtr config data: no data");
    }
    std::string id;
    // Optional: without it the id stays empty and SerializeToJson makes one.
    if (record.GetValueAsString("id", id)) {
        // The id is written back into documents: malformed UTF-8 becomes U+FFFD here, as the
        // curves' texts do.
        grid->SetId(utils::toString(utils::toWstring(id)));
    }
    const auto* reader = SchemaReaderOf(schemaVersion);
    if (reader == nullptr) {
        return Refuse(L"Invalid axis axisGridPtr config data: schema version isn't support");
    }
    // The reader has logged the reason itself. Of the three, only the schema 1 reader can return
    // false.
    if (!reader->load(*grid, document)) {
        return nullptr;
    }
    return grid;
}

}  // namespace zel
