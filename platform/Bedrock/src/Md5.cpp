/*
 * Computes the MD5 digest of a file's content as lowercase hex, feeding the file to OpenSSL in
 * chunks so that memory use does not grow with file size. Any failure along the way gives an empty
 * string, which cannot be mistaken for the 32 digits that even an empty file yields.
 */
#include "Bedrock/Md5.h"

#include <openssl/evp.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Bedrock/Utils.h"

namespace zel {
namespace utils {
namespace {

constexpr size_t kReadChunk = 64 * 1024;

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextDeleter>;

// Each byte gives two digits, high half first, so 0x3A becomes "3a".
std::string toLowerHex(const unsigned char* bytes, unsigned int length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int index = 0; index < length; ++index) {
        hex.push_back(kDigits[bytes[index] >> 4]);
        hex.push_back(kDigits[bytes[index] & 0x0F]);
    }
    return hex;
}

bool digestStream(std::istream& in, EVP_MD_CTX* context) {
    std::array<char, kReadChunk> buffer{};
    while (in) {
        in.read(buffer.data(), buffer.size());
        // The last read normally comes up short and sets the fail bit, yet its bytes count:
        // 100,000 bytes arrive as 65,536 and then 34,464.
        const std::streamsize count = in.gcount();
        if (count > 0 &&
            EVP_DigestUpdate(context, buffer.data(), static_cast<size_t>(count)) != 1) {
            return false;
        }
    }
    // The loop also ends on a read error, so only a real end of file is accepted; otherwise the
    // digest would cover part of the file.
    return in.eof() && !in.bad();
}

}  // namespace

std::string md5(const std::wstring& filePath) {
    const std::filesystem::path path(toString(filePath));
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::string();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return std::string();
    }
    DigestContext context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) {
        return std::string();
    }
    if (!digestStream(in, context.get())) {
        return std::string();
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
        return std::string();
    }
    return toLowerHex(digest.data(), length);
}

}  // namespace utils
}  // namespace zel
