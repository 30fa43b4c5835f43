#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "Bedrock/Utils.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

// A text member taken from a JSON string.
struct TextMember {
    const utility::char_t* key;
    std::wstring Component::*field;
};

// An integer member taken from an integral number, `whenMissing` otherwise.
struct IntegerMember {
    const utility::char_t* key;
    int Component::*field;
    int whenMissing;
};

// A text member holding the decimal text of a number (cut toward zero), empty otherwise.
struct NumberTextMember {
    const utility::char_t* key;
    std::wstring Component::*field;
};

// What one kind of answer carries of a component.
struct AnswerMembers {
    std::vector<TextMember> texts;
    std::vector<IntegerMember> integers;
    std::vector<NumberTextMember> numberTexts;
    bool lists = false;  // familyTypeNames and thumbnailSizes
};

const AnswerMembers& MembersOf(ComponentAnswer answer) {
    static const std::map<ComponentAnswer, AnswerMembers> table = {
        {ComponentAnswer::Search,
         {{{ZSTR("id"), &Component::id},
           {ZSTR("categoryCode"), &Component::categoryCode},
           {ZSTR("publicComponentId"), &Component::publicComponentId},
           {ZSTR("name"), &Component::name},
           {ZSTR("thumbnail"), &Component::thumbnail},
           {ZSTR("status"), &Component::status}},
          {{ZSTR("version"), &Component::version, 0}},
          {},
          false}},
        {ComponentAnswer::CheckForUpdate,
         {{{ZSTR("id"), &Component::id},
           {ZSTR("categoryCode"), &Component::categoryCode},
           {ZSTR("name"), &Component::name},
           {ZSTR("thumbnail"), &Component::thumbnail},
           {ZSTR("status"), &Component::status}},
          {{ZSTR("version"), &Component::version, 0}},
          {},
          false}},
        {ComponentAnswer::Changed,
         {{{ZSTR("name"), &Component::name}, {ZSTR("updateStatus"), &Component::updateStatus}},
          {{ZSTR("version"), &Component::version, -1}},
          // This answer has no "publicComponentId": the one "id" gives both.
          {{ZSTR("id"), &Component::id}, {ZSTR("id"), &Component::publicComponentId}},
          false}},
        {ComponentAnswer::Detail,
         {{{ZSTR("id"), &Component::id},
           {ZSTR("publicComponentId"), &Component::publicComponentId},
           {ZSTR("name"), &Component::name},
           {ZSTR("categoryCode"), &Component::categoryCode},
           {ZSTR("status"), &Component::status}},
          {{ZSTR("version"), &Component::version, -1},
           {ZSTR("source"), &Component::source, -1},
           {ZSTR("categoryId"), &Component::categoryId, -1}},
          {},
          true}},
        {ComponentAnswer::Upload,
         {{{ZSTR("id"), &Component::id},
           {ZSTR("publicComponentId"), &Component::publicComponentId},
           {ZSTR("categoryCode"), &Component::categoryCode},
           {ZSTR("name"), &Component::name},
           {ZSTR("thumbnail"), &Component::thumbnail},
           {ZSTR("status"), &Component::status}},
          {{ZSTR("version"), &Component::version, -1}},
          {},
          false}},
        {ComponentAnswer::Upgrade,
         {{{ZSTR("id"), &Component::id},
           {ZSTR("categoryCode"), &Component::categoryCode},
           {ZSTR("publicComponentId"), &Component::publicComponentId},
           {ZSTR("name"), &Component::name}},
          {{ZSTR("version"), &Component::version, -1}},
          {},
          false}},
    };
    return table.at(answer);
}

const std::wstring kSizeIsEmpty = L"[ZELSDK]size is empty, maybe response json not normal.";

// The string elements of an array, in order; other elements are skipped.
std::vector<std::wstring> StringElements(const web::json::value& array) {
    std::vector<std::wstring> texts;
    if (!array.is_array()) {
        return texts;
    }
    for (const auto& element : array.as_array()) {
        if (element.is_string()) {
            texts.push_back(fromStringT(element.as_string()));
        }
    }
    return texts;
}

// Size to thumbnails; a later element with the same size replaces the earlier list.
std::map<std::wstring, std::vector<std::wstring>> ThumbnailSizes(const web::json::value& array) {
    std::map<std::wstring, std::vector<std::wstring>> sizes;
    for (const auto& element : array.as_array()) {
        const auto size = GetStringField(element, ZSTR("size"));
        if (size.empty()) {
            ILogManager::Get()->Error(kSizeIsEmpty);
            continue;
        }
        sizes[size] = StringElements(GetFieldOrNull(element, ZSTR("thumbnails")));
    }
    return sizes;
}

void ReadLists(const web::json::value& object, Component& component) {
    const auto* names = FindField(object, ZSTR("familyTypeNames"));
    if (names != nullptr && names->is_array()) {
        component.familyTypeNames = StringElements(*names);
    }
    const auto* sizes = FindField(object, ZSTR("thumbnailSizes"));
    if (sizes != nullptr && sizes->is_array()) {
        component.thumbnailSizes = ThumbnailSizes(*sizes);
    }
}

std::wstring NumberText(const web::json::value& object, const utility::char_t* key) {
    const auto* member = FindField(object, key);
    const auto number = member != nullptr ? TruncatedInt64(*member) : std::nullopt;
    return number ? utils::toWstring(*number) : std::wstring();
}

}  // namespace

std::optional<int64_t> TruncatedInt64(const web::json::value& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    constexpr auto kMax = std::numeric_limits<int64_t>::max();
    constexpr auto kMin = std::numeric_limits<int64_t>::min();
    const auto& number = value.as_number();
    if (number.is_int64()) {
        return number.to_int64();
    }
    if (number.is_integral()) {
        return kMax;  // an unsigned value above the 64-bit signed range
    }
    // Outside the range a cast would be undefined; the ends of the range stand for it.
    const double real = value.as_double();
    if (std::isnan(real)) {
        return std::nullopt;
    }
    if (real >= 9223372036854775808.0) {
        return kMax;
    }
    if (real < -9223372036854775808.0) {
        return kMin;
    }
    return static_cast<int64_t>(real);
}

void ReadComponentByJson(const web::json::value& object, ComponentAnswer answer,
                         Component& component) {
    const auto& members = MembersOf(answer);
    for (const auto& member : members.texts) {
        component.*member.field = GetStringField(object, member.key);
    }
    for (const auto& member : members.integers) {
        component.*member.field = GetIntegerFieldOr(object, member.key, member.whenMissing);
    }
    for (const auto& member : members.numberTexts) {
        component.*member.field = NumberText(object, member.key);
    }
    if (members.lists) {
        ReadLists(object, component);
    }
}

Component CreateComponentByJson(const web::json::value& element, ComponentAnswer answer) {
    Component component;
    ReadComponentByJson(element, answer, component);
    return component;
}

Category CreateCategoryByJson(const web::json::value& element) {
    Category category;
    category.id = GetIntegerField(element, ZSTR("id"));
    category.parentId = GetIntegerField(element, ZSTR("parentId"));
    category.name = GetStringField(element, ZSTR("name"));
    const auto* weight = FindField(element, ZSTR("weight"));
    // JSON does not tell 5 from 5.0: any number is a weight.
    category.weight = weight != nullptr && weight->is_number() ? weight->as_double() : -1.0;
    category.count = GetIntegerField(element, ZSTR("count"));
    category.level = GetIntegerField(element, ZSTR("level"));
    category.code = GetStringField(element, ZSTR("code"));
    category.parentCode = GetStringField(element, ZSTR("parentCode"));
    return category;
}

Cutline CreateCutlineByJson(const web::json::value& element) {
    Cutline cutline;
    const auto* id = FindField(element, ZSTR("id"));
    cutline.id = id != nullptr ? TruncatedInt64(*id).value_or(0) : 0;
    cutline.name = GetStringField(element, ZSTR("name"));
    cutline.thumbnail = GetStringField(element, ZSTR("thumbnail"));
    cutline.placeholderType = GetStringField(element, ZSTR("placeholderType"));
    return cutline;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
