/*
 * Implements what line and arc axes have in common: the shared fields, their JSON form and helpers
 * for the "curve" object that holds the points. Two tables of keys and member pointers drive both
 * writing and reading of the flags and numbers, so a new row takes effect in both directions.
 * Reading goes through curve type, id and name, stopping at the first that does not fit, and then
 * the flags and numbers. The points are left to the derived class, as AxisArc does with
 * AddCurveMember and ReadCurveMember.
 */
#include "project/AxisCurve.h"

#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"

namespace zel {

IAxisCurve::IAxisCurve() = default;
IAxisCurve::IAxisCurve(const IAxisCurve&) = default;
IAxisCurve& IAxisCurve::operator=(const IAxisCurve&) = default;
IAxisCurve::~IAxisCurve() = default;

namespace {

struct CurveKind {
    CurveType type;
    const char* name;
};

// Searched by name and by type, so both must be unique; with a duplicate the first row would win.
constexpr CurveKind kCurveKinds[] = {
    {CurveType::AxisLine, "axisLine"},
    {CurveType::AxisArc, "axisArc"},
};

// The pointer to member names a field without naming an object, so one constant table serves every
// curve.
struct FlagMember {
    const char* key;
    bool AxisCurveFields::*field;
};

// Read: an absent flag is false.
constexpr FlagMember kFlagMembers[] = {
    {"startTagVis", &AxisCurveFields::startTagVis},
    {"endTagVis", &AxisCurveFields::endTagVis},
};

struct NumberMember {
    const char* key;
    double AxisCurveFields::*field;
    // Read: an absent extension takes the object's "ext", the others 0.
    bool defaultsToExt;
};

// In the order they are written.
constexpr NumberMember kNumberMembers[] = {
    {"startExt", &AxisCurveFields::startExt, true},
    {"endExt", &AxisCurveFields::endExt, true},
    {"startElbowLength", &AxisCurveFields::startElbowLength, false},
    {"endElbowLength", &AxisCurveFields::endElbowLength, false},
    {"verticalMin", &AxisCurveFields::verticalMin, false},
    {"verticalMax", &AxisCurveFields::verticalMax, false},
    {"diameter", &AxisCurveFields::diameter, false},
    {"min", &AxisCurveFields::min, false},
    {"max", &AxisCurveFields::max, false},
};

// Older documents give both extensions as one "ext"; it is read and never written.
constexpr double kDefaultExtension = 3000.0;

void ReadFlagsAndNumbers(const JsonWrapper& json, AxisCurveFields& fields) {
    for (const auto& member : kFlagMembers) {
        // The fallback is set before the lookup, so an absent key cannot keep a value from an
        // earlier read.
        fields.*member.field = false;
        json.GetBool(member.key, fields.*member.field);
    }
    // With "ext" 500 and "startExt" 200 the start extension becomes 200 and the end extension 500;
    // with none of the three keys both become 3000. An absent "diameter" becomes 0, not the 3000
    // of a new curve.
    double ext = kDefaultExtension;
    json.Get("ext", ext);
    for (const auto& member : kNumberMembers) {
        fields.*member.field = member.defaultsToExt ? ext : 0.0;
        json.Get(member.key, fields.*member.field);
    }
}

void WriteFields(JsonWrapper& json, CurveType type, const AxisCurveFields& fields) {
    json.Add("curveType", CurveTypeToName(type));
    json.Add("id", utils::toString(fields.id));
    json.Add("name", utils::toString(fields.name));
    for (const auto& member : kFlagMembers) {
        json.AddBool(member.key, fields.*member.field);
    }
    for (const auto& member : kNumberMembers) {
        json.Add(member.key, fields.*member.field);
    }
}

}  // namespace

CurveType CurveTypeFromName(const std::string& name) {
    for (const auto& kind : kCurveKinds) {
        if (name == kind.name) {
            return kind.type;
        }
    }
    return CurveType::Unknown;
}

std::string CurveTypeToName(CurveType type) {
    for (const auto& kind : kCurveKinds) {
        if (kind.type == type) {
            return kind.name;
        }
    }
    return std::string();
}

Point3d PointDifference(const Point3d& a, const Point3d& b) {
    Point3d difference;
    difference.x = a.x - b.x;
    difference.y = a.y - b.y;
    difference.z = a.z - b.z;
    return difference;
}

std::optional<JsonWrapper> ObjectMember(const JsonWrapper& json, const std::string& key) {
    JsonWrapper member(json.GetAllocator(), rapidjson::kNullType);
    // An array under the key counts as absent, so ReadCurveMember treats "curve": [] like an
    // object without "curve".
    if (!json.Get(key, member) || member.IsArray()) {
        return std::nullopt;
    }
    return member;
}

// Only a missing name means a line; a name that is present but not in the table gives Unknown.
CurveType CurveTypeOfObject(const JsonWrapper& json) {
    std::string name;
    return json.Get("curveType", name) ? CurveTypeFromName(name) : CurveType::AxisLine;
}

void AddCurveMember(JsonWrapper& json, std::initializer_list<CurvePoint> points) {
    // Built on the allocator of the target because RapidJSON values joined in one tree must share
    // their allocator.
    JsonWrapper curve(json.GetAllocator(), rapidjson::kObjectType);
    for (const auto& named : points) {
        JsonWrapper point(json.GetAllocator(), rapidjson::kObjectType);
        named.point->SerializeToJson(point);
        curve.Add(named.key, point);
    }
    json.Add("curve", curve);
}

bool ReadCurveMember(const JsonWrapper& json, std::initializer_list<CurvePointSlot> points,
                     bool pointsRequired) {
    const auto curve = ObjectMember(json, "curve");
    if (!curve) {
        return true;
    }
    for (const auto& slot : points) {
        const auto point = ObjectMember(*curve, slot.key);
        if (point) {
            slot.point->DeserializeFromJson(*point);
        } else if (pointsRequired) {
            // Points earlier in the list have already been replaced here: with "startPt" present
            // and a required "endPt" missing, the start is new and the end is old.
            return false;
        }
    }
    return true;
}

template <typename T>
bool AxisCurve<T>::SerializeToJson(JsonWrapper& json) const {
    // The prefix this-> is needed because GetCurveType comes from the template parameter T, where
    // an unqualified name is not looked up.
    WriteFields(json, this->GetCurveType(), m_fields);
    return true;
}

template <typename T>
bool AxisCurve<T>::DeserializeFromJson(const JsonWrapper& json) {
    // Compared before any field is set, so a curve of the wrong kind leaves this one as it was.
    if (CurveTypeOfObject(json) != this->GetCurveType()) {
        return false;
    }
    std::string text;
    if (!json.Get("id", text)) {
        return false;
    }
    this->SetId(utils::toWstring(text));
    // The id has already been replaced at this point, so a missing name gives false with the new
    // id and the old name.
    if (!json.Get("name", text)) {
        return false;
    }
    this->SetName(utils::toWstring(text));
    ReadFlagsAndNumbers(json, m_fields);
    return true;
}

// The id is generated on the first request and kept, so later calls give the same one. That write
// is why the method is not const; SerializeToJson is const and writes the id as it stands.
template <typename T>
std::wstring AxisCurve<T>::GetId() {
    if (m_fields.id.empty()) {
        m_fields.id = utils::generateGuid();
    }
    return m_fields.id;
}

template <typename T>
void AxisCurve<T>::SetId(const std::wstring& id) {
    m_fields.id = id;
}

template <typename T>
const std::wstring& AxisCurve<T>::GetName() const {
    return m_fields.name;
}

template <typename T>
void AxisCurve<T>::SetName(const std::wstring& name) {
    m_fields.name = name;
}

// These lines stay below the member definitions, since an explicit instantiation covers only the
// members defined before it. Another kind of curve needs its own line here, because other files
// see only the declarations.
template class AxisCurve<IAxisLine>;
template class AxisCurve<IAxisArc>;

}  // namespace zel
