// The readers of transfer answers, the builders of transfer result texts and CollaborationFile.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Bedrock/Utils.h"
#include "CollaborationFile.h"
#include "FileUrlInfo.h"
#include "datamodel/ZelPayloadProcessor.h"

namespace zel {
namespace {

using http::DatasetFilePathList;
using http::FileUrlInfo;

// All three parameters are strings, so the compiler does not notice swapped arguments. The order
// is path, URL, extra.
FileUrlInfo Record(const std::string& path, const std::string& url, const std::string& extra) {
    FileUrlInfo info;
    info.remotePath = path;
    info.fileUrl = url;
    info.extra = extra;
    return info;
}

// The label is the input text of the row, without which a failure inside a loop would not show
// which case broke.
void ExpectRecord(const FileUrlInfo& info, const FileUrlInfo& expected, const std::string& label) {
    EXPECT_EQ(info.remotePath, expected.remotePath) << label;
    EXPECT_EQ(info.fileUrl, expected.fileUrl) << label;
    EXPECT_EQ(info.extra, expected.extra) << label;
}

// The row holds the whole record expected afterwards, so fields that must stay untouched are
// checked along with the ones that are written.
struct UrlCase {
    std::wstring text;
    bool result;
    FileUrlInfo after;  // starting from Record("old", "old-url", "old-extra")
};

const FileUrlInfo kBefore = Record("old", "old-url", "old-extra");

// Success depends on a non-empty text in "fileUrlWithSAS" alone. The path may be missing and then
// becomes empty rather than keeping "old". Extra is overwritten with the text "null" on success.
// On false, the record keeps all three old values.
TEST(CreateFileUrlByJson, ReadsTheSignedUrlOrRefusesTheAnswer) {
    const std::vector<UrlCase> cases = {
        {LR"({"fileOSSPath":"p/图.bin","fileUrlWithSAS":"https://s/p?sig=1"})", true,
         Record("p/图.bin", "https://s/p?sig=1", "null")},
        // A URL without the remote path still serves a download.
        {LR"({"fileUrlWithSAS":"https://s/p?sig=1"})", true,
         Record("", "https://s/p?sig=1", "null")},
        {L"", false, kBefore},
        {L"abc", false, kBefore},
        {LR"({"fileOSSPath":"p/a.bin"})", false, kBefore},
        {LR"({"fileOSSPath":"p/a.bin","fileUrlWithSAS":""})", false, kBefore},
        {LR"({"fileOSSPath":"p/a.bin","fileUrlWithSAS":7})", false, kBefore},
        {LR"(["https://s/p"])", false, kBefore},
        {L"null", false, kBefore},
    };
    for (const auto& c : cases) {
        // The copy is needed because the reader writes into the record, and each row has to start
        // from the same values. Plain auto drops the const of kBefore.
        auto info = kBefore;
        EXPECT_EQ(ZelPayloadProcessor::CreateFileUrlByJson(c.text, info), c.result)
            << utils::toString(c.text);
        ExpectRecord(info, c.after, utils::toString(c.text));
    }
}

// The record is taken from the first element of "data", so k2 in the first row is ignored. That
// element must be an object with a non-empty URL. Unlike the reader above, a missing key does not
// clear the path, so a caller that reuses a record can find the previous path beside the new URL.
TEST(CreateModuleFileUrlByJson, ReadsTheFirstElementOfData) {
    const std::vector<UrlCase> cases = {
        {LR"({"data":[{"file_key":"k1","url_with_signature":"https://m/1"},{"file_key":"k2"}]})",
         true, Record("k1", "https://m/1", "null")},
        // A missing file key leaves the record's path as it was.
        {LR"({"data":[{"url_with_signature":"https://m/1"}]})", true,
         Record("old", "https://m/1", "null")},
        {LR"({"data":[{"file_key":"k1"}]})", false, kBefore},
        {LR"({"data":[{"file_key":"k1","url_with_signature":""}]})", false, kBefore},
        {LR"({"data":[]})", false, kBefore},
        {LR"({"data":{"file_key":"k1","url_with_signature":"https://m/1"}})", false, kBefore},
        {LR"({"data":["https://m/1"]})", false, kBefore},
        {L"", false, kBefore},
        {L"not json", false, kBefore},
    };
    for (const auto& c : cases) {
        auto info = kBefore;
        EXPECT_EQ(ZelPayloadProcessor::CreateModuleFileUrlByJson(c.text, info), c.result)
            << utils::toString(c.text);
        ExpectRecord(info, c.after, utils::toString(c.text));
    }
}

// The array is the top level of this answer, not a "data" member, so an object is refused even
// when it has both keys. A missing file key gives an empty key here, where the download reader
// keeps the old path. On false both outputs keep their values.
TEST(CreateModuleUploadUrlByJson, ReadsTheFirstElementOfTheArray) {
    struct Case {
        std::wstring text;
        bool result;
        std::string key;
        std::string url;
    };
    const std::vector<Case> cases = {
        {LR"([{"file_key":"k1","url_with_signature":"https://m/put"},{"file_key":"k2"}])", true,
         "k1", "https://m/put"},
        {LR"([{"url_with_signature":"https://m/put"}])", true, "", "https://m/put"},
        {LR"([{"file_key":"k1"}])", false, "old-key", "old-url"},
        {LR"({"file_key":"k1","url_with_signature":"https://m/put"})", false, "old-key", "old-url"},
        {L"[]", false, "old-key", "old-url"},
        {L"null", false, "old-key", "old-url"},
        {L"[", false, "old-key", "old-url"},
        {L"", false, "old-key", "old-url"},
    };
    for (const auto& c : cases) {
        std::string key = "old-key";
        std::string url = "old-url";
        // The two outputs come before the input text, the reverse of the other URL readers.
        EXPECT_EQ(ZelPayloadProcessor::CreateModuleUploadUrlByJson(key, url, c.text), c.result)
            << utils::toString(c.text);
        EXPECT_EQ(key, c.key) << utils::toString(c.text);
        EXPECT_EQ(url, c.url) << utils::toString(c.text);
    }
}

// The old list is dropped in all cases, including the refused ones, so a caller loses its previous
// pairs even when the result is false. An element without members still counts: it gives a pair of
// empty texts and a true result, while an empty array gives false.
TEST(CreateDatasetFilePathsByJson, ReplacesTheListWithTheAnswersPairs) {
    struct Case {
        std::wstring text;
        bool result;
        DatasetFilePathList paths;
    };
    // The first body is made of two adjacent literals that the compiler joins into one text. Its
    // second element has no URL, so that pair keeps its place with an empty second part.
    const std::vector<Case> cases = {
        {LR"({"data":[{"datasetFilePath":"d/a.bin","datasetFilePathWithSAS":"https://s/a"},)"
         LR"({"datasetFilePath":"d/b.bin"}]})",
         true,
         {{"d/a.bin", "https://s/a"}, {"d/b.bin", ""}}},
        {LR"({"data":[{}]})", true, {{"", ""}}},
        {LR"({"data":[]})", false, {}},
        // Bodies without an array "data" are refused, never thrown at the handler.
        {LR"({"data":{"datasetFilePath":"d/a.bin"}})", false, {}},
        {LR"({"code":10000})", false, {}},
        {LR"([{"datasetFilePath":"d/a.bin"}])", false, {}},
        {L"12", false, {}},
        {L"not json", false, {}},
        {L"", false, {}},
    };
    for (const auto& c : cases) {
        // The stale pair shows that the list is replaced and not extended.
        DatasetFilePathList paths = {{"stale", "stale-url"}};
        EXPECT_EQ(ZelPayloadProcessor::CreateDatasetFilePathsByJson(c.text, paths), c.result)
            << utils::toString(c.text);
        EXPECT_EQ(paths, c.paths) << utils::toString(c.text);
    }
}

// The result is compared as text and not as parsed JSON, so the member order, the missing spaces
// and the unescaped slashes are part of what is checked. The old content of the result must be
// gone.
TEST(CreateUploadUrlJson, WritesTheKeyThenTheUrl) {
    std::wstring result = L"old";
    EXPECT_TRUE(ZelPayloadProcessor::CreateUploadUrlJson(result, "k/图1", "https://m/put?sig=1"));
    EXPECT_EQ(result, LR"({"fileKey":"k/图1","url":"https://m/put?sig=1"})");
}

// The result starts with the remote path and then takes over those members of "data" that have the
// right type. A missing or mistyped member does not fail the call: three wrong ones still give
// true and an object with just the path. When "data" is no object or the text does not parse, the
// result is the bare path, which is not JSON, so a caller must check the return value before
// parsing it.
TEST(CreateUploadResultJson, BuildsTheResultOfTheUpload) {
    struct Case {
        std::wstring text;
        bool result;
        std::wstring expected;
    };
    const std::wstring path = L"remote/图纸.rvt";
    // The lengths are chosen around the 32-bit limits: 3000000000 is past the signed maximum of
    // 2147483647, and 5000000000 is past the unsigned one of 4294967295. Either would change if it
    // went through a signed 32-bit integer.
    const std::vector<Case> cases = {
        {LR"({"data":{"fileId":"f1","versionIndex":3,"length":1024}})", true,
         LR"({"remoteFilePath":"remote/图纸.rvt","fileId":"f1","versionIndex":3,"length":1024})"},
        // Lengths over 4 GiB survive.
        {LR"({"data":{"fileId":"f1","versionIndex":1,"length":5000000000}})", true,
         LR"({"remoteFilePath":"remote/图纸.rvt","fileId":"f1","versionIndex":1,"length":5000000000})"},
        {LR"({"data":{"length":3000000000}})", true,
         LR"({"remoteFilePath":"remote/图纸.rvt","length":3000000000})"},
        // Members of the wrong type are left out.
        {LR"({"data":{"fileId":12,"versionIndex":"3","length":1.5}})", true,
         LR"({"remoteFilePath":"remote/图纸.rvt"})"},
        {LR"({"data":"f1"})", false, path},
        {LR"({"code":10000})", false, path},
        {L"not json", false, path},
        {L"", false, path},
    };
    for (const auto& c : cases) {
        std::wstring result = L"old";
        EXPECT_EQ(ZelPayloadProcessor::CreateUploadResultJson(c.text, path, result), c.result)
            << utils::toString(c.text);
        EXPECT_EQ(result, c.expected) << utils::toString(c.text);
    }
}

TEST(CollaborationFile, AnswersWhatItWasMadeOf) {
    // The first object is used through the interface pointer, so the getters are checked the way a
    // holder of ICollaborationFile calls them. The length needs 64 bits, and the explicit int64_t
    // keeps it from narrowing.
    const std::shared_ptr<ICollaborationFile> full =
        std::make_shared<CollaborationFile>("f1", 3, int64_t{5000000000});
    EXPECT_EQ(full->GetFileId(), "f1");
    EXPECT_EQ(full->GetVersionIndex(), 3);
    EXPECT_EQ(full->GetLength(), 5000000000);

    // Without a length argument the file answers 0, which is the same as the answer for an empty
    // file.
    const CollaborationFile withoutLength("ds1", 7);
    EXPECT_EQ(withoutLength.GetFileId(), "ds1");
    EXPECT_EQ(withoutLength.GetVersionIndex(), 7);
    EXPECT_EQ(withoutLength.GetLength(), 0);

    // A default file has version index -1, which tells it apart from a file whose index is 0.
    const CollaborationFile empty;
    EXPECT_EQ(empty.GetFileId(), "");
    EXPECT_EQ(empty.GetVersionIndex(), -1);
    EXPECT_EQ(empty.GetLength(), 0);
}

// The standard leaves a moved-from string valid but with unspecified content. This test asks for
// more, namely three empty texts, so the move of FileUrlInfo has to guarantee that itself.
TEST(FileUrlInfo, CopiesDeepAndMovesOutItsTexts) {
    auto original = Record("p", "u", "null");
    const auto copy = original;
    ExpectRecord(copy, original, "copy");
    auto moved = std::move(original);
    ExpectRecord(moved, Record("p", "u", "null"), "moved");
    EXPECT_TRUE(original.remotePath.empty() && original.fileUrl.empty() && original.extra.empty());
    // std::vector moves its elements when it grows only if the move cannot throw, and otherwise
    // copies types that can be copied. Losing noexcept would turn those moves into copies without
    // any other sign.
    static_assert(std::is_nothrow_move_constructible_v<FileUrlInfo>);
}

}  // namespace
}  // namespace zel
