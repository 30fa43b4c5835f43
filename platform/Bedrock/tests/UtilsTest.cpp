/*
 * Fixes the behaviour of the text helpers with tables of input and expected output, run one row at
 * a time. Conversions between UTF-8 and wide text are tested in both directions, with U+FFFD
 * standing for what can't be decoded, and validity is checked against the same decoder. Number
 * formatting is compared with literals and, for doubles, with the standard library's own
 * conversion over many values. The rest covers trimming, replacing, splitting, reading integers
 * and lowering case, including empty and out-of-range input.
 */
#include "Bedrock/Utils.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zel::utils {
namespace {

// One row for the UTF-8 tests. The texts are string objects and not plain pointers, so that a row
// can contain a NUL character.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::wstring wide;
};

// Well-formed texts convert both ways without change.
TEST(UtilsTest, WellFormedTextRoundTrips) {
    // The row with a NUL passes its length of 3, because a plain literal would end after the first
    // letter. The emoji row expects a single wide character: F0 9F 98 80 carries the bits of
    // U+1F600.
    const std::vector<Utf8Case> cases = {
        {"empty", "", L""},
        {"ascii", "plain ascii 123", L"plain ascii 123"},
        {"chinese", "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB5\x8B\xE8\xAF\x95",
         L"\u4E2D\u6587\u6D4B\u8BD5"},
        {"two byte", "\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},
        {"outside bmp", "\xF0\x9F\x98\x80", L"\U0001F600"},
        {"embedded nul", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
        {"highest code point", "\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
        {"mixed", "\xE4\xB8\xAD-\xF0\x9F\x98\x80-x", L"\u4E2D-\U0001F600-x"},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.wide, toWstring(c.utf8));
        // Both spellings of each conversion are checked, so they can't drift apart.
        EXPECT_EQ(c.wide, Utf8ToUnicode(c.utf8));
        EXPECT_EQ(c.utf8, toString(c.wide));
        EXPECT_EQ(c.utf8, UnicodeToUtf8(c.wide));
    }
}

// Ill-formed UTF-8: each maximal ill-formed piece becomes one U+FFFD and the byte that broke a
// sequence is read again, so the text around it survives.
TEST(UtilsTest, IllFormedUtf8BecomesReplacementCharacters) {
    // The count of replacements is what matters here. E4 B8 is a good start of a three-byte form,
    // so it is replaced as one piece, whereas ED can't be followed by A0, so ED A0 80 gives three.
    // The literal before the letter A is split because A would otherwise be read as another hex
    // digit.
    const std::vector<Utf8Case> cases = {
        {"lone continuation", "a\x80z", L"a\uFFFDz"},
        {"two continuations", "\x80\xBF", L"\uFFFD\uFFFD"},
        {"truncated at end", "ab\xE4\xB8", L"ab\uFFFD"},
        {"truncated before ascii",
         "\xE4\xB8"
         "A",
         L"\uFFFDA"},
        {"truncated before lead", "\xE4\xE4\xB8\xAD", L"\uFFFD\u4E2D"},
        {"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"overlong three byte", "\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"past highest code point", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead bytes", "\xF5\xFF\xFE", L"\uFFFD\uFFFD\uFFFD"},
        {"truncated four byte", "\xF0\x9F\x98", L"\uFFFD"},
        {"latin1 text", "caf\xE9!", L"caf\uFFFD!"},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.wide, toWstring(c.utf8));
        EXPECT_EQ(c.wide, Utf8ToUnicode(c.utf8));
    }
}

// Every sequence of up to three bytes that starts a multi-byte form, with an ASCII byte after:
// a well-formed one decodes to its code points, an ill-formed one never passes for text (some
// piece of it becomes U+FFFD).
TEST(UtilsTest, EveryShortSequenceDecodesOrIsReplaced) {
    // Covers 48 lead bytes with all pairs of following bytes, a little over three million texts,
    // which is why the checks inside are plain asserts that stop at the first failure.
    for (unsigned lead = 0xC0; lead <= 0xEF; ++lead) {
        for (unsigned second = 0; second <= 0xFF; ++second) {
            for (unsigned third = 0; third <= 0xFF; ++third) {
                const std::string text{static_cast<char>(lead), static_cast<char>(second),
                                       static_cast<char>(third), 'z'};
                const std::wstring wide = Utf8ToUnicode(text);
                // After a two-byte lead the third byte stands alone. C3 A9 41 is therefore valid
                // and must survive the round trip, while C3 41 41 must show a replacement.
                if (IsValidUtf8(text)) {
                    ASSERT_EQ(text, UnicodeToUtf8(wide)) << lead << " " << second << " " << third;
                } else {
                    ASSERT_NE(std::wstring::npos, wide.find(L'\uFFFD'))
                        << lead << " " << second << " " << third;
                }
                // An ASCII byte can't continue a sequence, so the closing letter must come through
                // even when the bytes before it are cut short.
                ASSERT_EQ(L'z', wide.back());
            }
        }
    }
}

// The same layout as the UTF-8 row but with the wide text first, since here it is the input.
struct WideCase {
    const char* name;
    std::wstring wide;
    std::string utf8;
};

// Validity agrees with the decoder: a text is valid exactly when decoding replaces nothing.
TEST(UtilsTest, IsValidUtf8TellsWellFormedFromIllFormed) {
    // Several rows put the interesting bytes after eight ASCII letters, so a check that skips
    // ahead in blocks of that size must still look at what follows.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"plain ascii over eight bytes", true},
        {"\xE4\xB8\xAD\xE6\x96\x87", true},  // 中文
        {"\xF0\x9F\x98\x80", true},          // U+1F600
        {"\xEF\xBF\xBD", true},              // U+FFFD itself
        {"abcdefgh\xC3\xA9", true},          // after a whole ASCII word
        {"\xC0\xAF", false},                 // overlong "/"
        {"\xED\xA0\x80", false},             // surrogate
        {"\xF4\x90\x80\x80", false},         // past U+10FFFF
        {"\xE4\xB8", false},                 // cut short
        {"abcdefgh\xFF", false},             // never a lead byte
        {"\x80", false},                     // lone continuation
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(valid, IsValidUtf8(text)) << testing::PrintToString(text);
        // Decoding and encoding again restores a valid text exactly. An ill-formed piece comes
        // back as EF BF BD and so differs from the input, while a genuine U+FFFD in the input
        // comes back unchanged and counts as valid.
        EXPECT_EQ(valid, UnicodeToUtf8(Utf8ToUnicode(text)) == text)
            << testing::PrintToString(text);
    }
}

TEST(UtilsTest, IllFormedWideTextBecomesReplacementCharacters) {
    // The rows above U+10FFFF need a wchar_t of more than 16 bits to hold their values. In the
    // pair row, D83D contributes 3D times 400 hex and DE00 contributes 200 hex, which with the
    // base of 10000 hex makes 1F600.
    const std::vector<WideCase> cases = {
        {"lone high surrogate", std::wstring{L'a', wchar_t(0xD83D), L'b'},
         "a\xEF\xBF\xBD"
         "b"},
        {"lone low surrogate", std::wstring{wchar_t(0xDE00)}, "\xEF\xBF\xBD"},
        {"high surrogate at end", std::wstring{L'x', wchar_t(0xD83D)}, "x\xEF\xBF\xBD"},
        {"past highest code point", std::wstring{wchar_t(0x110000)}, "\xEF\xBF\xBD"},
        {"negative value", std::wstring{wchar_t(-1)}, "\xEF\xBF\xBD"},
        // A UTF-16 pair copied unit by unit still means its one character.
        {"surrogate pair", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.utf8, toString(c.wide));
        EXPECT_EQ(c.utf8, UnicodeToUtf8(c.wide));
    }
}

// The limits of each type catch a conversion through the wrong type: UINT_MAX would read as -1 if
// taken as signed, and INT_MIN has no positive counterpart in int.
TEST(UtilsTest, IntegersAreDecimal) {
    EXPECT_EQ(L"0", toWstring(0));
    EXPECT_EQ(L"-42", toWstring(-42));
    EXPECT_EQ(L"-2147483648", toWstring(INT_MIN));
    EXPECT_EQ(L"4294967295", toWstring(UINT_MAX));
    EXPECT_EQ(L"-9223372036854775808", toWstring(INT64_MIN));
    EXPECT_EQ(L"9223372036854775807", toWstring(static_cast<long long>(LLONG_MAX)));
    EXPECT_EQ(L"18446744073709551615", toWstring(ULLONG_MAX));
    EXPECT_EQ(L"18446744073709551615", toWstring(static_cast<size_t>(SIZE_MAX)));
}

// A value too small for six decimals becomes zero, and a large one is written out in full with no
// exponent.
TEST(UtilsTest, DoublesUseFixedNotationWithSixDecimals) {
    const std::vector<std::pair<double, std::wstring>> cases = {
        {2.5, L"2.500000"},
        {3.0, L"3.000000"},
        {-0.125, L"-0.125000"},
        {1e-7, L"0.000000"},
        {1e20, L"100000000000000000000.000000"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(text, toWstring(value));
    }
}

// The fixed form as the standard library's correctly rounded conversion writes it.
std::wstring FixedSixOracle(double value) {
    // The longest finite double has 309 digits before the point. With a sign, the point and six
    // decimals that makes 317 characters, so the buffer is large enough.
    std::array<char, 400> buffer;
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed, 6)
                         .ptr;
    // The characters are widened one by one, which is enough because the conversion writes ASCII.
    return std::wstring(buffer.data(), end);
}

// Values with few decimals are written without a rounding conversion; every value must still
// read as the correctly rounded one, at the edges of that shortcut above all.
TEST(UtilsTest, DoublesAreWrittenAsTheCorrectlyRoundedFixedForm) {
    // Scaled by a million, 4503599627.370496 is 2 to the 52nd and 9007199254.740992 is 2 to the
    // 53rd, where doubles stop holding halves and then single units. The tiny values sit around
    // the rounding of the sixth decimal, and negative zero must keep its sign.
    const double edges[] = {0.0,
                            -0.0,
                            0.5e-6,
                            1.5e-6,
                            2.5e-7,
                            -2.5e-7,
                            1e-6,
                            -1e-6,
                            0.1,
                            0.3,
                            99.5,
                            -99.5,
                            4503599627.370496,
                            4503599627.370497,
                            9007199254.740992,
                            1e15,
                            123456789.123456,
                            0.000001499999,
                            0.0000015,
                            1.0000005,
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double value : edges) {
        // Comparing texts lets NaN take part, although it is unequal to itself as a number.
        EXPECT_EQ(FixedSixOracle(value), toWstring(value)) << value;
    }
    // The fixed seed makes the draws repeat from run to run, so a failure can be reproduced.
    std::mt19937_64 random(20261228);
    // Drawing the exponent instead of the value spreads the samples evenly over the scales, from
    // numbers that round to zero up to 1e16, which is beyond 2 to the 53rd.
    std::uniform_real_distribution<double> exponent(-9.0, 16.0);
    for (int draw = 0; draw < 100000; ++draw) {
        const double magnitude = std::pow(10.0, exponent(random));
        // Odd draws are negated, so both signs get half of the samples.
        const double value = draw % 2 ? -magnitude : magnitude;
        // The same magnitude cut to a few decimals, the shape most service values have.
        const double fewDecimals = std::round(value * 1000.0) / 1000.0;
        ASSERT_EQ(FixedSixOracle(value), toWstring(value)) << value;
        ASSERT_EQ(FixedSixOracle(fewDecimals), toWstring(fewDecimals)) << fewDecimals;
    }
}

TEST(UtilsTest, TrimsOneTrailingLineBreak) {
    // At most one break goes, whether it is CR LF, LF or CR. Two CR LF pairs leave the first one
    // in place, and a break inside the text is untouched.
    const std::vector<std::pair<std::string, std::wstring>> cases = {
        {"connection refused\r\n", L"connection refused"},
        {"connection refused\n", L"connection refused"},
        {"connection refused\r", L"connection refused"},
        {"two breaks\r\n\r\n", L"two breaks\r\n"},
        {"inner\r\nbreak", L"inner\r\nbreak"},
        {"", L""},
        {"\xE8\xB6\x85\xE6\x97\xB6\r\n", L"\u8D85\u65F6"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(expected, toWstringTrimTrailingCarriageReturn(input));
    }
}

// The last field is the expected return value, which tells whether anything was replaced.
struct ReplaceCase {
    std::wstring text;
    std::wstring from;
    std::wstring to;
    std::wstring expected;
    bool replaced;
};

TEST(UtilsTest, StrReplaceReplacesEveryOccurrenceOnce) {
    // Inserted text is not searched again: replacing a by aa in aaa gives six letters and then
    // stops. An empty search text matches nothing and returns false instead of looping.
    const std::vector<ReplaceCase> cases = {
        {L"/projects/{projectId}/files", L"{projectId}", L"p1", L"/projects/p1/files", true},
        {L"/a/{id}/b/{id}", L"{id}", L"7", L"/a/7/b/7", true},
        {L"a b c", L" ", L"%20", L"a%20b%20c", true},
        {L"/none", L"{id}", L"7", L"/none", false},
        {L"aaa", L"a", L"aa", L"aaaaaa", true},
        {L"keep", L"", L"x", L"keep", false},
        {L"{v}", L"{v}", L"", L"", true},
    };
    for (const ReplaceCase& c : cases) {
        // The replacement works in place, so each row is copied first.
        std::wstring text = c.text;
        EXPECT_EQ(c.replaced, strReplace(text, c.from, c.to)) << toString(c.text);
        EXPECT_EQ(c.expected, text);
    }
}

// Callers loop "until nothing is replaced"; that loop must end.
TEST(UtilsTest, StrReplaceLoopEnds) {
    std::wstring url = L"http://h/a b/c d";
    int rounds = 0;
    // The first call replaces both blanks and returns true, the second finds none and returns
    // false, so one round is counted. The limit of 10 makes a faulty replacement fail the test
    // instead of hanging it.
    while (strReplace(url, L" ", L"%20") && rounds < 10) {
        ++rounds;
    }
    EXPECT_EQ(L"http://h/a%20b/c%20d", url);
    EXPECT_EQ(1, rounds);
}

TEST(UtilsTest, SplitStringAppendsPieces) {
    // Separators next to each other or at the ends produce empty pieces, so .a. gives three. An
    // empty text gives no piece at all, and an empty separator leaves the text whole.
    const std::vector<std::tuple<std::string, std::string, std::vector<std::string>>> cases = {
        {"3.1.0.7", ".", {"3", "1", "0", "7"}},
        {"3", ".", {"3"}},
        {"a..b", ".", {"a", "", "b"}},
        {".a.", ".", {"", "a", ""}},
        {"a--b--c", "--", {"a", "b", "c"}},
        {"", ".", {}},
        {"abc", "", {"abc"}},
    };
    for (const auto& [text, separator, pieces] : cases) {
        // The element already in the vector shows that pieces are appended and earlier content is
        // kept.
        std::vector<std::string> out = {"kept"};
        SplitString(out, text, separator);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), pieces.begin(), pieces.end());
        EXPECT_EQ(expected, out) << text;
    }
}

TEST(UtilsTest, ToIntReadsLeadingDecimalNumber) {
    // Each row gives the int result and then the 64-bit one. Text without a leading number reads
    // as 0, and a number out of range stops at the limit of the type, so 3000000000 becomes
    // INT_MAX but fits in 64 bits. The last row is a full-width digit, which doesn't count as one.
    const std::vector<std::tuple<std::wstring, int, int64_t>> cases = {
        {L"42", 42, 42},
        {L"  -17", -17, -17},
        {L"+8", 8, 8},
        {L"12abc", 12, 12},
        {L"", 0, 0},
        {L"abc", 0, 0},
        {L"-", 0, 0},
        {L"3000000000", INT_MAX, 3000000000LL},
        {L"-3000000000", INT_MIN, -3000000000LL},
        {L"9223372036854775807", INT_MAX, INT64_MAX},
        {L"99999999999999999999", INT_MAX, INT64_MAX},
        {L"-9223372036854775808", INT_MIN, INT64_MIN},
        {L"-99999999999999999999", INT_MIN, INT64_MIN},
        {L"\uFF11", 0, 0},
    };
    for (const auto& [text, asInt, asInt64] : cases) {
        SCOPED_TRACE(toString(text));
        EXPECT_EQ(asInt, toInt(text));
        EXPECT_EQ(asInt64, toInt64(text));
    }
}

TEST(UtilsTest, LowerStringChangesAsciiLettersOnly) {
    EXPECT_EQ(L"vyn", LowerString(L"VYN"));
    EXPECT_EQ(L"mixed-123_abc", LowerString(L"MiXeD-123_ABC"));
    // The accented capital has a lower-case form, yet it must stay as it is, so the result doesn't
    // depend on the locale.
    EXPECT_EQ(L"\u00C9\u4E2D", LowerString(L"\u00C9\u4E2D"));
}

}  // namespace
}  // namespace zel::utils
