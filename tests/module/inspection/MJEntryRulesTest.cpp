// The measured values of a roll and how they follow one another, rule by rule.
#include "module/inspection/MJEntryRules.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using F = MJField;

// One action on the entry fields. Type and Set use the field and the text, Meter uses the two
// message parameters, and LeaveNet uses none of them.
struct Step {
    enum Kind { Type, Set, LeaveNet, Meter } kind;
    F field = F::Len;
    QString text;
    qint32 wParam = 0;
    qintptr lParam = 0;
};

// One row of the rule table. Fields missing from expect are not checked, whereas messages must
// match completely, so an unexpected one fails the case. An empty expectUnit leaves the unit
// unchecked.
struct Case {
    const char* name;
    QString conversion;
    QString unit;
    std::map<F, QString> start;  // loaded without rules
    std::vector<Step> steps;
    std::map<F, QString> expect;
    QStringList messages = {};
    QString expectUnit = {};
};

// Type stands for a keystroke and Set for a value assigned by code. A typed text stays exactly as
// entered, such as "25.", while the fields that depend on it are computed.
Step type(F f, const char* t) { return {Step::Type, f, QString::fromUtf8(t)}; }
Step set(F f, const char* t) { return {Step::Set, f, QString::fromUtf8(t)}; }

// Under L2N the net is length times coefficient, 80 * 0.3125 = 25; under N2L the length is net
// times coefficient, 25 * 3.2 = 80. Both stand before kCases because objects in one file are
// initialised in order.
const QString L2N = MJEntryRules::kLenToNet;
const QString N2L = MJEntryRules::kNetToLen;

// Without a coefficient, length comes from weight per area: 30 kg at 200 g and 150 cm is 30000 /
// (200 * 1.5) = 100 m, less a gift of 2 gives 98.0. In yards, 100 / 0.9144 is about 109.4, giving
// 107.4. With a coefficient, 25 * 3.2 - 2 = 78.0. A gift reduces only a computed length, never a
// typed or metered one. The meter sends the length times 100000, so 2560000 is 25.6 and becomes
// 26; the second parameter selects M for 0 and Y for 1.
const std::vector<Case> kCases = {
    {"gross minus tare gives net", "", "M", {{F::Tare, "0.5"}}, {type(F::Gross, "25.5")},
     {{F::Net, "25"}, {F::Gross, "25.5"}}},
    {"net plus tare gives gross", "", "M", {{F::Tare, "0.5"}}, {type(F::Net, "25")},
     {{F::Gross, "25.5"}, {F::Net, "25"}}},
    {"clearing gross empties net and gross stays empty", "", "M",
     {{F::Tare, "0.5"}, {F::Gross, "25.5"}, {F::Net, "25"}}, {type(F::Gross, "")}, {{F::Net, ""}, {F::Gross, ""}}},
    {"gross without tare is the net", "", "M", {}, {type(F::Gross, "18.2")}, {{F::Net, "18.2"}}},
    {"non-numeric tare sets nothing", "", "M", {{F::Tare, "x"}, {F::Net, "3"}}, {type(F::Gross, "20")},
     {{F::Net, "3"}}},
    {"the field being typed keeps its decimal point", "", "M", {{F::Tare, "0.5"}},
     {type(F::Gross, "2"), type(F::Gross, "25"), type(F::Gross, "25.")},
     {{F::Gross, "25."}, {F::Net, "24.5"}}},
    {"net typed with a trailing point stays", "", "M", {{F::Tare, "0.3"}}, {type(F::Net, "17.")},
     {{F::Net, "17."}, {F::Gross, "17.3"}}},
    {"net gives length under 净重换算长度", N2L, "M", {{F::Tare, "0.5"}, {F::Coef, "3.2"}}, {type(F::Net, "25")},
     {{F::Len, "80"}, {F::Gross, "25.5"}}},
    {"length gives net and gross under 长度换算净重", L2N, "M", {{F::Tare, "0.5"}, {F::Coef, "0.3125"}},
     {type(F::Len, "80")}, {{F::Net, "25.0"}, {F::Gross, "25.5"}}},
    {"an empty length gives net 0.0 under 长度换算净重", L2N, "M", {{F::Coef, "0.3125"}, {F::Len, "80"}},
     {type(F::Len, "")}, {{F::Net, "0.0"}, {F::Gross, "0.0"}}},
    {"gift from weight per area in metres", "", "M", {{F::Gsm, "200"}, {F::Width, "150"}, {F::Net, "30"}},
     {type(F::Gift, "2")}, {{F::Len, "98.0"}}},
    {"gift from weight per area in yards", "", "Y", {{F::Gsm, "200"}, {F::Width, "150"}, {F::Net, "30"}},
     {type(F::Gift, "2")}, {{F::Len, "107.4"}}},
    {"gift with a coefficient", N2L, "M", {{F::Coef, "3.2"}}, {type(F::Net, "25"), type(F::Gift, "2")},
     {{F::Len, "78.0"}}},
    {"gift never inverts 长度换算净重", L2N, "M", {{F::Coef, "0.3125"}, {F::Tare, "0.5"}},
     {type(F::Len, "80"), type(F::Gift, "2")}, {{F::Len, "80"}, {F::Net, "25.0"}, {F::Gross, "25.5"}}},
    {"gift leaves a meter length alone", "", "M", {{F::Coef, "3.2"}, {F::Net, "25"}},
     {{Step::Meter, F::Len, {}, 9900000, 0}, type(F::Gift, "2")}, {{F::Len, "99"}}},
    {"gift leaves a typed length alone", "", "M", {{F::Coef, "3.2"}, {F::Net, "25"}},
     {type(F::Len, "99"), type(F::Gift, "2")}, {{F::Len, "99"}}},
    {"a coefficient of 0 counts as none", "", "M", {{F::Coef, "0"}, {F::Net, "30"}, {F::Gsm, "200"}, {F::Width, "150"}},
     {type(F::Gift, "2")}, {{F::Len, "98.0"}}},
    {"gift without net changes nothing", "", "M", {{F::Coef, "3.2"}}, {type(F::Gift, "2")}, {{F::Len, ""}}},
    {"non-numeric weight per area is reported", "", "M", {{F::Gsm, "abc"}, {F::Net, "30"}}, {type(F::Gift, "2")},
     {{F::Len, ""}}, {QStringLiteral("克重录入错误!")}},
    {"non-numeric width is reported", "", "M", {{F::Gsm, "200"}, {F::Width, "1x"}, {F::Net, "30"}},
     {type(F::Gift, "2")}, {{F::Len, ""}}, {QStringLiteral("幅宽录入错误!")}},
    {"leaving net sets gross from tare", "", "M", {{F::Tare, "0.3"}, {F::Net, "17.7"}, {F::Gross, "1"}},
     {{Step::LeaveNet}}, {{F::Gross, "18"}}},
    {"meter reading in metres", L2N, "Y", {{F::Coef, "0.2"}}, {{Step::Meter, F::Len, {}, 2512345, 0}},
     {{F::Len, "25"}, {F::Net, "5.0"}}, {}, QStringLiteral("M")},
    {"meter reading in yards rounds half up", "", "M", {}, {{Step::Meter, F::Len, {}, 2560000, 1}},
     {{F::Len, "26"}}, {}, QStringLiteral("Y")},
    {"a text set to its own value changes nothing", "", "M", {{F::Tare, "1"}, {F::Gross, "5"}, {F::Net, "7"}},
     {set(F::Gross, "5")}, {{F::Net, "7"}}},
};

class EntryRules : public ::testing::TestWithParam<Case> {};

TEST_P(EntryRules, FollowTheirFields)
{
    const Case& c = GetParam();
    MJEntryRules v;
    v.conversionType = c.conversion;
    v.unit = c.unit;
    // Loading runs no rules, so a case can start from values that contradict each other, such as
    // tare 1, gross 5 and net 7, and show whether a step touches them.
    for (const auto& [f, t] : c.start)
        v.load(f, t);
    QStringList messages;
    // The steps run on one object in order, because a later rule can depend on how an earlier
    // value came about. Messages are collected over the whole sequence.
    for (const Step& s : c.steps) {
        switch (s.kind) {
        case Step::Type:
            messages += v.type(s.field, s.text);
            break;
        case Step::Set:
            messages += v.set(s.field, s.text);
            break;
        // Leaving the net field recomputes gross from net and tare, 17.7 + 0.3 = 18, replacing the
        // 1 that was loaded.
        case Step::LeaveNet:
            v.leaveNet();
            break;
        case Step::Meter:
            v.meterReading(s.wParam, s.lParam);
            break;
        }
    }
    for (const auto& [f, t] : c.expect)
        EXPECT_EQ(v.text(f), t) << "field " << int(f);
    EXPECT_EQ(messages, c.messages);
    if (!c.expectUnit.isEmpty())
        EXPECT_EQ(v.unit, c.expectUnit);
}

// Test names may hold only letters, digits and underscores, which the descriptions do not keep to,
// so the zero-based index is used. Number 3 is the fourth entry, gross without tare.
INSTANTIATE_TEST_SUITE_P(Rules, EntryRules, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = std::to_string(info.index);
    return n;
});

TEST(EntryRulesFormat, FixedRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(MJEntryRules::fixed(109.36, 1), QStringLiteral("109.4"));
    // 0.15 is stored slightly below its decimal value, so rounding the binary number as it stands
    // would give 0.1. The cases below also exclude rounding 2.5 to the even 2 and a result of
    // "-0.0".
    EXPECT_EQ(MJEntryRules::fixed(0.15, 1), QStringLiteral("0.2"));
    EXPECT_EQ(MJEntryRules::fixed(2.5, 0), QStringLiteral("3"));
    EXPECT_EQ(MJEntryRules::fixed(-2.5, 0), QStringLiteral("-3"));
    EXPECT_EQ(MJEntryRules::fixed(-0.04, 1), QStringLiteral("0.0"));
    // The general form writes no needless decimals, so the sum reads 18 and not 18.0.
    EXPECT_EQ(MJEntryRules::general(17.7 + 0.3), QStringLiteral("18"));
}

TEST(GradeMarks, ExactlyOneGradeIsMarked)
{
    // A new object starts with the first grade marked.
    MJGradeMarks g;
    EXPECT_EQ(g.grade(), QStringLiteral("正品"));
    // Clicking the mark that is already set cannot leave the roll without a grade: the first hands
    // over to the second, and the second back to the first.
    g.clickFirst();
    EXPECT_EQ(g.grade(), QStringLiteral("次品"));
    EXPECT_TRUE(g.second() && !g.first());
    g.clickSecond();
    EXPECT_EQ(g.grade(), QStringLiteral("正品"));
    g.show(QStringLiteral("多拼"));
    EXPECT_TRUE(g.third() && !g.first() && !g.second());
    EXPECT_EQ(g.grade(), QStringLiteral("多拼"));
    // An unknown grade changes nothing, so the third mark stays. Clicking the second from there
    // moves the mark and clears the third.
    g.show(QStringLiteral("其他"));
    EXPECT_EQ(g.grade(), QStringLiteral("多拼"));
    g.clickSecond();
    EXPECT_EQ(g.grade(), QStringLiteral("次品"));
    EXPECT_FALSE(g.third());
}

}  // namespace
