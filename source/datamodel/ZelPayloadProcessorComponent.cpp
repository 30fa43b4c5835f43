/*
 * Reads components, categories and cutlines from JSON with tables that pair a member name with the
 * reader of one field. For a component the ComponentAnswer picks the table, since each kind of
 * answer carries a different set of fields; categories and cutlines have one table each. Fields
 * that are not plain text or 32-bit integers have their own readers here. TruncatedInt64 is the
 * common step for ids sent as numbers and decides what happens to fractions and to values out of
 * range.
 */
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "Bedrock/Utils.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessorComponent.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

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
    // Relies on ReadThumbnailSizes having tested for an array, as as_array throws otherwise.
    for (const auto& element : array.as_array()) {
        const auto size = GetStringField(element, ZSTR("size"));
        // A size that is missing, not a string or empty ends up here alike; the element is logged
        // and dropped, and the rest are still read.
        if (size.empty()) {
            ILogManager::Get()->Error(kSizeIsEmpty);
            continue;
        }
        // A missing "thumbnails" becomes a JSON null, for which StringElements gives an empty
        // list, so the size stays in the map without thumbnails.
        sizes[size] = StringElements(GetFieldOrNull(element, ZSTR("thumbnails")));
    }
    return sizes;
}

// An array replaces the names; any other value keeps them.
void ReadFamilyTypeNames(const web::json::value* member, Component& component) {
    if (member != nullptr && member->is_array()) {
        // The new list takes the place of the old one as a whole: ["A",1,"B"] gives A and B, and
        // [] clears the names.
        component.familyTypeNames = StringElements(*member);
    }
}

// An array replaces the map; any other value keeps it.
void ReadThumbnailSizes(const web::json::value* member, Component& component) {
    if (member != nullptr && member->is_array()) {
        component.thumbnailSizes = ThumbnailSizes(*member);
    }
}

// The decimal text of a number cut toward zero; empty for any other value.
std::wstring NumberText(const web::json::value* member) {
    // The number 12.9 gives the text 12, while the string "12" gives an empty text, because only
    // JSON numbers are converted.
    const auto number = member != nullptr ? TruncatedInt64(*member) : std::nullopt;
    return number ? utils::toWstring(*number) : std::wstring();
}

// The field is a template argument, so one function fits several rows of the table. Unlike the
// list readers above, it overwrites the field even when there is no number, leaving it empty.
template <std::wstring Component::*Field>
void AsNumberText(const web::json::value* member, Component& component) {
    component.*Field = NumberText(member);
}

using Members = std::vector<Member<Component>>;

// What one kind of answer carries of a component, in reading order.
const Members& AnswerMembers(ComponentAnswer answer) {
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid.
    static const std::map<ComponentAnswer, Members> table = {
        {ComponentAnswer::Search,
         {{ZSTR("id"), AsText<&Component::id>},
          {ZSTR("categoryCode"), AsText<&Component::categoryCode>},
          {ZSTR("publicComponentId"), AsText<&Component::publicComponentId>},
          {ZSTR("name"), AsText<&Component::name>},
          {ZSTR("thumbnail"), AsText<&Component::thumbnail>},
          {ZSTR("status"), AsText<&Component::status>},
          {ZSTR("version"), AsInt32<&Component::version, 0>}}},
        {ComponentAnswer::CheckForUpdate,
         {{ZSTR("id"), AsText<&Component::id>},
          {ZSTR("categoryCode"), AsText<&Component::categoryCode>},
          {ZSTR("name"), AsText<&Component::name>},
          {ZSTR("thumbnail"), AsText<&Component::thumbnail>},
          {ZSTR("status"), AsText<&Component::status>},
          {ZSTR("version"), AsInt32<&Component::version, 0>}}},
        {ComponentAnswer::Changed,
         {{ZSTR("name"), AsText<&Component::name>},
          {ZSTR("updateStatus"), AsText<&Component::updateStatus>},
          {ZSTR("version"), AsInt32<&Component::version>},
          // This answer has no "publicComponentId": the one number "id" gives both.
          {ZSTR("id"), AsNumberText<&Component::id>},
          {ZSTR("id"), AsNumberText<&Component::publicComponentId>}}},
        {ComponentAnswer::Detail,
         {{ZSTR("id"), AsText<&Component::id>},
          {ZSTR("publicComponentId"), AsText<&Component::publicComponentId>},
          {ZSTR("name"), AsText<&Component::name>},
          {ZSTR("categoryCode"), AsText<&Component::categoryCode>},
          {ZSTR("status"), AsText<&Component::status>},
          {ZSTR("version"), AsInt32<&Component::version>},
          {ZSTR("source"), AsInt32<&Component::source>},
          {ZSTR("categoryId"), AsInt32<&Component::categoryId>},
          {ZSTR("familyTypeNames"), ReadFamilyTypeNames},
          {ZSTR("thumbnailSizes"), ReadThumbnailSizes}}},
        {ComponentAnswer::Upload,
         {{ZSTR("id"), AsText<&Component::id>},
          {ZSTR("publicComponentId"), AsText<&Component::publicComponentId>},
          {ZSTR("categoryCode"), AsText<&Component::categoryCode>},
          {ZSTR("name"), AsText<&Component::name>},
          {ZSTR("thumbnail"), AsText<&Component::thumbnail>},
          {ZSTR("status"), AsText<&Component::status>},
          {ZSTR("version"), AsInt32<&Component::version>}}},
        {ComponentAnswer::Upgrade,
         {{ZSTR("id"), AsText<&Component::id>},
          {ZSTR("categoryCode"), AsText<&Component::categoryCode>},
          {ZSTR("publicComponentId"), AsText<&Component::publicComponentId>},
          {ZSTR("name"), AsText<&Component::name>},
          {ZSTR("version"), AsInt32<&Component::version>}}},
    };
    // Throws std::out_of_range for a kind of answer that has no entry, so a new ComponentAnswer
    // needs a table above before it is used.
    return table.at(answer);
}

// JSON does not tell 5 from 5.0: any number is a weight.
void ReadWeight(const web::json::value* member, Category& category) {
    // The weight 5 is read as 5.0; a missing weight or the string "5" gives -1.0, which a weight
    // of -1 in the JSON would match.
    category.weight = member != nullptr && member->is_number() ? member->as_double() : -1.0;
}

const Member<Category> kCategoryMembers[] = {
    {ZSTR("id"), AsInt32<&Category::id>},       {ZSTR("parentId"), AsInt32<&Category::parentId>},
    {ZSTR("name"), AsText<&Category::name>},    {ZSTR("weight"), ReadWeight},
    {ZSTR("count"), AsInt32<&Category::count>}, {ZSTR("level"), AsInt32<&Category::level>},
    {ZSTR("code"), AsText<&Category::code>},    {ZSTR("parentCode"), AsText<&Category::parentCode>},
};

void ReadCutlineId(const web::json::value* member, Cutline& cutline) {
    // A missing id, or one that is no number, becomes 0, so 0 cannot be told from an id that was
    // really sent as 0.
    cutline.id = member != nullptr ? TruncatedInt64(*member).value_or(0) : 0;
}

const Member<Cutline> kCutlineMembers[] = {
    {ZSTR("id"), ReadCutlineId},
    {ZSTR("name"), AsText<&Cutline::name>},
    {ZSTR("thumbnail"), AsText<&Cutline::thumbnail>},
    {ZSTR("placeholderType"), AsText<&Cutline::placeholderType>},
};

}  // namespace

// Converts any JSON number to a signed 64-bit one, cutting fractions and holding values beyond the
// range at its nearest end. Only a non-number or a NaN gives no result, so callers choose their
// own fallback.
std::optional<int64_t> TruncatedInt64(const web::json::value& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    constexpr auto kMax = std::numeric_limits<int64_t>::max();
    constexpr auto kMin = std::numeric_limits<int64_t>::min();
    const auto& number = value.as_number();
    // Whole numbers are taken without passing through a double, which is exact only up to 2^53:
    // 9007199254740993 would come back as 9007199254740992.
    if (number.is_int64()) {
        return number.to_int64();
    }
    if (number.is_integral()) {
        return kMax;  // an unsigned value above the 64-bit signed range
    }
    // Outside the range a cast would be undefined; the ends of the range stand for it.
    const double real = value.as_double();
    // A NaN is false in both range tests below and would otherwise reach the cast.
    if (std::isnan(real)) {
        return std::nullopt;
    }
    // The bound is 2^63, one above the largest int64_t, which no double holds exactly. With >= the
    // value 2^63 itself is caught too.
    if (real >= 9223372036854775808.0) {
        return kMax;
    }
    // Strictly less, because -2^63 is exact as a double and still a valid result.
    if (real < -9223372036854775808.0) {
        return kMin;
    }
    // The cast drops the fraction toward zero: 3.7 gives 3 and -3.7 gives -3.
    return static_cast<int64_t>(real);
}

// Works on the caller's component and applies just the rows of this answer, so fields without a
// row keep what they held.
void ReadComponentByJson(const web::json::value& object, ComponentAnswer answer,
                         Component& component) {
    ReadMembers(object, AnswerMembers(answer), component);
}

// Starts from a fresh component, so fields that the answer does not carry have their default
// values.
Component CreateComponentByJson(const web::json::value& element, ComponentAnswer answer) {
    Component component;
    ReadComponentByJson(element, answer, component);
    return component;
}

// Categories have the same fields in every answer as far as this reader is concerned, so no kind
// of answer is asked for.
Category CreateCategoryByJson(const web::json::value& element) {
    return RecordByMembers<Category>(element, kCategoryMembers);
}

Cutline CreateCutlineByJson(const web::json::value& element) {
    return RecordByMembers<Cutline>(element, kCutlineMembers);
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
