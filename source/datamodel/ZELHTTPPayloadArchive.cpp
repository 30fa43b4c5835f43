/*
 * Defines the special members of eight archive payload types, each with a default constructor,
 * copies, moves and a destructor. All are defaulted and work member by member, so a new field
 * needs no change here as long as its own type copies and moves correctly. The types do not call
 * one another in this code; one that contains another reaches its special members through the
 * member in question.
 */
#include "ZELHTTPPayloadArchive.h"

namespace zel {
namespace http {

// Defaulting outside the class makes this constructor user-provided. Empty braces then run it
// without zeroing first, so a field of built-in type has a known start value only if the class
// declares one.
ZELHTTPPayloadArchivePackage::ZELHTTPPayloadArchivePackage() = default;
// A raw pointer member would be copied as an address, leaving two objects that refer to one
// target; members that own their data get a separate copy.
ZELHTTPPayloadArchivePackage::ZELHTTPPayloadArchivePackage(
    const ZELHTTPPayloadArchivePackage& other) = default;
ZELHTTPPayloadArchivePackage::ZELHTTPPayloadArchivePackage(
    ZELHTTPPayloadArchivePackage&& other) noexcept = default;
ZELHTTPPayloadArchivePackage& ZELHTTPPayloadArchivePackage::operator=(
    const ZELHTTPPayloadArchivePackage& other) = default;
ZELHTTPPayloadArchivePackage& ZELHTTPPayloadArchivePackage::operator=(
    ZELHTTPPayloadArchivePackage&& other) noexcept = default;
ZELHTTPPayloadArchivePackage::~ZELHTTPPayloadArchivePackage() = default;

ZELHTTPPayloadArchiveUint::ZELHTTPPayloadArchiveUint() = default;
ZELHTTPPayloadArchiveUint::ZELHTTPPayloadArchiveUint(const ZELHTTPPayloadArchiveUint& other) =
    default;
// Stays noexcept so that a growing std::vector of these objects moves its elements; without it the
// vector would copy them.
ZELHTTPPayloadArchiveUint::ZELHTTPPayloadArchiveUint(ZELHTTPPayloadArchiveUint&& other) noexcept =
    default;
ZELHTTPPayloadArchiveUint& ZELHTTPPayloadArchiveUint::operator=(
    const ZELHTTPPayloadArchiveUint& other) = default;
ZELHTTPPayloadArchiveUint& ZELHTTPPayloadArchiveUint::operator=(
    ZELHTTPPayloadArchiveUint&& other) noexcept = default;
ZELHTTPPayloadArchiveUint::~ZELHTTPPayloadArchiveUint() = default;

ZELHTTPPayloadArchivePackageVersion::ZELHTTPPayloadArchivePackageVersion() = default;
ZELHTTPPayloadArchivePackageVersion::ZELHTTPPayloadArchivePackageVersion(
    const ZELHTTPPayloadArchivePackageVersion& other) = default;
// Declaring the destructor suppresses the implicit moves. If this declaration and its definition
// were dropped while the copies stayed, std::move on such an object would compile and copy.
ZELHTTPPayloadArchivePackageVersion::ZELHTTPPayloadArchivePackageVersion(
    ZELHTTPPayloadArchivePackageVersion&& other) noexcept = default;
ZELHTTPPayloadArchivePackageVersion& ZELHTTPPayloadArchivePackageVersion::operator=(
    const ZELHTTPPayloadArchivePackageVersion& other) = default;
ZELHTTPPayloadArchivePackageVersion& ZELHTTPPayloadArchivePackageVersion::operator=(
    ZELHTTPPayloadArchivePackageVersion&& other) noexcept = default;
ZELHTTPPayloadArchivePackageVersion::~ZELHTTPPayloadArchivePackageVersion() = default;

ZELHTTPPayloadArchiveUnitVersion::ZELHTTPPayloadArchiveUnitVersion() = default;
// A member type that cannot be copied makes this definition an error at this line, rather than
// silently deleting the copy and failing at some distant use.
ZELHTTPPayloadArchiveUnitVersion::ZELHTTPPayloadArchiveUnitVersion(
    const ZELHTTPPayloadArchiveUnitVersion& other) = default;
ZELHTTPPayloadArchiveUnitVersion::ZELHTTPPayloadArchiveUnitVersion(
    ZELHTTPPayloadArchiveUnitVersion&& other) noexcept = default;
ZELHTTPPayloadArchiveUnitVersion& ZELHTTPPayloadArchiveUnitVersion::operator=(
    const ZELHTTPPayloadArchiveUnitVersion& other) = default;
ZELHTTPPayloadArchiveUnitVersion& ZELHTTPPayloadArchiveUnitVersion::operator=(
    ZELHTTPPayloadArchiveUnitVersion&& other) noexcept = default;
ZELHTTPPayloadArchiveUnitVersion::~ZELHTTPPayloadArchiveUnitVersion() = default;

ZELHTTPPayloadArchivePackageAck::ZELHTTPPayloadArchivePackageAck() = default;
ZELHTTPPayloadArchivePackageAck::ZELHTTPPayloadArchivePackageAck(
    const ZELHTTPPayloadArchivePackageAck& other) = default;
ZELHTTPPayloadArchivePackageAck::ZELHTTPPayloadArchivePackageAck(
    ZELHTTPPayloadArchivePackageAck&& other) noexcept = default;
// Members are assigned in declaration order. If one throws, those before it already hold the new
// values, so a caller that needs all or nothing should copy first and then move the copy in.
ZELHTTPPayloadArchivePackageAck& ZELHTTPPayloadArchivePackageAck::operator=(
    const ZELHTTPPayloadArchivePackageAck& other) = default;
ZELHTTPPayloadArchivePackageAck& ZELHTTPPayloadArchivePackageAck::operator=(
    ZELHTTPPayloadArchivePackageAck&& other) noexcept = default;
ZELHTTPPayloadArchivePackageAck::~ZELHTTPPayloadArchivePackageAck() = default;

ZELHTTPPayloadArchivePackageVersionAck::ZELHTTPPayloadArchivePackageVersionAck() = default;
ZELHTTPPayloadArchivePackageVersionAck::ZELHTTPPayloadArchivePackageVersionAck(
    const ZELHTTPPayloadArchivePackageVersionAck& other) = default;
// The source stays destructible and assignable, but the values left in it are up to each member's
// type; assign it anew before reading it.
ZELHTTPPayloadArchivePackageVersionAck::ZELHTTPPayloadArchivePackageVersionAck(
    ZELHTTPPayloadArchivePackageVersionAck&& other) noexcept = default;
ZELHTTPPayloadArchivePackageVersionAck& ZELHTTPPayloadArchivePackageVersionAck::operator=(
    const ZELHTTPPayloadArchivePackageVersionAck& other) = default;
ZELHTTPPayloadArchivePackageVersionAck& ZELHTTPPayloadArchivePackageVersionAck::operator=(
    ZELHTTPPayloadArchivePackageVersionAck&& other) noexcept = default;
ZELHTTPPayloadArchivePackageVersionAck::~ZELHTTPPayloadArchivePackageVersionAck() = default;

ZELHTTPPayloadArchiveUnitVersionAck::ZELHTTPPayloadArchiveUnitVersionAck() = default;
ZELHTTPPayloadArchiveUnitVersionAck::ZELHTTPPayloadArchiveUnitVersionAck(
    const ZELHTTPPayloadArchiveUnitVersionAck& other) = default;
ZELHTTPPayloadArchiveUnitVersionAck::ZELHTTPPayloadArchiveUnitVersionAck(
    ZELHTTPPayloadArchiveUnitVersionAck&& other) noexcept = default;
ZELHTTPPayloadArchiveUnitVersionAck& ZELHTTPPayloadArchiveUnitVersionAck::operator=(
    const ZELHTTPPayloadArchiveUnitVersionAck& other) = default;
// Releases or reuses what the target held, member by member, so references into its old contents
// must not be used afterwards.
ZELHTTPPayloadArchiveUnitVersionAck& ZELHTTPPayloadArchiveUnitVersionAck::operator=(
    ZELHTTPPayloadArchiveUnitVersionAck&& other) noexcept = default;
ZELHTTPPayloadArchiveUnitVersionAck::~ZELHTTPPayloadArchiveUnitVersionAck() = default;

ZELHTTPPayloadArchiveUnitStandardCodeAck::ZELHTTPPayloadArchiveUnitStandardCodeAck() = default;
ZELHTTPPayloadArchiveUnitStandardCodeAck::ZELHTTPPayloadArchiveUnitStandardCodeAck(
    const ZELHTTPPayloadArchiveUnitStandardCodeAck& other) = default;
ZELHTTPPayloadArchiveUnitStandardCodeAck::ZELHTTPPayloadArchiveUnitStandardCodeAck(
    ZELHTTPPayloadArchiveUnitStandardCodeAck&& other) noexcept = default;
ZELHTTPPayloadArchiveUnitStandardCodeAck& ZELHTTPPayloadArchiveUnitStandardCodeAck::operator=(
    const ZELHTTPPayloadArchiveUnitStandardCodeAck& other) = default;
ZELHTTPPayloadArchiveUnitStandardCodeAck& ZELHTTPPayloadArchiveUnitStandardCodeAck::operator=(
    ZELHTTPPayloadArchiveUnitStandardCodeAck&& other) noexcept = default;
// Destroys the members in reverse order of declaration; references and iterators into them end
// with the object.
ZELHTTPPayloadArchiveUnitStandardCodeAck::~ZELHTTPPayloadArchiveUnitStandardCodeAck() = default;

}  // namespace http
}  // namespace zel
