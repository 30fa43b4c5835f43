#pragma once

// Path texts. "/" is the only separator; the functions work on the text alone and never touch
// the file system.

#include <string>

#include "Bedrock/BedrockExport.h"

namespace zel {

class BEDROCK_API FilePath {
public:
    explicit FilePath(const std::wstring& path);

    const std::wstring& GetPath() const;

    // `first` + "/" + `second` with exactly one separator between them. An empty side gives the
    // other; a `second` that starts with "/" still lands under `first`.
    static std::wstring Combine(const std::wstring& first, const std::wstring& second);

    // The text after the last "/" (all of it when there is none).
    std::wstring GetFileName() const;
    static std::wstring GetFileName(const std::wstring& path);
    // The file name's last "." and what follows ("a.tar.gz" -> ".gz"); empty when the name has
    // no dot, starts with its only dot (".profile") or ends with one.
    std::wstring GetExtension() const;
    static std::wstring GetExtension(const std::wstring& path);
    // The text before the last "/" ("/" for a file at the root); empty when there is none.
    std::wstring GetDirectoryName() const;
    static std::wstring GetDirectoryName(const std::wstring& path);
    std::wstring GetFileNameWithoutExtension() const;
    static std::wstring GetFileNameWithoutExtension(const std::wstring& path);

private:
    std::wstring m_path;
};

namespace utils {

// Same as FilePath::GetFileName.
BEDROCK_API std::wstring getFileName(const std::wstring& path);

// The separator as text: "/".
BEDROCK_API std::wstring SeparatorChar();

// In place: backslashes become "/", runs of "/" become one, a trailing "/" is dropped (a lone
// "/" stays).
BEDROCK_API void NormailizeFilePath(std::string& path);

}  // namespace utils
}  // namespace zel
