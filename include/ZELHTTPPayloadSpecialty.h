#pragma once

#include <string>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {
namespace http {

// One specialty (discipline) of a project as the service sends it.
struct ZELSDK_API ZELHTTPPayloadSpecialty {
    std::wstring id;
    std::wstring name;
    std::wstring projectId;
    std::wstring description;
    std::wstring type;

    ZELHTTPPayloadSpecialty();
    ZELHTTPPayloadSpecialty(const ZELHTTPPayloadSpecialty& other);
    ZELHTTPPayloadSpecialty(ZELHTTPPayloadSpecialty&& other) noexcept;
    ZELHTTPPayloadSpecialty& operator=(const ZELHTTPPayloadSpecialty& other);
    ZELHTTPPayloadSpecialty& operator=(ZELHTTPPayloadSpecialty&& other) noexcept;
    ~ZELHTTPPayloadSpecialty();
};

// One font of a project; every member is text as the service sends it.
struct ZELSDK_API ZELHTTPPayloadFontInfo {
    std::wstring id;
    std::wstring name;
    std::wstring projectId;
    std::wstring fileType;
    std::wstring fontFrom;
    std::wstring createTime;
    std::wstring uploader;
    std::wstring resourceBytes;

    ZELHTTPPayloadFontInfo();
    ZELHTTPPayloadFontInfo(const ZELHTTPPayloadFontInfo& other);
    ZELHTTPPayloadFontInfo(ZELHTTPPayloadFontInfo&& other) noexcept;
    ZELHTTPPayloadFontInfo& operator=(const ZELHTTPPayloadFontInfo& other);
    ZELHTTPPayloadFontInfo& operator=(ZELHTTPPayloadFontInfo&& other) noexcept;
    ~ZELHTTPPayloadFontInfo();
};

// The answer that lists a project's fonts.
struct ZELSDK_API ZELHTTPPayloadFontInfoAck {
    int code = -1;
    std::wstring msg;
    std::vector<ZELHTTPPayloadFontInfo> data;  // in answer order

    ZELHTTPPayloadFontInfoAck();
    ZELHTTPPayloadFontInfoAck(const ZELHTTPPayloadFontInfoAck& other);
    ZELHTTPPayloadFontInfoAck(ZELHTTPPayloadFontInfoAck&& other) noexcept;
    ZELHTTPPayloadFontInfoAck& operator=(const ZELHTTPPayloadFontInfoAck& other);
    ZELHTTPPayloadFontInfoAck& operator=(ZELHTTPPayloadFontInfoAck&& other) noexcept;
    ~ZELHTTPPayloadFontInfoAck();
};

// The answer that carries a font's signed download URL.
struct ZELSDK_API ZELHTTPPayloadFontUriAck {
    int code = -1;
    std::wstring msg;
    std::wstring data;  // "data"."fileUrlWithSAS"

    ZELHTTPPayloadFontUriAck();
    ZELHTTPPayloadFontUriAck(const ZELHTTPPayloadFontUriAck& other);
    ZELHTTPPayloadFontUriAck(ZELHTTPPayloadFontUriAck&& other) noexcept;
    ZELHTTPPayloadFontUriAck& operator=(const ZELHTTPPayloadFontUriAck& other);
    ZELHTTPPayloadFontUriAck& operator=(ZELHTTPPayloadFontUriAck&& other) noexcept;
    ~ZELHTTPPayloadFontUriAck();
};

}  // namespace http
}  // namespace zel
