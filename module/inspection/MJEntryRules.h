#pragma once
// The measured values of one roll at the inspection station and how they follow from one
// another: gross, tare and net weight, length from the meter, by hand or by conversion with
// the order's coefficient, the gift length, and the grade marks. No widgets: the station
// shows what this holds.
//
// A change runs the rule of its field, and the fields a rule sets run theirs in turn. Within
// one change every field is written at most once, and the field the inspector is typing in
// counts as written, so a rule never rewrites text under the inspector's fingers and two
// rules never undo each other (gross -> net -> gross).
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

enum class MJField { Len, Tare, Net, Gross, Gift, Width, Gsm, Coef, Count };

class MJEntryRules {
public:
    // Where the length came from: a length from the meter, typed by the inspector or read
    // from a saved roll is a measurement and the gift rule leaves it alone.
    enum class LengthSource { None, Meter, Typed, Loaded, Derived };

    static inline const QString kLenToNet = QStringLiteral("长度换算净重");
    static inline const QString kNetToLen = QStringLiteral("净重换算长度");

    QString text(MJField f) const { return texts_[size_t(f)]; }
    LengthSource lengthSource() const { return lengthSource_; }

    // The conversion type of the order ("长度换算净重", "净重换算长度" or empty).
    QString conversionType;
    // The length unit caption: "M" or "Y".
    QString unit = QStringLiteral("M");

    // Puts a value in place without running any rule (a saved roll being shown).
    void load(MJField f, const QString& text);
    // The inspector typed into f: f keeps the text, the fields that depend on it follow.
    // Returns the messages a rule reports ("克重录入错误!", "幅宽录入错误!").
    QStringList type(MJField f, const QString& text);
    // The station sets f (a scan, a cleared field): its rule runs as for typing.
    QStringList set(MJField f, const QString& text);
    // Leaving the net weight with tare and net filled: gross = tare + net.
    void leaveNet();
    // A reading of the meter: the length rounded to a whole number and its unit, then the
    // length rule. wParam is the length x 100000; lParam non-zero means yards.
    void meterReading(qint32 wParam, qintptr lParam);
    // Empties length, gross, gift and net for the next roll, without rules.
    void clearForNextRoll();

    // "Is a number": plain decimals, as the number edits take them (db::parseDecimal): no
    // exponent.
    static bool isNumber(const QString& text);
    // The value of a text; empty or not a number counts as 0.
    static double valueOf(const QString& text);
    // The largest value a field holds, beyond any real roll: lengths (the gift and the
    // original length too) 20000 M or Y, under the 21474.83647 the meter can report; gross,
    // net and tare 2000 kg; width 1000 cm; grammage 5000 g/㎡; coefficient 1000. A rule takes
    // a value beyond its field's bound (either sign) as no number, so it derives nothing from it.
    static double upperBound(MJField f);
    // The field's text as a number within its bound.
    static std::optional<double> valueIn(MJField f, const QString& text);
    // Shortest general form with up to 15 significant digits.
    static QString general(double v);
    // Fixed-point text with the given decimals, halves rounded away from zero.
    static QString fixed(double v, int decimals);

private:
    struct Change {
        std::array<bool, size_t(MJField::Count)> written{};
        QStringList messages;
    };
    void write(Change& c, MJField f, const QString& text);
    void runRule(Change& c, MJField f);
    void grossRule(Change& c);
    void netRule(Change& c);
    void lengthRule(Change& c);
    void giftRule(Change& c);
    bool has(MJField f) const { return !text(f).trimmed().isEmpty(); }
    bool usable(MJField f) const { return valueIn(f, text(f)).has_value(); }
    double num(MJField f) const { return valueIn(f, text(f)).value_or(0.0); }

    std::array<QString, size_t(MJField::Count)> texts_;
    LengthSource lengthSource_ = LengthSource::None;
};

// The three grade marks: "正品", "次品" and the "多拼" mark; exactly one is set.
class MJGradeMarks {
public:
    static inline const QString kFirst = QStringLiteral("正品");
    static inline const QString kSecond = QStringLiteral("次品");
    static inline const QString kThird = QStringLiteral("多拼");

    bool first() const { return first_; }
    bool second() const { return second_; }
    bool third() const { return third_; }
    // A click on "正品" (or "次品") switches between the two and clears the "多拼" mark.
    void clickFirst();
    void clickSecond();
    void reset();  // "正品" only
    // A stored grade word; another word leaves the marks as they are.
    void show(const QString& grade);
    QString grade() const;

private:
    bool first_ = true;
    bool second_ = false;
    bool third_ = false;
};
