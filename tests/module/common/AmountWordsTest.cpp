/*
 * Table-driven checks of how amounts of money are spelled out in English and in Chinese capital
 * figures. The expected English texts pass through blanks(), which turns dots into spaces, and
 * must match the result to the last blank. The steps for a whole number and for one group of three
 * digits are also checked apart from the full spelling, and malformed input is checked for
 * exceptions.
 */
#include "module/common/AmountWords.h"

#include <gtest/gtest.h>

namespace {

struct AmountCase {
    const char* input;
    const char* words;  // '.' marks one blank, so the blanks stay visible here
};

QString blanks(const char* dotted)
{
    return QString::fromUtf8(dotted).replace(u'.', u' ');
}

}  // namespace

TEST(AmountWords, SpellsAmountsAsThePrintedFormsShowThem)
{
    // The blanks add up from the parts: a hundreds word brings two and a spelled last group two
    // more, so 100 has four before "Only", while 1000, whose last group is empty, has one.
    // Decimals replace "Only", are read digit by digit and show zero as the figure 0.
    const AmountCase cases[] = {
        {"0", "Only"},
        {"", "Only"},
        {"125", "one.hundred..and.twenty.five..Only"},
        {"100", "one.hundred....Only"},
        {"1000", "one.thousand.Only"},
        {"1005", "one.thousand.and.five..Only"},
        {"120000", "one.hundred..and.twenty.thousand.Only"},
        {"12045.67", "twelve.thousand.and.forty.five..Point.six.seven"},
        {"45.00", "forty.five..Point.0.0"},
        {"0.25", "Point.two.five"},
        {"19", "nineteen..Only"},
        {"90", "ninety..Only"},
        {"1000000", "one.million.Only"},
        {"2000000017", "two.billion.and.seventeen..Only"},
        {"999999999999.9",
         "nine.hundred..and.ninety.nine.billion.nine.hundred..and.ninety.nine.million."
         "nine.hundred..and.ninety.nine.thousand.nine.hundred..and.ninety.nine..Point.nine"},
        // Beyond the forms' range: still spelled, nothing read outside the word tables.
        {"1234567890123",
         "one.trillion.two.hundred..and.thirty.four.billion.five.hundred..and.sixty.seven.million."
         "eight.hundred..and.ninety.thousand.one.hundred..and.twenty.three..Only"},
    };
    for (const AmountCase& c : cases)
        EXPECT_EQ(AmountToEnglishWords(QString::fromUtf8(c.input)), blanks(c.words)) << c.input;
}

TEST(AmountWords, InnerStepsKeepTheirOwnResults)
{
    EXPECT_EQ(IntegerToEnglishWords(""), "");
    EXPECT_EQ(IntegerToEnglishWords("000"), "");
    EXPECT_EQ(TripleToEnglishWords("000", 1, 2), "");
    // The last group of a longer number is joined by "and" even without hundreds.
    EXPECT_EQ(TripleToEnglishWords("007", 1, 2), "and seven");
    EXPECT_EQ(TripleToEnglishWords("007", 1, 1), "seven");
    EXPECT_EQ(TripleToEnglishWords("300", 2, 2), "three hundred  ");
}

TEST(AmountWords, OddInputNeverFails)
{
    // The returned text is not compared, so these inputs may spell anything as long as no
    // exception escapes.
    for (const char* odd : {"-5", "1e+20", "abc", "1.2.3", ".", "0000000000000000000000001"})
        EXPECT_NO_THROW(AmountToEnglishWords(QString::fromUtf8(odd))) << odd;
}

TEST(AmountWords, SpellsChineseCapitalFigures)
{
    // An amount without fen ends in 整. As a double, 2.675 lies slightly below its decimal value,
    // yet it must come out as 2.68.
    const std::pair<double, const char*> cases[] = {
        {0, "零元整"},
        {1005.5, "壹仟零伍元伍角整"},
        {100000, "壹拾万元整"},
        {100000001, "壹亿零壹元整"},
        {12345.67, "壹万贰仟叁佰肆拾伍元陆角柒分"},
        {10.05, "壹拾元零伍分"},
        {0.5, "伍角整"},
        {-20, "负贰拾元整"},
        {2.675, "贰元陆角捌分"},
        {1000010, "壹佰万零壹拾元整"},
    };
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(AmountToChineseWords(amount), QString::fromUtf8(words)) << amount;
}
