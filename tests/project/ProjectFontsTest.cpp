// The fonts of a project and their download URLs against the scripted service.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/Utils.h"
#include "IProjectFont.h"
#include "ProjectFacadeTestSupport.h"

namespace zel {
namespace {

using logging::LogLevel;
using test::Envelope;
using test::ErrorLines;
using test::LinesAt;
using test::ScriptedAnswer;

using FontList = std::vector<std::shared_ptr<IProjectFont>>;

// Reads the font list of project "p1" and asks single fonts for their download address, checking
// the caller's list, the ErrorCode and the log. A font keeps the id and project id of its record
// and sends both when its address is asked for, so the download tests load a list first. Failures
// come in two kinds: a refused HTTP status sets the ErrorCode, while an unfit body under status
// 200 shows only in the return value.
const char kFontsPath[] = "/structure/style-family/font/project/list/p1";
const char kUrlPath[] = "/structure/style-family/font/project/download/uri";
const std::wstring kUrlSuccess = L"[ZELSDK]ProjectFont::GetFontDownloadUri success";

// f1 is complete, f2 has only its two ids and the third record has no id. Sizes come as text, and
// 3000000000 is above the 32-bit signed maximum of 2147483647, so it must be read as 64 bits.
const char kTwoFonts[] = R"([
    {"id":"f1","name":"仿宋","projectId":"p1","fileType":"ttf","fontFrom":"upload",
     "createTime":"2026-01-02","uploader":"用户甲","resourceBytes":"3000000000"},
    {"id":"f2","projectId":"p1"},
    {"name":"无编号","projectId":"p1","resourceBytes":"12"}])";

class ProjectFontsTest : public test::ProjectFacadeFixture {
protected:
    FontList Fonts() {
        Service().Script("GET", kFontsPath, ScriptedAnswer::Json(200, Envelope(kTwoFonts)));
        FontList fonts;
        ErrorCode err;
        EXPECT_TRUE(TheProject().GetProjectFonts(fonts, err));
        Service().ClearRequests();
        return fonts;
    }
};

TEST_F(ProjectFontsTest, FontsCarryTheirRecordsFieldsAndFollowTheCallersList) {
    Service().Script("GET", kFontsPath, ScriptedAnswer::Json(200, Envelope(kTwoFonts)));
    // One null entry stands for a list already in use: the three fonts go behind it, giving 4, and
    // a second call gives 7, as repeated fonts are not removed.
    FontList fonts(1);
    ErrorCode err;
    ASSERT_TRUE(TheProject().GetProjectFonts(fonts, err));
    EXPECT_EQ(Last().target, kFontsPath);
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_EQ(fonts[0], nullptr);
    auto& first = *fonts[1];
    EXPECT_EQ(first.GetId(), L"f1");
    EXPECT_EQ(first.GetName(), L"仿宋");
    EXPECT_EQ(first.GetProjectId(), L"p1");
    EXPECT_EQ(first.GetFileType(), L"ttf");
    EXPECT_EQ(first.GetFontFrom(), L"upload");
    EXPECT_EQ(first.GetCreateTime(), L"2026-01-02");
    EXPECT_EQ(first.GetUploader(), L"用户甲");
    EXPECT_EQ(first.GetResourceBytes(), 3000000000LL);
    EXPECT_EQ(fonts[2]->GetName(), L"");
    // A missing size reads as toInt64 converts an empty text, so the test follows that function
    // and fixes no number.
    EXPECT_EQ(fonts[2]->GetResourceBytes(), utils::toInt64(L""));
    EXPECT_EQ(fonts[3]->GetResourceBytes(), 12);

    // A second call appends the list again.
    ASSERT_TRUE(TheProject().GetProjectFonts(fonts));
    ASSERT_EQ(fonts.size(), 7u);
    EXPECT_EQ(fonts[4]->GetId(), L"f1");
}

TEST_F(ProjectFontsTest, RefusedFontListLeavesTheCallersList) {
    // The good list is refused when its envelope is made with 10001, and so is an object in place
    // of the list; only the 404 also leaves an error in the ErrorCode.
    const struct {
        ScriptedAnswer answer;
        bool statusError;
    } cases[] = {
        {ScriptedAnswer::Json(200, Envelope(kTwoFonts, 10001)), false},
        {ScriptedAnswer::Json(200, Envelope("{}")), false},
        {ScriptedAnswer::Json(404, Envelope(kTwoFonts)), true},
    };
    for (const auto& c : cases) {
        Service().Script("GET", kFontsPath, c.answer);
        FontList fonts(2);
        ErrorCode err;
        EXPECT_FALSE(TheProject().GetProjectFonts(fonts, err)) << c.answer.body;
        EXPECT_EQ(fonts, FontList(2)) << c.answer.body;
        EXPECT_EQ(err.HasError(), c.statusError) << c.answer.body;
    }
    Service().Script("GET", kFontsPath, ScriptedAnswer::Json(200, Envelope("[]")));
    FontList fonts(1);
    // An empty list is a success that adds nothing.
    EXPECT_TRUE(TheProject().GetProjectFonts(fonts));
    EXPECT_EQ(fonts.size(), 1u);
}

TEST_F(ProjectFontsTest, DownloadUrlIsAskedForWithTheFontAndItsProject) {
    const auto fonts = Fonts();
    Service().Script("GET", kUrlPath, ScriptedAnswer::Json(200, Envelope(R"({
        "fileUrlWithSAS":"https://store.example/f1.ttf?sig=SECRET"})")));
    ErrorCode err;
    EXPECT_EQ(fonts[0]->GetFontDownloadUri(err), L"https://store.example/f1.ttf?sig=SECRET");
    EXPECT_EQ(Last().target, std::string(kUrlPath) + "?fontId=f1&projectId=p1");
    EXPECT_EQ(LinesAt(LogLevel::Info), std::vector<std::wstring>{kUrlSuccess});
    // The address carries its signature in the query, so it goes to the caller but must not reach
    // the log.
    EXPECT_FALSE(test::AnyLogLineHolds(L"SECRET"));
    EXPECT_EQ(fonts[1]->GetFontDownloadUri(), L"https://store.example/f1.ttf?sig=SECRET");
}

TEST_F(ProjectFontsTest, DownloadUrlFailuresGiveAnEmptyText) {
    const auto fonts = Fonts();
    const struct {
        ScriptedAnswer answer;
        bool statusError;
    } cases[] = {
        {ScriptedAnswer::Json(200, Envelope("{}")), false},
        {ScriptedAnswer::Json(200, Envelope(R"({"fileUrlWithSAS":"https://x"})", 10001)), false},
        {ScriptedAnswer::Json(500, Envelope(R"({"fileUrlWithSAS":"https://x"})")), true},
    };
    for (const auto& c : cases) {
        Service().Script("GET", kUrlPath, c.answer);
        ErrorCode err;
        // An address inside a refused answer is not handed out.
        EXPECT_EQ(fonts[0]->GetFontDownloadUri(err), L"") << c.answer.body;
        EXPECT_EQ(err.HasError(), c.statusError) << c.answer.body;
    }
    EXPECT_EQ(Service().RequestCount(), std::size(cases));
    // A font without an id asks for nothing.
    ErrorCode err;
    // Without an id the call ends before a request and without an error, so the count stays at
    // three and the empty text is what the caller has to test.
    EXPECT_EQ(fonts[2]->GetFontDownloadUri(err), L"");
    EXPECT_FALSE(err.HasError());
    EXPECT_EQ(Service().RequestCount(), std::size(cases));
    EXPECT_TRUE(LinesAt(LogLevel::Info).empty());
}

}  // namespace
}  // namespace zel
