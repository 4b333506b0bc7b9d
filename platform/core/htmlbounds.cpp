#include "htmlbounds.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace HtmlBounds {

namespace {

// One markup item of the text, read the way Qt's HTML reader reads it: every '<' begins
// a tag (blanks may follow it), "<!--" a comment up to "-->", "<!" a declaration up to
// '>'; a tag's name ends at a blank, '>', '<', '=' or "/>"; attribute values may be
// quoted (a '>' inside quotes does not end the tag); the tag ends at the next '>', and a
// '/' between its attributes and that '>' closes it at once.
struct Token {
    enum Kind { Text, Open, Close, Other } kind = Text;
    QString name;      // lower case, for Open and Close
    bool closed = false; // an Open tag closed at once ("<x/>")
    qsizetype from = 0;  // the text of a Text token; for an Open tag, where it ends
    qsizetype to = 0;
    struct Attribute {
        QString name;        // lower case
        qsizetype from = 0;  // the value, without its quotes
        qsizetype to = 0;
        qsizetype outerFrom = 0; // the value with its quotes
        qsizetype outerTo = 0;
    };
    QList<Attribute> attributes; // kept when the scanner is asked to
};

class Scanner
{
public:
    explicit Scanner(QStringView html, bool keepAttributes = false)
        : m_text(html), m_keepAttributes(keepAttributes)
    {
    }

    qsizetype position() const { return m_pos; }
    void moveTo(qsizetype pos) { m_pos = std::max(m_pos, pos); }

    bool next(Token &token)
    {
        if (m_pos >= m_text.size())
            return false;
        token = Token();
        if (m_text[m_pos] != u'<') {
            token.kind = Token::Text;
            token.from = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != u'<')
                ++m_pos;
            token.to = m_pos;
            return true;
        }
        ++m_pos;
        eatSpace();
        if (has(u'!')) {
            ++m_pos;
            token.kind = Token::Other;
            if (has(u'-') && has(u'-', 1)) {
                const qsizetype end = m_text.indexOf(u"-->", m_pos + 2);
                m_pos = end < 0 ? m_text.size() : end + 3;
            } else {
                skipPast(u'>');
            }
            return true;
        }
        if (has(u'/')) {
            ++m_pos;
            token.kind = Token::Close;
            token.name = word().toLower();
            skipPast(u'>');
            return true;
        }
        token.kind = Token::Open;
        token.name = word().toLower();
        if (m_pos < m_text.size() && m_text[m_pos].isSpace())
            attributes(m_keepAttributes ? &token.attributes : nullptr);
        while (m_pos < m_text.size() && m_text[m_pos] != u'>') {
            if (m_text[m_pos] == u'/')
                token.closed = true;
            ++m_pos;
        }
        if (m_pos < m_text.size())
            ++m_pos;
        token.to = m_pos;
        return true;
    }

private:
    bool has(QChar c, qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_text.size() && m_text[m_pos + ahead] == c;
    }

    void eatSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    void skipPast(QChar c)
    {
        while (m_pos < m_text.size() && m_text[m_pos++] != c) {
        }
    }

    QString word()
    {
        const qsizetype start = m_pos;
        if (has(u'"') || has(u'\'')) {
            const QChar quote = m_text[m_pos++];
            const qsizetype from = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != quote)
                ++m_pos;
            const qsizetype to = m_pos;
            if (m_pos < m_text.size())
                ++m_pos;
            return m_text.mid(from, to - from).toString();
        }
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == u'>' || c == u'<' || c == u'=' || c.isSpace() || (c == u'/' && has(u'>', 1)))
                break;
            ++m_pos;
        }
        return m_text.mid(start, m_pos - start).toString();
    }

    void attributes(QList<Token::Attribute> *kept)
    {
        while (m_pos < m_text.size()) {
            eatSpace();
            if (has(u'>') || has(u'/'))
                break;
            const qsizetype before = m_pos;
            const QString name = word();
            if (name.isEmpty()) {
                if (m_pos == before)
                    break;
                continue;
            }
            eatSpace();
            if (has(u'=')) {
                ++m_pos;
                eatSpace();
                Token::Attribute attribute;
                attribute.name = name.toLower();
                attribute.outerFrom = m_pos;
                const bool quoted = has(u'"') || has(u'\'');
                word();
                attribute.outerTo = m_pos;
                attribute.from = attribute.outerFrom + (quoted ? 1 : 0);
                attribute.to = std::max(attribute.from, attribute.outerTo - (quoted && m_text[m_pos - 1] == m_text[attribute.outerFrom] ? 1 : 0));
                if (kept)
                    kept->append(attribute);
            }
        }
    }

    QStringView m_text;
    bool m_keepAttributes = false;
    qsizetype m_pos = 0;
};

bool isOneOf(const QString &name, std::initializer_list<const char16_t *> names)
{
    return std::any_of(names.begin(), names.end(), [&name](const char16_t *n) { return name == n; });
}

// Elements that hold nothing: Qt's reader ends them where they begin.
bool holdsNothing(const QString &name)
{
    return isOneOf(name, {u"img", u"hr", u"br", u"meta"});
}

// The elements that Qt's reader places under the nearest open one of these, closing what
// lies between, whatever the styles say.
const QStringList &contextOf(const QString &name)
{
    static const QStringList none;
    static const QStringList row{QStringLiteral("tr")};
    static const QStringList rowGroup{QStringLiteral("table"), QStringLiteral("thead"), QStringLiteral("tbody"),
                                      QStringLiteral("tfoot")};
    static const QStringList table{QStringLiteral("table")};
    static const QStringList term{QStringLiteral("dt"), QStringLiteral("dl")};
    static const QStringList list{QStringLiteral("dl")};
    if (name == u"td" || name == u"th")
        return row;
    if (name == u"tr")
        return rowGroup;
    if (name == u"thead" || name == u"tbody" || name == u"tfoot" || name == u"caption")
        return table;
    if (name == u"dd")
        return term;
    if (name == u"dt")
        return list;
    return none;
}

} // namespace

int depth(QStringView html, int limit)
{
    QList<QString> open;
    int deepest = 0;
    Scanner scanner(html);
    Token token;
    while (scanner.next(token)) {
        if (token.kind == Token::Close) {
            for (qsizetype i = open.size() - 1; i >= 0; --i) {
                if (open[i] == token.name) {
                    open.resize(i);
                    break;
                }
            }
            continue;
        }
        if (token.kind != Token::Open || token.name.isEmpty() || token.closed || holdsNothing(token.name))
            continue;
        // A paragraph or list item right inside one of its kind ends it.
        if ((token.name == u"p" || token.name == u"li") && !open.isEmpty() && open.last() == token.name)
            open.removeLast();
        const QStringList &context = contextOf(token.name);
        if (!context.isEmpty()) {
            for (qsizetype i = open.size() - 1; i >= 0; --i) {
                if (context.contains(open[i])) {
                    open.resize(i + 1);
                    break;
                }
            }
        }
        open.append(token.name);
        deepest = std::max(deepest, int(open.size()));
        if (deepest > limit)
            return deepest;
    }
    return deepest;
}

QString flattened(QStringView html)
{
    QString text;
    QString skipping; // the element whose content is dropped
    Scanner scanner(html);
    Token token;
    while (scanner.next(token)) {
        switch (token.kind) {
        case Token::Text:
            if (skipping.isEmpty())
                text += html.mid(token.from, token.to - token.from);
            break;
        case Token::Open:
        case Token::Close:
            if (!skipping.isEmpty()) {
                if (token.kind == Token::Close && token.name == skipping)
                    skipping.clear();
                break;
            }
            if (token.kind == Token::Open && !token.closed
                && isOneOf(token.name, {u"style", u"script", u"title", u"head"})) {
                skipping = token.name;
                break;
            }
            if (isOneOf(token.name, {u"p", u"div", u"br", u"li", u"tr", u"h1", u"h2", u"h3", u"h4", u"h5",
                                     u"h6", u"pre", u"blockquote", u"hr", u"dt", u"dd", u"table"})
                && !text.endsWith(QLatin1String("<br>")))
                text += QLatin1String("<br>");
            break;
        case Token::Other:
            break;
        }
    }
    return text;
}

namespace {

// A number in a length: where it is written (in the text of a piece), how many pixels it
// means, and how many pixels one of it means (its unit).
struct Length {
    int piece = 0;
    qsizetype from = 0;
    qsizetype to = 0;
    double number = 0;   // as Qt reads it (infinite for "inf")
    double perUnit = 1;
    qsizetype unitLength = 0;
    double pixels = 0;
    double times = 2;    // how often it may add to the page's extent
    bool sheet = false;  // in a style sheet: may apply to every element
};

// Text read for lengths: a stretch of the HTML itself, or an attribute value whose
// character references were decoded (rewritten whole, quoted, when one of its lengths is
// cut down).
struct Piece {
    QString text;
    qsizetype from = 0; // what it stands for in the HTML
    qsizetype to = 0;
    bool decoded = false;
};

struct Survey {
    QList<Piece> pieces;
    QList<Length> lengths;
    double largestFont = 0; // font sizes and line heights, in pixels
    double fontLengths = 0;
    double elements = 0;
    double breaks = 1;     // places where a line may end
};

// Properties whose numbers are not lengths (weights, colours, states, names).
bool notALength(QStringView property)
{
    static const char16_t *const names[] = {u"font-weight", u"-qt-user-state", u"color", u"font-family",
                                            u"-qt-list-number-prefix", u"-qt-list-number-suffix",
                                            u"-qt-paragraph-type", u"white-space", u"text-align",
                                            u"text-decoration", u"font-style", u"font-variant",
                                            u"list-style-type", u"list-style", u"float", u"text-transform",
                                            u"page-break-before", u"page-break-after", u"direction",
                                            u"-qt-line-height-type", u"-qt-table-type", u"border-collapse"};
    for (const char16_t *name : names)
        if (property.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return true;
    return property.startsWith(u"background", Qt::CaseInsensitive) || property.endsWith(u"-color", Qt::CaseInsensitive)
        || property.endsWith(u"-style", Qt::CaseInsensitive) || property.contains(u"image", Qt::CaseInsensitive);
}

// Unit sizes known only once the whole page is read.
constexpr double Em = -1;
constexpr double Percent = -2;

// The number a token of a value stands for as Qt reads it (QString::toDouble, which also
// reads exponents and "inf"), the size of its unit in pixels (or Em, Percent) and how
// long the unit is written; false for anything else.
bool readNumber(QStringView token, double &number, double &perUnit, qsizetype &unitLength)
{
    static const struct {
        const char16_t *suffix;
        double pixels;
    } units[] = {{u"px", 1}, {u"pt", 96.0 / 72}, {u"pc", 16}, {u"in", 96}, {u"cm", 96 / 2.54},
                 {u"mm", 96 / 25.4}, {u"em", Em}, {u"ex", Em}, {u"%", Percent}};
    bool ok = false;
    number = token.toDouble(&ok);
    if (ok || std::isinf(number)) {
        perUnit = 1;
        unitLength = 0;
        return true;
    }
    for (const auto &unit : units) {
        const QStringView suffix(unit.suffix);
        if (token.size() > suffix.size() && token.endsWith(suffix, Qt::CaseInsensitive)) {
            number = token.chopped(suffix.size()).toDouble(&ok);
            if (!ok && !std::isinf(number))
                return false;
            perUnit = unit.pixels;
            unitLength = suffix.size();
            return true;
        }
    }
    return false;
}

bool tokenChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'.' || c == u'+' || c == u'-' || c == u'%' || c == u'_';
}

// The lengths in CSS: declarations alone (a style attribute) or a style sheet.
void surveyCss(Survey &survey, int piece, bool sheet)
{
    const QString &css = survey.pieces[piece].text;
    const qsizetype n = css.size();
    qsizetype i = 0;
    int braces = sheet ? 0 : 1;
    auto skipComment = [&]() {
        if (css[i] == u'/' && i + 1 < n && css[i + 1] == u'*') {
            const qsizetype end = css.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            return true;
        }
        return false;
    };
    auto skipString = [&]() {
        if (css[i] != u'"' && css[i] != u'\'')
            return false;
        const QChar quote = css[i++];
        while (i < n && css[i] != quote)
            i += css[i] == u'\\' ? 2 : 1;
        i = std::min(n, i + 1);
        return true;
    };
    while (i < n) {
        if (skipComment() || skipString())
            continue;
        const QChar c = css[i];
        if (c == u'{') {
            ++braces;
            ++i;
            continue;
        }
        if (c == u'}') {
            braces = std::max(sheet ? 0 : 1, braces - 1);
            ++i;
            continue;
        }
        if (braces == 0 || c.isSpace() || c == u';') {
            ++i;
            continue;
        }
        // A declaration: its property, then its value up to ';' or '}'.
        const qsizetype nameFrom = i;
        while (i < n && css[i] != u':' && css[i] != u';' && css[i] != u'{' && css[i] != u'}')
            ++i;
        if (i >= n || css[i] != u':')
            continue;
        const QStringView property = QStringView(css).mid(nameFrom, i - nameFrom).trimmed();
        ++i;
        const bool lengths = !notALength(property);
        const bool font = property.compare(u"font-size", Qt::CaseInsensitive) == 0
            || property.compare(u"font", Qt::CaseInsensitive) == 0
            || property.compare(u"line-height", Qt::CaseInsensitive) == 0;
        const bool indentSteps = property.compare(u"-qt-block-indent", Qt::CaseInsensitive) == 0
            || property.compare(u"-qt-list-indent", Qt::CaseInsensitive) == 0;
        while (i < n && css[i] != u';' && css[i] != u'}' && css[i] != u'{') {
            if (skipComment() || skipString())
                continue;
            if (css[i] == u'#') { // a colour
                ++i;
                while (i < n && tokenChar(css[i]))
                    ++i;
                continue;
            }
            if (!tokenChar(css[i])) {
                ++i;
                continue;
            }
            const qsizetype from = i;
            while (i < n && tokenChar(css[i]))
                ++i;
            if (i < n && css[i] == u'(' && QStringView(css).mid(from, i - from).compare(u"url", Qt::CaseInsensitive) == 0) {
                const qsizetype end = css.indexOf(u')', i);
                i = end < 0 ? n : end + 1;
                continue;
            }
            Length length;
            if (!lengths || !readNumber(QStringView(css).mid(from, i - from), length.number, length.perUnit, length.unitLength))
                continue;
            if (indentSteps && length.perUnit == 1)
                length.perUnit = 40; // an indent step
            length.piece = piece;
            length.from = from;
            length.to = i;
            length.sheet = sheet;
            if (font) {
                // A font size in ems or percent is of the font around it.
                if (length.perUnit < 0)
                    length.perUnit = length.perUnit == Em ? 16 : 0.16;
                // Adds to every line rather than to one element.
                survey.largestFont = std::max(survey.largestFont, std::abs(length.number) * length.perUnit);
                length.times = 0;
            }
            survey.lengths.append(length);
        }
    }
}

// Qt's reading of character references in attribute values, for the ones that can hide
// a number.
QString decodeReferences(QStringView value)
{
    QString text;
    for (qsizetype i = 0; i < value.size();) {
        if (value[i] != u'&') {
            text += value[i++];
            continue;
        }
        qsizetype end = i + 1;
        while (end < value.size() && (value[end].isLetterOrNumber() || value[end] == u'#'))
            ++end;
        const QStringView name = value.mid(i + 1, end - i - 1);
        const qsizetype next = end < value.size() && value[end] == u';' ? end + 1 : end;
        bool ok = false;
        uint code = 0;
        if (name.startsWith(u"#x", Qt::CaseInsensitive))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt(&ok, 10);
        static const struct {
            const char16_t *name;
            char16_t c;
        } named[] = {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''},
                     {u"nbsp", 0xa0}};
        if (!ok) {
            for (const auto &entry : named)
                if (name == QStringView(entry.name)) {
                    code = entry.c;
                    ok = true;
                }
        }
        if (ok && code > 0 && code <= 0x10ffff) {
            text += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
            i = next;
        } else {
            text += value[i++];
        }
    }
    return text;
}

// The page's extent if no length were above limit: lengths where they stand, line heights
// on every place a line may end.
double extent(const Survey &survey, double limit)
{
    double sum = 0;
    for (const Length &length : survey.lengths)
        sum += std::min(length.pixels, limit) * (length.sheet ? length.times * (survey.elements + 1) : length.times);
    const double lineHeight = std::max(24.0, std::min(survey.largestFont, limit) * 1.5);
    return sum + survey.breaks * lineHeight;
}

QString number(double value)
{
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString escapedValue(const QString &value)
{
    QString text = value;
    text.replace(u'&', QLatin1String("&amp;"));
    text.replace(u'"', QLatin1String("&quot;"));
    text.replace(u'<', QLatin1String("&lt;"));
    return u'"' + text + u'"';
}

} // namespace

QString saneLengths(const QString &html)
{
    Survey survey;
    Scanner scanner(html, true);
    Token token;
    QList<QList<int>> tables; // the lengths of each open table that every cell repeats
    auto addPiece = [&survey](QString text, qsizetype from, qsizetype to, bool decoded) {
        survey.pieces.append(Piece{std::move(text), from, to, decoded});
        return int(survey.pieces.size() - 1);
    };
    while (scanner.next(token)) {
        if (token.kind == Token::Text) {
            for (qsizetype i = token.from; i < token.to; ++i)
                if (html[i].isSpace() || html[i] == u'&')
                    ++survey.breaks;
            continue;
        }
        if (token.kind == Token::Close && token.name == u"table" && !tables.isEmpty())
            tables.removeLast();
        if (token.kind != Token::Open)
            continue;
        ++survey.elements;
        ++survey.breaks;
        const bool table = token.name == u"table";
        if (table)
            tables.append(QList<int>());
        if ((token.name == u"td" || token.name == u"th" || token.name == u"tr") && !tables.isEmpty())
            for (int index : std::as_const(tables.last()))
                survey.lengths[index].times += 2;
        for (const Token::Attribute &attribute : std::as_const(token.attributes)) {
            const bool style = attribute.name == u"style";
            const bool tableLength = table && isOneOf(attribute.name, {u"cellpadding", u"cellspacing", u"border"});
            if (!style && !tableLength && !isOneOf(attribute.name, {u"width", u"height", u"border"}))
                continue;
            const QStringView raw = QStringView(html).mid(attribute.from, attribute.to - attribute.from);
            const bool decoded = raw.contains(u'&');
            const int piece = decoded ? addPiece(decodeReferences(raw), attribute.outerFrom, attribute.outerTo, true)
                                      : addPiece(raw.toString(), attribute.from, attribute.to, false);
            if (style) {
                surveyCss(survey, piece, false);
                continue;
            }
            const QString &value = survey.pieces[piece].text;
            const QStringView trimmed = QStringView(value).trimmed();
            Length length;
            if (!readNumber(trimmed, length.number, length.perUnit, length.unitLength))
                continue;
            length.piece = piece;
            length.from = trimmed.data() - value.data();
            length.to = length.from + trimmed.size();
            if (tableLength) {
                tables.last().append(int(survey.lengths.size()));
                length.times = 0;
            }
            survey.lengths.append(length);
        }
        if (token.name == u"style" && !token.closed) {
            qsizetype end = html.indexOf(QLatin1String("</style"), token.to, Qt::CaseInsensitive);
            if (end < 0)
                end = html.size();
            surveyCss(survey, addPiece(html.mid(token.to, end - token.to), token.to, end, false), true);
            scanner.moveTo(end);
        }
    }

    // Ems and percentages: of the largest font size written.
    const double emPixels = std::clamp(survey.largestFont, 16.0, MaxLength);
    for (Length &length : survey.lengths) {
        if (length.perUnit == Em)
            length.perUnit = emPixels;
        else if (length.perUnit == Percent)
            length.perUnit = emPixels / 100;
        length.pixels = std::abs(length.number) * length.perUnit;
    }

    // The largest length that keeps the page within reach of Qt's layout.
    double limit = MaxLength;
    if (extent(survey, limit) > MaxExtent) {
        double low = MinLength;
        double high = MaxLength;
        for (int step = 0; step < 40 && high - low > 1; ++step) {
            const double middle = (low + high) / 2;
            (extent(survey, middle) > MaxExtent ? high : low) = middle;
        }
        limit = std::floor(low);
    }

    // Each length above the limit becomes the limit; everything else stays as written.
    QList<QList<const Length *>> cuts(survey.pieces.size());
    bool any = false;
    for (const Length &length : std::as_const(survey.lengths)) {
        if (!(length.pixels <= limit)) {
            cuts[length.piece].append(&length);
            any = true;
        }
    }
    if (!any)
        return html;
    QString result;
    result.reserve(html.size());
    qsizetype copied = 0;
    for (int p = 0; p < survey.pieces.size(); ++p) {
        if (cuts[p].isEmpty())
            continue;
        const Piece &piece = survey.pieces[p];
        QString text;
        qsizetype at = 0;
        for (const Length *length : std::as_const(cuts[p])) {
            text += QStringView(piece.text).mid(at, length->from - at);
            if (length->number < 0)
                text += u'-';
            text += number(limit / length->perUnit);
            text += QStringView(piece.text).mid(length->to - length->unitLength, length->unitLength);
            at = length->to;
        }
        text += QStringView(piece.text).mid(at);
        result += QStringView(html).mid(copied, piece.from - copied);
        result += piece.decoded ? escapedValue(text) : text;
        copied = piece.to;
    }
    result += QStringView(html).mid(copied);
    return result;
}

QString bounded(const QString &html)
{
    return tooDeep(html) ? flattened(html) : saneLengths(html);
}

} // namespace HtmlBounds
