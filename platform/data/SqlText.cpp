/*
 * Splits SQL batches, runs the procedure calls in them, and rewrites statements into the dialect
 * and parameter style of the database. runBatch sends each statement through parseExec first: an
 * exec goes to the registered procedure, anything else to the caller's callback. The rewriters
 * walk the text once from token to token, copying literals and comments unchanged, so that only
 * real names, calls and parameters are altered. Nothing here parses SQL fully; each decision rests
 * on a token and its neighbours. The map of name spellings is shared by the whole process and has
 * no lock.
 */
#include "platform/data/SqlText.h"

#include <QRegularExpression>

namespace db::sqltext {

QStringList splitBatch(const QString& sql)
{
    // Nearly every statement comes alone.
    if (!sql.contains(u';')) {
        QString s = sql.trimmed();
        return s.isEmpty() ? QStringList() : QStringList{std::move(s)};
    }
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = sql.size();
    // Takes the text from start up to end and moves start past the semicolon. Blank pieces are
    // dropped, so "a; ;b" gives "a" and "b".
    auto flush = [&](qsizetype end) {
        const QString s = sql.mid(start, end - start).trimmed();
        if (!s.isEmpty())
            out.append(s);
        start = end + 1;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // A semicolon inside a literal or a quoted name does not end the statement.
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            for (++i; i < n; ++i) {
                if (sql[i] == close) {
                    // A doubled quote stands for one quote inside the literal, so 'a'';b' is read
                    // to its last quote. Brackets end at the first closing one.
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(sql[i] == u'*' && sql[i + 1] == u'/'))
                ++i;
            // Leaves i on the closing slash, and the loop's own step moves past it. An unclosed
            // comment runs to the end of the text.
            ++i;
        } else if (c == u'$' && i + 1 < n && sql[i + 1] == u'$') {
            // a server function's body, which holds statements of its own
            const qsizetype end = sql.indexOf(QStringLiteral("$$"), i + 2);
            // Stops on the second dollar sign of the closing pair; without a closing pair, the
            // rest belongs to this statement.
            i = end < 0 ? n : end + 1;
        } else if (c == u';') {
            flush(i);
        }
    }
    // The last statement need not end in a semicolon.
    flush(n);
    return out;
}

namespace {

// "select [distinct] top N ..." -> "select [distinct] ... limit N" (the statement's own select
// only; the limit goes on a line of its own so a trailing comment cannot swallow it).
QString topToLimit(const QString& sql)
{
    // Anchored at the start, so a top in a subquery is left alone: "select distinct top 5 a from
    // t" becomes "select distinct a from t", then "limit 5" on the next line.
    static const QRegularExpression top(
        QStringLiteral("^(\\s*select\\s+(?:distinct\\s+)?)top\\s+(\\d+)\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = top.match(sql);
    if (!m.hasMatch())
        return sql;
    return m.captured(1) + sql.mid(m.capturedEnd(0)) + QStringLiteral("\nlimit ") + m.captured(2);
}

QString rewriteCalls(const QString& sql)
{
    // Each round takes the token from i to j and copies it, unless a branch has written a
    // replacement and continued. "select dbo.F(isnull(a, 'left('))" becomes "select F(ifnull(a,
    // 'left('))".
    QString out;
    const qsizetype n = sql.size();
    out.reserve(n);
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        qsizetype j = i + 1;
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            // Steps over a doubled quote as a pair and stops at a single one, which the line below
            // includes in the token.
            while (j < n && !(sql[j] == close && !(close != u']' && j + 1 < n && sql[j + 1] == close)))
                j += (close != u']' && sql[j] == close) ? 2 : 1;
            j = qMin(n, j + 1);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (j < n && sql[j] != u'\n')
                ++j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = end < 0 ? n : end + 2;
        } else if (c.isLetter() || c == u'_') {
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            qsizetype k = j;
            while (k < n && sql[k].isSpace())
                ++k;
            // Only a name followed by a parenthesis is a call. Without this test the left of "left
            // join" would be renamed too.
            const bool call = k < n && sql[k] == u'(';
            // dbo.F(...): the embedded database has one schema, so the owner goes.
            if (word.compare(u"dbo", Qt::CaseInsensitive) == 0 && j < n && sql[j] == u'.') {
                i = j + 1;
                continue;
            }
            if (call) {
                static const QList<QPair<QString, QString>> renames{
                    {QStringLiteral("isnull"), QStringLiteral("ifnull")},
                    {QStringLiteral("left"), QStringLiteral("tsql_left")},
                    {QStringLiteral("right"), QStringLiteral("tsql_right")}};
                bool renamed = false;
                for (const auto& r : renames) {
                    if (word.compare(r.first, Qt::CaseInsensitive) == 0) {
                        out += r.second;
                        renamed = true;
                        break;
                    }
                }
                if (renamed) {
                    i = j;
                    continue;
                }
            }
        }
        out += QStringView(sql).mid(i, j - i);
        i = j;
    }
    return out;
}

}  // namespace

QString rewriteForSqlite(const QString& sql)
{
    return rewriteCalls(topToLimit(sql));
}

BatchResult runBatch(Connection& owner, const QString& sql, const Params& params,
                     const std::function<void(const QString&, BatchResult&)>& statement)
{
    BatchResult result;
    for (const QString& st : splitBatch(sql)) {
        ExecCall call;
        // parseExec returns false for any other statement and throws for an exec it cannot read.
        // An exception ends the batch here, after the earlier statements have run.
        if (parseExec(st, params, &call)) {
            const Procedure* proc = findProcedure(call.name);
            if (!proc)
                throw DbError(QStringLiteral("Could not find stored procedure '%1'").arg(call.name));
            std::optional<RowSet> rows = (*proc)(owner, call.args);
            // The first procedure to return rows supplies the result, unless a statement before it
            // already did. Later procedures still run, but their rows are dropped.
            if (rows && !result.rows)
                result.rows = std::move(rows);
            continue;
        }
        statement(st, result);
    }
    return result;
}

static bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Shared by both server styles. With postgres set, parameters become $1, $2 and so on, and
// brackets and isnull are translated; otherwise parameters become question marks and the rest
// stays. Each occurrence of a parameter gets its own entry: ":x or :x" lists x twice, so values
// must be bound in the order of params.
static ServerStatement rewrite(const QString& sql, bool postgres)
{
    ServerStatement out;
    QString& t = out.text;
    const qsizetype n = sql.size();
    t.reserve(n + 16);
    // Records how a mixed-case name was written, because PostgreSQL folds unquoted names to lower
    // case. The first spelling met is kept, and names already in lower case need no entry.
    auto remember = [&](QStringView word) {
        const QString lower = word.toString().toLower();
        if (lower != word && !out.spellings.contains(lower))
            out.spellings.insert(lower, word.toString());
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        qsizetype j = i + 1;
        if (c == u'\'') {
            while (j < n && !(sql[j] == u'\'' && !(j + 1 < n && sql[j + 1] == u'\'')))
                j += sql[j] == u'\'' ? 2 : 1;
            j = qMin(n, j + 1);
        } else if (c == u'"') {
            while (j < n && sql[j] != u'"')
                ++j;
            j = qMin(n, j + 1);
        } else if (postgres && c == u'[' && !(i > 0 && isWordChar(sql[i - 1]))) {
            // Reached only when no word character stands before the bracket; an array subscript
            // such as a[1] is copied as it is.
            while (j < n && sql[j] != u']')
                ++j;
            const QStringView name = QStringView(sql).mid(i + 1, j - i - 1);
            remember(name);
            t += u'"';
            // Quoted names are not folded by the server, so this is done here to match tables
            // created with unquoted names. [Order] becomes "order", which also lets a reserved
            // word serve as a name.
            t += name.toString().toLower().replace(u'"', QStringLiteral("\"\""));
            t += u'"';
            i = qMin(n, j + 1);
            continue;
        } else if (c == u'$' && i + 1 < n && sql[i + 1] == u'$') {
            const qsizetype end = sql.indexOf(QStringLiteral("$$"), i + 2);
            // The whole body is copied untouched, so colons and names inside it are not rewritten.
            j = end < 0 ? n : end + 2;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (j < n && sql[j] != u'\n')
                ++j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = end < 0 ? n : end + 2;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')
                   && !(i > 0 && sql[i - 1] == u':')) {
            // A colon pair is a cast, not a parameter: in a::text the first colon has no letter
            // after it and the second has a colon before it.
            while (j < n && isWordChar(sql[j]))
                ++j;
            out.params.append(sql.mid(i + 1, j - i - 1));
            if (!postgres) {
                t += u'?';
                i = j;
                continue;
            }
            const QString ref = QLatin1Char('$') + QString::number(out.params.size());
            qsizetype k = j;
            while (k < n && sql[k].isSpace())
                ++k;
            // In "$1 is null" nothing tells PostgreSQL the parameter's type, and it would reject
            // the statement. The cast supplies one: ":x is null" becomes "cast($1 as text) is
            // null". The last test makes sure that "is" is a whole word.
            const bool tested = k + 2 <= n && QStringView(sql).mid(k, 2).compare(u"is", Qt::CaseInsensitive) == 0
                                && (k + 2 == n || !isWordChar(sql[k + 2]));
            t += tested ? QStringLiteral("cast(%1 as text)").arg(ref) : ref;
            i = j;
            continue;
        } else if (c.isLetter() || c == u'_') {
            while (j < n && isWordChar(sql[j]))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            qsizetype k = j;
            while (k < n && sql[k].isSpace())
                ++k;
            if (postgres && k < n && sql[k] == u'('
                && (word.compare(u"isnull", Qt::CaseInsensitive) == 0 || word.compare(u"ifnull", Qt::CaseInsensitive) == 0)) {
                t += QStringLiteral("coalesce");
                i = j;
                continue;
            }
            // Keywords are recorded as well, since a word's role is not known here.
            remember(word);
        }
        t += QStringView(sql).mid(i, j - i);
        i = j;
    }
    return out;
}

ServerStatement rewriteForServer(const QString& sql)
{
    // The limit clause is put in place first, so the token pass runs over the final statement.
    return rewrite(topToLimit(sql), true);
}

ServerStatement markParameters(const QString& sql)
{
    return rewrite(sql, false);
}

static QHash<QString, QString>& spellingMap()
{
    static QHash<QString, QString> map;
    return map;
}

void registerSpellings(const QStringList& names)
{
    for (const QString& name : names) {
        const QString lower = name.toLower();
        // The first registered spelling stays. Names in lower case are skipped because spelling()
        // returns its argument when it finds nothing.
        if (lower != name && !spellingMap().contains(lower))
            spellingMap().insert(lower, name);
    }
}

QString spelling(const QString& lowerName)
{
    return spellingMap().value(lowerName, lowerName);
}

QVariant paramValue(const Params& params, QStringView name)
{
    // The first match counts, and comparing lengths first rejects most names cheaply. A missing
    // parameter throws instead of passing as NULL; one given with a null value is returned as
    // null.
    for (const auto& kv : params)
        if (kv.first.size() == name.size() && QStringView(kv.first).compare(name, Qt::CaseInsensitive) == 0)
            return kv.second;
    throw DbError(QStringLiteral("Parameter :%1 has no value").arg(name));
}

namespace {

// A cursor over the statement, which it only refers to, so the text must outlive it. A word
// includes dots and the @ and # signs, so "dbo.Name" and "@arg" come out whole; it is empty when
// something else comes next.
struct Reader {
    const QString& s;
    qsizetype i = 0;
    void skipSpace()
    {
        while (i < s.size() && s[i].isSpace())
            ++i;
    }
    bool atEnd()
    {
        skipSpace();
        return i >= s.size();
    }
    QStringView wordView()
    {
        skipSpace();
        const qsizetype b = i;
        while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'.' || s[i] == u'@' || s[i] == u'#'))
            ++i;
        return QStringView(s).mid(b, i - b);
    }
    QString word() { return wordView().toString(); }
};

[[noreturn]] void malformed(const QString& stmt)
{
    throw DbError(QStringLiteral("Malformed procedure call: %1").arg(stmt.left(200)));
}

// Reads one value and leaves the cursor just behind it, where parseExec expects a comma or the
// end.
QVariant readValue(Reader& r, const Params& params, const QString& stmt)
{
    r.skipSpace();
    if (r.i >= r.s.size())
        malformed(stmt);
    const QChar c = r.s[r.i];
    if (c == u'N' && r.i + 1 < r.s.size() && r.s[r.i + 1] == u'\'')
        ++r.i;  // N'unicode text'
    if (r.s[r.i] == u'\'') {
        // Mostly a plain text: taken whole up to its closing quote.
        const qsizetype close = r.s.indexOf(u'\'', r.i + 1);
        // Fails for 'it''s', where the quote found is followed by another, and for an unclosed
        // text. The loop below handles both, joining the pair into one quote or reporting the
        // error.
        if (close > r.i && (close + 1 >= r.s.size() || r.s[close + 1] != u'\'')) {
            const QString plain = r.s.mid(r.i + 1, close - r.i - 1);
            r.i = close + 1;
            return plain;
        }
        QString v;
        for (++r.i; r.i < r.s.size(); ++r.i) {
            if (r.s[r.i] == u'\'') {
                if (r.i + 1 < r.s.size() && r.s[r.i + 1] == u'\'') {
                    v += u'\'';
                    ++r.i;
                    continue;
                }
                ++r.i;
                return v;
            }
            v += r.s[r.i];
        }
        malformed(stmt);
    }
    if (c == u':') {
        ++r.i;
        const QString name = r.word();
        if (name.isEmpty())
            malformed(stmt);
        return paramValue(params, name);
    }
    const qsizetype b = r.i;
    // A bare value ends at a comma or space. The narrowest reading wins: 12 becomes an integer,
    // 1.5 and whole numbers too large for 64 bits become doubles, and other words are refused.
    while (r.i < r.s.size() && r.s[r.i] != u',' && !r.s[r.i].isSpace())
        ++r.i;
    const QString tok = r.s.mid(b, r.i - b);
    if (tok.compare(u"null", Qt::CaseInsensitive) == 0)
        return QVariant();
    bool ok = false;
    const qint64 iv = tok.toLongLong(&ok);
    if (ok)
        return QVariant(iv);
    const double dv = tok.toDouble(&ok);
    if (ok)
        return QVariant(dv);
    malformed(stmt);
}

}  // namespace

// False means the statement is not an exec, and out is untouched. Once the verb matches, errors
// throw, possibly with out partly filled. "exec dbo.P 5, @b = 'x'" gives name P, positional 5 and
// named b with x.
bool parseExec(const QString& statement, const Params& params, ExecCall* out)
{
    Reader r{statement};
    const QStringView verb = r.wordView();
    if (verb.compare(u"exec", Qt::CaseInsensitive) != 0 && verb.compare(u"execute", Qt::CaseInsensitive) != 0)
        return false;
    QString name = r.word();
    if (name.startsWith(u"dbo.", Qt::CaseInsensitive))
        name = name.mid(4);
    if (name.isEmpty())
        malformed(statement);
    out->name = name;
    out->args = ProcArgs();
    while (!r.atEnd()) {
        QString argName;
        if (r.s[r.i] == u'@') {
            // The word is an argument name only if an equals sign follows. Otherwise the cursor
            // goes back and readValue sees the @ itself, which it rejects as malformed.
            const qsizetype save = r.i;
            argName = r.word().mid(1);
            r.skipSpace();
            if (r.i < r.s.size() && r.s[r.i] == u'=') {
                ++r.i;
            } else {
                r.i = save;
                argName.clear();
            }
        }
        const QVariant v = readValue(r, params, statement);
        if (argName.isEmpty())
            out->args.positional.append(v);
        else
            out->args.named.append({argName, v});
        if (r.atEnd())
            break;
        if (r.s[r.i] != u',')
            malformed(statement);
        // A comma at the very end is accepted, because the loop then finds no more text.
        ++r.i;
    }
    return true;
}

}  // namespace db::sqltext
