/*
 * Compiles a filter text, or a list of columns and values, into a tree that is then evaluated once
 * per stored row. The parser reads one token ahead and builds nodes (conditions) over operands
 * (fields, literals, isnull). Field names are resolved to column indexes while parsing, so a row
 * test does no name look-up. Conditions yield true, false or unknown, and a row passes only on
 * true. Row texts and literals are folded by the same rules, which is what makes comparison ignore
 * case. Operands hand out pointers into their own buffers, so a tree supports one evaluation at a
 * time.
 */
#include "platform/data/Filter.h"

#include "platform/data/Number.h"

#include <optional>

namespace db {

// ---------------------------------------------------------------- collation

namespace collation {

// Maps one code point to its case-folded form. ASCII is settled by arithmetic ('A' is 65, 'a' is
// 97), so the common case avoids the Unicode tables. Both fold functions end in the same mapping,
// so a stored text and a literal compare equal when they differ only in case.
static inline char32_t foldCodePoint(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    if (c >= 0x3400 && c <= 0x9FFF)  // CJK ideographs have no case; skip the table look-up
        return c;
    return QChar::toCaseFolded(c);
}

// Decodes and folds in one pass, without building a QString per row. Malformed input never fails:
// each bad lead byte becomes one U+FFFD and decoding resumes at the byte after it. The bytes C3 41
// give U+FFFD and 'a'.
void foldUtf8(std::string_view utf8, std::u32string& out)
{
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            out.push_back((b >= 'A' && b <= 'Z') ? char32_t(b + 32) : char32_t(b));
            ++p;
            continue;
        }
        char32_t c = 0xFFFD;
        int n = 0;
        // The lead byte gives the first bits of the code point and n, the number of continuation
        // bytes, each of which adds six bits. C3 A9 starts with c = 3 and n = 1, then (3 << 6) |
        // 0x29 = 0xE9.
        if ((b & 0xE0) == 0xC0)
            c = b & 0x1F, n = 1;
        else if ((b & 0xF0) == 0xE0)
            c = b & 0x0F, n = 2;
        else if ((b & 0xF8) == 0xF0)
            c = b & 0x07, n = 3;
        ++p;
        // n is still 0 for a stray continuation byte or an impossible lead. The length test must
        // come before the loop below, which reads p[0] to p[n - 1].
        if (n == 0 || end - p < n) {
            out.push_back(0xFFFD);
            continue;
        }
        bool ok = true;
        for (int i = 0; i < n; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            continue;
        }
        // The continuation bytes are skipped only once all of them have proved valid; after a
        // failure they are looked at again as possible leads.
        p += n;
        out.push_back(foldCodePoint(c));
    }
}

// The UTF-16 counterpart of foldUtf8, used for literals and patterns. A surrogate pair is joined
// into one code point, because the row side yields one element per character and '_' must match
// exactly one.
void fold(QStringView text, std::u32string& out)
{
    out.clear();
    // An upper bound: a UTF-16 unit yields at most one code point.
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        out.push_back(foldCodePoint(c));
    }
}

// Only U+0020 is dropped, and only at the end; leading blanks and other white space still count.
static std::u32string_view trimTrailingBlanks(std::u32string_view s)
{
    while (!s.empty() && s.back() == U' ')
        s.remove_suffix(1);
    return s;
}

// Orders by code point after dropping trailing blanks, so 'ab  ' equals 'ab'. Both arguments must
// already be folded. The result is exactly -1, 0 or 1.
int compareFolded(std::u32string_view a, std::u32string_view b)
{
    a = trimTrailingBlanks(a);
    b = trimTrailingBlanks(b);
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace collation

// ---------------------------------------------------------------- tree

namespace filter_detail {

// The three-valued logic of SQL. Unknown comes from comparing with NULL and has to survive up to
// the root: turning it into False early would make "not" show rows whose field is NULL.
enum class Tri : std::uint8_t { False, True, Unknown };

static Tri negate(Tri t)
{
    return t == Tri::True ? Tri::False : t == Tri::False ? Tri::True : Tri::Unknown;
}

// One operand's value for one row. Texts are case-folded; pointers stay valid until the next
// evaluation of the operand that produced them.
struct Val {
    enum Kind : std::uint8_t { Null, Num, Text } kind = Null;
    bool numeric = false;   // the side asks for a numeric comparison (number field, bit, number literal)
    bool date = false;      // the side is a date
    bool numOk = false;     // num holds the value (also for a literal text that reads as a number)
    double num = 0;
    const std::u32string* text = nullptr;  // folded text; null for a number not yet written as text
    const QDateTime* dt = nullptr;         // parsed date of a literal
};

// eval is const but may refill a buffer inside the operand, so a returned Val must be used before
// the same operand is evaluated again.
struct Operand {
    virtual ~Operand() = default;
    virtual Val eval(const RowSet& rows, int row) const = 0;
};

// A condition of the tree. Nodes own their children, so releasing the root frees everything below
// it.
struct Node {
    virtual ~Node() = default;
    virtual Tri eval(const RowSet& rows, int row) const = 0;
};

using OperandPtr = std::unique_ptr<Operand>;
using NodePtr = std::unique_ptr<Node>;

// Reads one column. The kind of the stored cell decides how the value is delivered, while the
// declared field type decides how a text cell asks to be compared: a text in a number field still
// requests a numeric comparison.
struct FieldOperand : Operand {
    FieldOperand(int c, FieldType t)
        : col(c), numeric(t == FieldType::Integer || t == FieldType::Float || t == FieldType::Boolean),
          date(t == FieldType::DateTime)
    {
    }
    Val eval(const RowSet& rows, int row) const override
    {
        Val v;
        switch (rows.kind(row, col)) {
        case RowSet::Kind::Null:
            return v;
        case RowSet::Kind::Int:
            // text stays null here. Most number comparisons never need it, and textOf writes it on
            // demand.
            v.kind = Val::Num;
            v.num = double(rows.toInt(row, col));
            v.numOk = v.numeric = true;
            return v;
        case RowSet::Kind::Float:
            v.kind = Val::Num;
            v.num = rows.toFloat(row, col);
            v.numOk = v.numeric = true;
            return v;
        case RowSet::Kind::Text:
        case RowSet::Kind::Blob:
            collation::foldUtf8(rows.bytes(row, col), scratch);
            v.kind = Val::Text;
            v.text = &scratch;
            v.numeric = numeric;
            v.date = date;
            return v;
        }
        return v;
    }
    int col;
    bool numeric, date;
    // The folded text that Val::text points to. It is kept between rows so its capacity is reused.
    mutable std::u32string scratch;
};

// A constant whose number, date and folded forms are worked out once, at parse time. value points
// into folded and date of the same object, so an instance must stay where make_unique put it;
// copying or moving it would leave the pointers aimed at the old one.
struct LiteralOperand : Operand {
    Val eval(const RowSet&, int) const override { return value; }

    static std::unique_ptr<LiteralOperand> null() { return std::make_unique<LiteralOperand>(); }
    // Keeps the written form beside the number, for when the other side is no number. Then the
    // comparison falls back to texts, and 1.50 takes part as "1.50", not "1.5".
    static std::unique_ptr<LiteralOperand> number(double n, const QString& written)
    {
        auto l = std::make_unique<LiteralOperand>();
        l->value.kind = Val::Num;
        l->value.num = n;
        l->value.numOk = l->value.numeric = true;
        collation::fold(written, l->folded);
        l->value.text = &l->folded;
        return l;
    }
    // numOk may be set while numeric stays false: the literal can act as a number but does not ask
    // to. Against a number field, 9 < '10' is true; against a text field the same test compares
    // "9" with "10" as texts and is false.
    static std::unique_ptr<LiteralOperand> text(const QString& s, bool isDate = false)
    {
        auto l = std::make_unique<LiteralOperand>();
        l->value.kind = Val::Text;
        collation::fold(s, l->folded);
        l->value.text = &l->folded;
        const std::optional<double> n = parseNumber(s);
        l->value.num = n.value_or(0.0);
        l->value.numOk = n.has_value();
        l->date = parseDbDateTime(s);
        // dt is set only for a text that reads as a date; whether dates are compared at all
        // depends on the date flag of either side.
        if (l->date.isValid())
            l->value.dt = &l->date;
        l->value.date = isDate;
        return l;
    }
    // Gives a value from code the same form as a parsed literal. Booleans become 1 or 0, and dates
    // become database text flagged as a date, so they compare as dates even with a text column.
    static std::unique_ptr<LiteralOperand> fromVariant(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return null();
        switch (v.typeId()) {
        case QMetaType::Bool:
            return number(v.toBool() ? 1 : 0, v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::Double:
        case QMetaType::Float:
            return number(v.toDouble(), v.toString());
        case QMetaType::QDateTime:
            return text(toDbDateTime(v.toDateTime()), true);
        case QMetaType::QDate:
            return text(toDbDateTime(v.toDate()), true);
        default:
            return text(v.toString());
        }
    }

    Val value;
    std::u32string folded;
    QDateTime date;
};

// Yields the first operand unless it is NULL, else the second, which is not evaluated before it is
// needed. The result is NULL only when both are. The returned Val points into the buffers of the
// operand that supplied it.
struct IsNullFunction : Operand {
    IsNullFunction(OperandPtr a, OperandPtr b) : a(std::move(a)), b(std::move(b)) {}
    Val eval(const RowSet& rows, int row) const override
    {
        Val v = a->eval(rows, row);
        return v.kind == Val::Null ? b->eval(rows, row) : v;
    }
    OperandPtr a, b;
};

// ---- comparing two values

static bool readNumber(const Val& v, double& out)
{
    if (v.numOk || v.kind == Val::Num) {
        out = v.num;
        return true;
    }
    if (v.kind != Val::Text || !v.text)
        return false;
    QString s;
    for (char32_t c : *v.text) {
        // Turns away most non-numeric texts before the parse. It also keeps the cast below
        // lossless, since every character let through fits in 16 bits.
        if (c > 0x7F && c != 0x3000 && (c < 0xFF01 || c > 0xFF5E))  // ASCII, full-width forms
            return false;
        s.append(QChar(char16_t(c)));
    }
    const std::optional<double> n = parseNumber(s);
    out = n.value_or(0.0);
    return n.has_value();
}

// The date counterpart of readNumber: a literal brings its parsed date along, while a row's text
// is parsed at each evaluation. Only ASCII texts are tried.
static bool readDate(const Val& v, QDateTime& out)
{
    if (v.dt) {
        out = *v.dt;
        return true;
    }
    if (v.kind != Val::Text || !v.text)
        return false;
    QString s;
    for (char32_t c : *v.text) {
        if (c > 0x7F)
            return false;
        s.append(QChar(char16_t(c)));
    }
    out = parseDbDateTime(s);
    return out.isValid();
}

// Returns the operand's own text, or writes a number into the caller's scratch with up to 15
// significant digits, so 2.5 becomes "2.5". The reference is valid as long as that buffer is left
// alone.
static const std::u32string& textOf(const Val& v, std::u32string& scratch)
{
    if (v.text)
        return *v.text;
    collation::fold(QString::number(v.num, 'g', 15), scratch);
    return scratch;
}

// <0, 0, >0; the caller has ruled out NULL.
static int compareValues(const Val& x, const Val& y, std::u32string& sx, std::u32string& sy)
{
    // One side asking is enough, but both must be readable. Number field 5 against '12' gives 5 <
    // 12; against 'abc' the number test fails and "5" is compared with "abc" as text. Dates follow
    // the same pattern, and text is the last resort that works for any pair.
    if (x.numeric || y.numeric) {
        double a = 0, b = 0;
        if (readNumber(x, a) && readNumber(y, b))
            return a < b ? -1 : a > b ? 1 : 0;
    }
    if (x.date || y.date) {
        QDateTime a, b;
        if (readDate(x, a) && readDate(y, b))
            return a < b ? -1 : a > b ? 1 : 0;
    }
    // Two separate buffers are needed, since both texts may be numbers written out and must exist
    // together.
    return collation::compareFolded(textOf(x, sx), textOf(y, sy));
}

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

// Any comparison with NULL is Unknown, "<>" included: "x <> 5" does not show rows where x is NULL.
// The second operand is left unevaluated when the first is already NULL.
struct Compare : Node {
    Compare(Op op, OperandPtr a, OperandPtr b) : op(op), a(std::move(a)), b(std::move(b)) {}
    Tri eval(const RowSet& rows, int row) const override
    {
        const Val x = a->eval(rows, row);
        if (x.kind == Val::Null)
            return Tri::Unknown;
        const Val y = b->eval(rows, row);
        if (y.kind == Val::Null)
            return Tri::Unknown;
        const int c = compareValues(x, y, sx, sy);
        bool r = false;
        switch (op) {
        case Op::Eq: r = c == 0; break;
        case Op::Ne: r = c != 0; break;
        case Op::Lt: r = c < 0; break;
        case Op::Le: r = c <= 0; break;
        case Op::Gt: r = c > 0; break;
        case Op::Ge: r = c >= 0; break;
        }
        return r ? Tri::True : Tri::False;
    }
    Op op;
    OperandPtr a, b;
    mutable std::u32string sx, sy;
};

// Both markers lie above 0x10FFFF, the last Unicode code point, so no character of a text can
// equal them. That lets a pattern hold a literal '%' next to a wildcard.
constexpr char32_t kAnyRun = 0xFFFFFFFF;  // %
constexpr char32_t kAnyOne = 0xFFFFFFFE;  // _

// Matches the whole text, stepping back only to the latest '%'. For "abcbd" and "%bd", the 'b' at
// index 1 matches but 'c' is not 'd', so the '%' takes more; the retry from index 3 matches "bd"
// and reaches the end. Earlier '%' need no retry, as their shortest match leaves the most text for
// the rest. Trailing blanks count here, unlike with '='.
static bool likeMatch(std::u32string_view s, std::u32string_view p)
{
    size_t si = 0, pi = 0, star = std::u32string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == kAnyRun) {
            // Remembers the '%' and where its run begins; at first the run is empty.
            star = pi++;
            mark = si;
        } else if (pi < p.size() && (p[pi] == kAnyOne || p[pi] == s[si])) {
            ++si;
            ++pi;
        } else if (star != std::u32string_view::npos) {
            // Lets the latest '%' swallow one more character, then retries the pattern from just
            // behind it.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up, so the rest of the pattern may only be '%', each matching nothing.
    while (pi < p.size() && p[pi] == kAnyRun)
        ++pi;
    return pi == p.size();
}

struct Like : Node {
    // The body reads this->pattern because the parameter of the same name has already been moved
    // from.
    Like(OperandPtr a, std::u32string pattern, bool negated) : a(std::move(a)), pattern(std::move(pattern)), negated(negated)
    {
        // The panels' '%word%' is a plain search; spare it the general matcher.
        if (this->pattern.size() >= 2 && this->pattern.front() == kAnyRun && this->pattern.back() == kAnyRun) {
            // The inner part must hold no wildcard of its own. '%%' leaves an empty inner text,
            // which is found in every text, so it matches every non-NULL value.
            const std::u32string_view inner(this->pattern.data() + 1, this->pattern.size() - 2);
            if (inner.find(kAnyRun) == inner.npos && inner.find(kAnyOne) == inner.npos)
                contains = std::u32string(inner);
        }
    }
    Tri eval(const RowSet& rows, int row) const override
    {
        const Val x = a->eval(rows, row);
        if (x.kind == Val::Null)
            return Tri::Unknown;
        const std::u32string& s = textOf(x, scratch);
        const bool m = contains ? s.find(*contains) != s.npos : likeMatch(s, pattern);
        return (m != negated) ? Tri::True : Tri::False;
    }
    OperandPtr a;
    std::u32string pattern;
    // Unset means the general matcher is used; an empty text is a valid search and must not be
    // mistaken for that.
    std::optional<std::u32string> contains;
    bool negated;
    mutable std::u32string scratch;
};

// True on the first equal item. A NULL item turns "no match" into Unknown: with x = 2, both "x in
// (1, null)" and "x not in (1, null)" are Unknown and the row is hidden, while x = 1 still gives
// True and False.
struct In : Node {
    In(OperandPtr a, std::vector<OperandPtr> list, bool negated) : a(std::move(a)), list(std::move(list)), negated(negated) {}
    Tri eval(const RowSet& rows, int row) const override
    {
        const Val x = a->eval(rows, row);
        if (x.kind == Val::Null)
            return Tri::Unknown;
        Tri r = Tri::False;
        for (const OperandPtr& o : list) {
            const Val y = o->eval(rows, row);
            if (y.kind == Val::Null)
                r = Tri::Unknown;
            else if (compareValues(x, y, sx, sy) == 0)
                return negated ? Tri::False : Tri::True;
        }
        return negated ? negate(r) : r;
    }
    OperandPtr a;
    std::vector<OperandPtr> list;
    bool negated;
    mutable std::u32string sx, sy;
};

// Never Unknown, which makes it the way to select NULL rows; '=' cannot do it.
struct IsNullTest : Node {
    IsNullTest(OperandPtr a, bool negated) : a(std::move(a)), negated(negated) {}
    Tri eval(const RowSet& rows, int row) const override
    {
        const bool isNull = a->eval(rows, row).kind == Val::Null;
        return (isNull != negated) ? Tri::True : Tri::False;
    }
    OperandPtr a;
    bool negated;
};

// False on either side wins even over Unknown, so the second condition is skipped once the first
// is False. An Unknown first side still needs the second evaluated.
struct And : Node {
    And(NodePtr a, NodePtr b) : a(std::move(a)), b(std::move(b)) {}
    Tri eval(const RowSet& rows, int row) const override
    {
        const Tri x = a->eval(rows, row);
        if (x == Tri::False)
            return Tri::False;
        const Tri y = b->eval(rows, row);
        if (y == Tri::False)
            return Tri::False;
        return (x == Tri::True && y == Tri::True) ? Tri::True : Tri::Unknown;
    }
    NodePtr a, b;
};

// The mirror of And: True on either side wins over Unknown, and only two False results give False.
struct Or : Node {
    Or(NodePtr a, NodePtr b) : a(std::move(a)), b(std::move(b)) {}
    Tri eval(const RowSet& rows, int row) const override
    {
        const Tri x = a->eval(rows, row);
        if (x == Tri::True)
            return Tri::True;
        const Tri y = b->eval(rows, row);
        if (y == Tri::True)
            return Tri::True;
        return (x == Tri::False && y == Tri::False) ? Tri::False : Tri::Unknown;
    }
    NodePtr a, b;
};

// Unknown stays Unknown, so "not (x = 5)" hides rows with a NULL x just as "x = 5" does.
struct Not : Node {
    explicit Not(NodePtr a) : a(std::move(a)) {}
    Tri eval(const RowSet& rows, int row) const override { return negate(a->eval(rows, row)); }
    NodePtr a;
};

// ---------------------------------------------------------------- parser

struct Token {
    // Keywords have no type of their own: they arrive as Ident and are recognised by the grammar.
    // A Bracketed name is never taken for a keyword, so [like] can name a field.
    enum Type { End, Ident, Bracketed, String, Number, Oper, LParen, RParen, Comma, Minus } type = End;
    QString text;
    qsizetype pos = 0;
};

// Recursive descent with one token of look-ahead: tok_ is the token not yet consumed, and pos_ is
// where the next begins. The text and the fields are held by reference and must outlive the
// parser; the tree it returns refers to neither.
class Parser {
public:
    Parser(const QString& text, const RowSet& fields) : src_(text), fields_(fields) { advance(); }

    NodePtr parseAll()
    {
        NodePtr n = parseOr();
        // Text left over after a complete condition is an error, as the ')' in "a = 1)".
        if (tok_.type != Token::End)
            fail(QStringLiteral("unexpected '%1'").arg(tok_.text));
        return n;
    }

private:
    // Reports the start of the current token, counted from 1. Callers therefore check a token
    // before advancing past it.
    [[noreturn]] void fail(const QString& what) const
    {
        throw DbError(QStringLiteral("Invalid filter \"%1\": %2 at position %3").arg(src_, what).arg(tok_.pos + 1));
    }

    void advance()
    {
        const qsizetype n = src_.size();
        while (pos_ < n && src_[pos_].isSpace())
            ++pos_;
        // Clearing the token first leaves type End when the text is used up, and pos is set before
        // any failure below can report it.
        tok_ = Token();
        tok_.pos = pos_;
        if (pos_ >= n)
            return;
        const QChar c = src_[pos_];
        if (c == u'\'') {
            QString s;
            ++pos_;
            for (;;) {
                if (pos_ >= n)
                    fail(QStringLiteral("unterminated text literal"));
                if (src_[pos_] == u'\'') {
                    // A doubled quote stands for one quote, so 'it''s' reads as it's; a single one
                    // closes the literal.
                    if (pos_ + 1 < n && src_[pos_ + 1] == u'\'') {
                        s.append(u'\'');
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                s.append(src_[pos_++]);
            }
            tok_.type = Token::String;
            tok_.text = s;
        } else if (c == u'[') {
            // The name runs to the first ']', so it may hold blanks or signs but no ']' itself.
            const qsizetype close = src_.indexOf(u']', pos_ + 1);
            if (close < 0)
                fail(QStringLiteral("unterminated [name]"));
            tok_.type = Token::Bracketed;
            tok_.text = src_.mid(pos_ + 1, close - pos_ - 1).trimmed();
            pos_ = close + 1;
        } else if (c.isDigit() || (c == u'.' && pos_ + 1 < n && src_[pos_ + 1].isDigit())) {
            const qsizetype start = pos_;
            // Collects digits and dots loosely; numberLiteral decides later whether the result is
            // a number.
            while (pos_ < n && (src_[pos_].isDigit() || src_[pos_] == u'.'))
                ++pos_;
            if (pos_ < n && (src_[pos_] == u'e' || src_[pos_] == u'E')) {
                qsizetype e = pos_ + 1;
                if (e < n && (src_[e] == u'+' || src_[e] == u'-'))
                    ++e;
                // The exponent is taken only when a digit follows. In "1e" the number ends at 1
                // and the 'e' becomes the next token.
                if (e < n && src_[e].isDigit()) {
                    pos_ = e;
                    while (pos_ < n && src_[pos_].isDigit())
                        ++pos_;
                }
            }
            tok_.type = Token::Number;
            tok_.text = src_.mid(start, pos_ - start);
        } else if (c.isLetter() || c == u'_' || c == u'@' || c == u'#') {
            const qsizetype start = pos_;
            // A dot belongs to the name, so "t.code" is one token and is looked up whole.
            while (pos_ < n && (src_[pos_].isLetterOrNumber() || src_[pos_] == u'_' || src_[pos_] == u'.'
                                || src_[pos_] == u'@' || src_[pos_] == u'#' || src_[pos_] == u'$'))
                ++pos_;
            tok_.type = Token::Ident;
            tok_.text = src_.mid(start, pos_ - start);
        } else if (c == u'(' || c == u')' || c == u',' || c == u'-') {
            tok_.type = c == u'(' ? Token::LParen : c == u')' ? Token::RParen : c == u',' ? Token::Comma : Token::Minus;
            tok_.text = QString(c);
            ++pos_;
        } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            QString op(c);
            ++pos_;
            // Joins <>, <=, >= and !=. A '=' is never extended, so "==" gives two tokens and fails
            // where a value is expected.
            if (pos_ < n && ((c == u'<' && (src_[pos_] == u'>' || src_[pos_] == u'=')) || (c == u'>' && src_[pos_] == u'=')
                             || (c == u'!' && src_[pos_] == u'=')))
                op.append(src_[pos_++]);
            if (op == u"!")
                fail(QStringLiteral("unexpected '!'"));
            tok_.type = Token::Oper;
            tok_.text = op;
        } else {
            tok_.text = QString(c);
            fail(QStringLiteral("unexpected '%1'").arg(c));
        }
    }

    bool isKeyword(const char* kw) const
    {
        return tok_.type == Token::Ident && tok_.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool acceptKeyword(const char* kw)
    {
        if (!isKeyword(kw))
            return false;
        advance();
        return true;
    }
    void expect(Token::Type t, const char* what)
    {
        if (tok_.type != t)
            fail(tok_.type == Token::End ? QStringLiteral("%1 expected, end of text found").arg(QLatin1String(what))
                                         : QStringLiteral("%1 expected").arg(QLatin1String(what)));
        advance();
    }

    // One function per precedence level, "or" binding loosest: "a = 1 or b = 2 and c = 3" becomes
    // Or(a, And(b, c)). Chains nest to the left, which keeps evaluation in written order.
    NodePtr parseOr()
    {
        NodePtr n = parseAnd();
        while (acceptKeyword("or"))
            n = std::make_unique<Or>(std::move(n), parseAnd());
        return n;
    }
    NodePtr parseAnd()
    {
        NodePtr n = parseNot();
        while (acceptKeyword("and"))
            n = std::make_unique<And>(std::move(n), parseNot());
        return n;
    }
    // Binds tighter than "and": "not a = 1 and b = 2" negates only the first comparison. The
    // recursion accepts repeated "not".
    NodePtr parseNot()
    {
        if (acceptKeyword("not"))
            return std::make_unique<Not>(parseNot());
        return parsePredicate();
    }

    NodePtr parsePredicate()
    {
        // A parenthesis here groups a condition, not a value, so "(a) = 1" is rejected.
        if (tok_.type == Token::LParen) {
            advance();
            NodePtr n = parseOr();
            expect(Token::RParen, "')'");
            return n;
        }
        OperandPtr a = parseOperand();
        if (tok_.type == Token::Oper) {
            // Copied because advance() replaces the token.
            const QString op = tok_.text;
            advance();
            const Op o = op == u"=" ? Op::Eq
                         : (op == u"<>" || op == u"!=") ? Op::Ne
                         : op == u"<" ? Op::Lt
                         : op == u"<=" ? Op::Le
                         : op == u">" ? Op::Gt
                                      : Op::Ge;
            return std::make_unique<Compare>(o, std::move(a), parseOperand());
        }
        if (acceptKeyword("is")) {
            const bool negated = acceptKeyword("not");
            if (!acceptKeyword("null"))
                fail(QStringLiteral("'null' expected"));
            return std::make_unique<IsNullTest>(std::move(a), negated);
        }
        // This "not" belongs to the like or in that follows; the one before a condition was
        // handled in parseNot. If neither follows, the failure at the end is reached.
        const bool negated = acceptKeyword("not");
        if (acceptKeyword("like")) {
            // Only a literal is accepted, because the pattern is compiled once here instead of per
            // row.
            if (tok_.type != Token::String)
                fail(QStringLiteral("a quoted pattern expected after like"));
            std::u32string written;
            collation::fold(tok_.text, written);
            advance();
            char32_t escape = 0;
            if (acceptKeyword("escape")) {
                if (tok_.type != Token::String || tok_.text.size() != 1)
                    fail(QStringLiteral("one quoted character expected after escape"));
                std::u32string folded;
                // The escape character is folded too, since the pattern already is: an escape 'A'
                // has to be found as 'a'.
                collation::fold(tok_.text, folded);
                escape = folded.empty() ? 0 : folded.front();
                advance();
            }
            std::u32string pattern;
            for (size_t i = 0; i < written.size(); ++i) {
                const char32_t ch = written[i];
                // With escape '!', the pattern '50!%%' becomes 5, 0, a literal '%' and a run
                // marker, so it matches texts that start with "50%".
                if (escape && ch == escape) {
                    if (++i == written.size())
                        fail(QStringLiteral("the pattern ends with its escape character"));
                    pattern.push_back(written[i]);  // taken as it stands
                } else {
                    pattern.push_back(ch == U'%' ? kAnyRun : ch == U'_' ? kAnyOne : ch);
                }
            }
            return std::make_unique<Like>(std::move(a), std::move(pattern), negated);
        }
        if (acceptKeyword("in")) {
            expect(Token::LParen, "'('");
            std::vector<OperandPtr> list;
            for (;;) {
                // Items may be any operand, fields included. At least one is required: "in ()"
                // fails because ')' is not a value.
                list.push_back(parseOperand());
                if (tok_.type != Token::Comma)
                    break;
                advance();
            }
            expect(Token::RParen, "')'");
            return std::make_unique<In>(std::move(a), std::move(list), negated);
        }
        fail(tok_.type == Token::End ? QStringLiteral("a comparison expected, end of text found")
                                     : QStringLiteral("a comparison expected"));
    }

    // Consumes exactly one value. There is no arithmetic: a minus is accepted only directly before
    // a number literal.
    OperandPtr parseOperand()
    {
        switch (tok_.type) {
        case Token::Minus: {
            advance();
            if (tok_.type != Token::Number)
                fail(QStringLiteral("a number expected after '-'"));
            OperandPtr l = numberLiteral(QLatin1Char('-') + tok_.text);
            advance();
            return l;
        }
        case Token::Number: {
            OperandPtr l = numberLiteral(tok_.text);
            advance();
            return l;
        }
        case Token::String: {
            OperandPtr l = LiteralOperand::text(tok_.text);
            advance();
            return l;
        }
        case Token::Bracketed:
            return fieldOperand();
        case Token::Ident:
            break;
        default:
            fail(tok_.type == Token::End ? QStringLiteral("a value expected, end of text found")
                                         : QStringLiteral("a value expected"));
        }
        // "x = null" parses but is Unknown for every row; "is null" is the test that works. A
        // field named null must be written in brackets.
        if (acceptKeyword("null"))
            return LiteralOperand::null();
        if (isKeyword("isnull")) {
            advance();
            expect(Token::LParen, "'('");
            OperandPtr a = parseOperand();
            expect(Token::Comma, "','");
            OperandPtr b = parseOperand();
            expect(Token::RParen, "')'");
            return std::make_unique<IsNullFunction>(std::move(a), std::move(b));
        }
        // Stops a reserved word from being looked up as a field, which would give a misleading
        // "not found" message for a text such as "a = and".
        for (const char* kw : {"and", "or", "not", "like", "in", "is"})
            if (isKeyword(kw))
                fail(QStringLiteral("a value expected before '%1'").arg(tok_.text));
        // A field called true or false takes precedence over the constant. The constants are the
        // numbers 1 and 0.
        if (fields_.indexOf(tok_.text) < 0 && (isKeyword("true") || isKeyword("false"))) {
            const bool t = isKeyword("true");
            advance();
            return LiteralOperand::number(t ? 1 : 0, t ? QStringLiteral("1") : QStringLiteral("0"));
        }
        return fieldOperand();
    }

    OperandPtr numberLiteral(const QString& written)
    {
        const std::optional<double> v = parseNumber(written);
        if (!v)
            fail(QStringLiteral("'%1' is not a number").arg(written));
        return LiteralOperand::number(*v, written);
    }

    // An unknown name throws here, while parsing, so evaluation never meets one. Column index and
    // type are fixed at this point, so the filter fits only rows with this same field layout.
    OperandPtr fieldOperand()
    {
        const int col = fields_.indexOf(tok_.text);
        if (col < 0)
            throw DbError(QStringLiteral("Field '%1' not found (filter \"%2\")").arg(tok_.text, src_));
        advance();
        return std::make_unique<FieldOperand>(col, fields_.field(col).type);
    }

    const QString& src_;
    const RowSet& fields_;
    qsizetype pos_ = 0;
    Token tok_;
};

}  // namespace filter_detail

// ---------------------------------------------------------------- Filter

using namespace filter_detail;

// Defaulted here because Node is a complete type in this file, which destroying the owned tree
// requires.
Filter::Filter() = default;
Filter::~Filter() = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;

// A blank text gives an empty filter, which every row passes. Malformed text throws before
// anything is returned, so a caller's existing filter is untouched.
Filter Filter::parse(const QString& text, const RowSet& fields)
{
    Filter f;
    if (text.trimmed().isEmpty())
        return f;
    Parser p(text, fields);
    f.root_ = p.parseAll();
    return f;
}

// Builds the tree directly, so values need no quoting. Columns beyond the values given are tested
// for NULL, as value(i) is then invalid, and an empty column list matches every row.
Filter Filter::equals(const RowSet& fields, const QList<int>& columns, const QVariantList& values, bool partialKey)
{
    Filter f;
    for (int i = 0; i < columns.size(); ++i) {
        const int col = columns[i];
        const QVariant& v = values.value(i);
        auto field = std::make_unique<FieldOperand>(col, fields.field(col).type);
        NodePtr n;
        if (!v.isValid() || v.isNull()) {
            // A comparison with a NULL literal would be Unknown and never match, so NULL is looked
            // for with the null test.
            n = std::make_unique<IsNullTest>(std::move(field), false);
        } else if (partialKey && v.typeId() == QMetaType::QString) {
            std::u32string pattern;
            collation::fold(v.toString(), pattern);  // taken literally: a % of the value is no wildcard
            // The value followed by a run makes a prefix match: "ab" finds "Abc". Values that are
            // not strings use equality even with partialKey.
            pattern.push_back(kAnyRun);
            n = std::make_unique<Like>(std::move(field), std::move(pattern), false);
        } else {
            n = std::make_unique<Compare>(Op::Eq, std::move(field), LiteralOperand::fromVariant(v));
        }
        f.root_ = f.root_ ? std::make_unique<And>(std::move(f.root_), std::move(n)) : std::move(n);
    }
    return f;
}

// Unknown counts as no match at this last step only. The row must come from a store laid out like
// the one the filter was built for.
bool Filter::matches(const RowSet& rows, int row) const
{
    return !root_ || root_->eval(rows, row) == Tri::True;
}

}  // namespace db
