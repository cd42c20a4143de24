#include "database/functions/PinYin.h"

#include "platform/data/Registry.h"

#include <unicode/translit.h>
#include <unicode/uscript.h>

#include <QHash>
#include <QRegularExpression>

#include <memory>

namespace database::functions {

namespace {

// Creating the transliterator loads its rules, which costs far more than using it, and an
// instance must not be shared between threads: one per thread, made on first use.
const icu::Transliterator* transliterator()
{
    thread_local const std::unique_ptr<icu::Transliterator> t = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return t.get();
}

bool isHan(char32_t c)
{
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(UChar32(c), &status) == USCRIPT_HAN && U_SUCCESS(status);
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QString toQString(const icu::UnicodeString& u)
{
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

icu::UnicodeString toIcu(QStringView s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

// Initials of a run of Chinese characters. The run is read as a whole, so that a word's
// reading can depend on its neighbour (重庆 is chong qing); should the syllables not pair
// up with the characters, each character is read on its own.
QString runInitials(const QList<char32_t>& run, const QString& runText)
{
    const icu::Transliterator* t = transliterator();
    if (!t)
        return runText;
    icu::UnicodeString u = toIcu(runText);
    t->transliterate(u);
    const QStringList syllables = toQString(u).split(u' ', Qt::SkipEmptyParts);
    QString out;
    if (syllables.size() == run.size()) {
        for (qsizetype i = 0; i < run.size(); ++i) {
            const QChar first = syllables[i][0];
            out += isAsciiLetter(first.unicode()) ? first.toUpper() : QString::fromUcs4(&run[i], 1);
        }
        return out;
    }
    for (char32_t c : run) {
        icu::UnicodeString one = icu::UnicodeString(UChar32(c));
        t->transliterate(one);
        const QString s = toQString(one).trimmed();
        out += !s.isEmpty() && isAsciiLetter(s[0].unicode()) ? s[0].toUpper() : QString::fromUcs4(&c, 1);
    }
    return out;
}

}  // namespace

QString pinYinInitials(const QString& text)
{
    QString out;
    out.reserve(text.size());
    QList<char32_t> run;
    QString runText;
    // Lists are read again and again, and their names repeat: remember what was read.
    thread_local QHash<QString, QString> cache;
    const auto initialsOf = [&](const QList<char32_t>& r, const QString& rt) {
        const auto hit = cache.constFind(rt);
        if (hit != cache.cend())
            return *hit;
        if (cache.size() >= 20000)
            cache.clear();
        return *cache.insert(rt, runInitials(r, rt));
    };
    const auto flush = [&] {
        if (!run.isEmpty()) {
            out += initialsOf(run, runText);
            run.clear();
            runText.clear();
        }
    };
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype len = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            len = 2;
        }
        if (isHan(c)) {
            run.append(c);
            runText += QStringView(text).mid(i, len);
        } else {
            flush();
            out += QStringView(text).mid(i, len);
        }
        i += len;
    }
    flush();
    return out;
}

QList<QPair<QString, QString>> pinYinCharacters()
{
    QList<QPair<QString, QString>> out;
    const std::pair<char16_t, char16_t> ranges[] = {{0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}};
    for (const auto& [from, to] : ranges) {
        for (char32_t c = from; c <= to; ++c) {
            const QString ch = QString::fromUcs4(&c, 1);
            if (!isHan(c))
                continue;
            const QString initial = pinYinInitials(ch);
            if (initial != ch)
                out.append({ch, initial});
        }
    }
    return out;
}

QList<QPair<QString, QString>> pinYinWords()
{
    // The transliterator's context rules read "{X}' '?Y > ...": X before Y.
    QList<QPair<QString, QString>> out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, status));
    if (!t || U_FAILURE(status))
        return out;
    icu::UnicodeString rules;
    t->toRules(rules, false);
    static const QRegularExpression context(QStringLiteral(R"(^\{(\S+)\}' '\?(\S+?) >)"),
                                            QRegularExpression::MultilineOption);
    for (auto it = context.globalMatch(toQString(rules)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString word = m.captured(1) + m.captured(2);
        out.append({word, pinYinInitials(word)});
    }
    return out;
}

void registerPinYin()
{
    db::registerScalarFunction(QStringLiteral("getPinYin"), 1, [](const QVariantList& args) -> QVariant {
        const QVariant v = args.value(0);
        if (v.isNull())
            return {};
        return pinYinInitials(v.toString());
    });
}

}  // namespace database::functions
