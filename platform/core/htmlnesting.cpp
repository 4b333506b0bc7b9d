#include "htmlnesting.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace HtmlNesting {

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
    qsizetype from = 0;  // the text of a Text token
    qsizetype to = 0;
};

class Scanner
{
public:
    explicit Scanner(QStringView html) : m_text(html) {}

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
            attributes();
        while (m_pos < m_text.size() && m_text[m_pos] != u'>') {
            if (m_text[m_pos] == u'/')
                token.closed = true;
            ++m_pos;
        }
        if (m_pos < m_text.size())
            ++m_pos;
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

    void attributes()
    {
        while (m_pos < m_text.size()) {
            eatSpace();
            if (has(u'>') || has(u'/'))
                break;
            const qsizetype before = m_pos;
            if (word().isEmpty()) {
                if (m_pos == before)
                    break;
                continue;
            }
            eatSpace();
            if (has(u'=')) {
                ++m_pos;
                eatSpace();
                word();
            }
        }
    }

    QStringView m_text;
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

QString bounded(const QString &html)
{
    return tooDeep(html) ? flattened(html) : html;
}

} // namespace HtmlNesting
