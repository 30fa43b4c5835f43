/*
 * Makes random version 4 UUIDs and checks the form of GUID texts. Both makers use the calling
 * thread's generator: generateGuid returns upper-case wide text, newUUIDV4 Boost's lower-case
 * text. The check looks at length, dashes and hex digits only, so any version and either case
 * pass.
 */
#include "Bedrock/Guid.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <array>
#include <cctype>

namespace zel {
namespace {

constexpr size_t kGuidLength = 36;
// Places of the dashes in the 8-4-4-4-12 form: the first follows 8 digits, the next comes at 8 + 1
// + 4 = 13.
constexpr std::array<size_t, 4> kDashPositions{{8, 13, 18, 23}};

// One generator per thread: the generator keeps state and is not safe to share.
boost::uuids::uuid newRandomUuid() {
    thread_local boost::uuids::random_generator generator;
    return generator();
}

bool isDashPosition(size_t index) {
    for (size_t position : kDashPositions) {
        if (position == index) {
            return true;
        }
    }
    return false;
}

bool isBareGuid(const std::string& text) {
    if (text.size() != kGuidLength) {
        return false;
    }
    for (size_t index = 0; index < text.size(); ++index) {
        // isxdigit needs a non-negative value, which a plain char above 0x7F may not be.
        const auto c = static_cast<unsigned char>(text[index]);
        const bool ok = isDashPosition(index) ? c == '-' : std::isxdigit(c) != 0;
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace

namespace utils {

std::wstring generateGuid() {
    const std::string text = boost::uuids::to_string(newRandomUuid());
    std::wstring upper;
    upper.reserve(text.size());
    for (char c : text) {
        upper.push_back(static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(c))));
    }
    return upper;
}

}  // namespace utils

namespace uuid {

std::string newUUIDV4() {
    return boost::uuids::to_string(newRandomUuid());
}

bool IsValidGUID(const std::string& text) {
    // The length of 38 is tested first, so front() and back() are never called on an empty text.
    if (text.size() == kGuidLength + 2 && text.front() == '{' && text.back() == '}') {
        return isBareGuid(text.substr(1, kGuidLength));
    }
    return isBareGuid(text);
}

}  // namespace uuid
}  // namespace zel
