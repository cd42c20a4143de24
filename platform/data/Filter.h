#pragma once
// An in-memory row condition in the syntax the search panels build, parsed once into a small
// tree whose field names are resolved to column indexes, then evaluated per row.
//
// Accepted:
//   Name='x'   Name<>'x'  Name!='x'  Qty>0  Qty<=1.5  Name>='a'   (=, <>, !=, <, <=, >, >=)
//   Name like '%x%'   Name not like 'ab_%'       (% any run, _ one character, nothing else special)
//   Name like '%10\%%' escape '\'               (the escape character makes the next one literal)
//   a and b   a or b   not a   (a)               (and binds tighter than or)
//   Name is null   Name is not null   Name in ('a','b')   Name not in (1,2)
//   isnull(Name,'0')='0'   [Name with blanks]   true / false / null   -3   1<>1
// Literals are quoted with ' and a quote inside is doubled; keywords ignore case; no blank is
// needed between a literal and the next keyword ('%a%'and ...).
//
// Comparison rules, those of the server's default collation so that the same text means the same
// thing in memory and in SQL: texts ignore case (Unicode case folding) and trailing blanks; LIKE
// ignores case but not blanks. A side that is numeric (a number field, a number literal, a bit)
// makes the comparison numeric when the other side reads as a number; a date field against a text
// that reads as a date compares dates; otherwise the two texts compare. NULL satisfies no
// comparison and no LIKE (three-valued logic: "not" of an unknown stays unknown), only "is null".
#include "platform/data/RowSet.h"

#include <memory>
#include <string>
#include <string_view>

namespace db {

namespace filter_detail {
struct Node;
}

class Filter {
public:
    Filter();  // empty: every row passes
    ~Filter();
    Filter(Filter&&) noexcept;
    Filter& operator=(Filter&&) noexcept;

    // Throws DbError naming the position for a malformed text and the name for an unknown field.
    // A blank text gives the empty filter.
    static Filter parse(const QString& text, const RowSet& fields);
    // Rows whose fields equal the values (NULL matches NULL); partialKey makes texts match by prefix.
    static Filter equals(const RowSet& fields, const QList<int>& columns, const QVariantList& values,
                         bool partialKey = false);

    bool isEmpty() const { return !root_; }
    // Not reentrant: evaluation reuses buffers held by the tree.
    bool matches(const RowSet& rows, int row) const;

private:
    std::unique_ptr<filter_detail::Node> root_;
};

// The text rule above, shared with sorting and locating.
namespace collation {
// Replaces out by the case-folded code points of the text.
void foldUtf8(std::string_view utf8, std::u32string& out);
void fold(QStringView text, std::u32string& out);
// Compares folded texts, trailing blanks ignored: <0, 0 or >0.
int compareFolded(std::u32string_view a, std::u32string_view b);
}  // namespace collation

}  // namespace db
