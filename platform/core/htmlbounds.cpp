/*
 * Estimates, before HTML is handed to the reader, how deep it nests, how many table cells it makes
 * and how long it takes to read, by rebuilding a light form of the reader's tree. TreeModel reads
 * tags with Lexer and places each element as resolveParent and allowedUnder decide. It caches the
 * style-rule work of each node with its ancestors and adds every step to its ReadCounts. readTime
 * weights those counts by TimePer, and spend stops the read once MaxReadTime is passed. survey and
 * beyond run one timed model against the limits, depth runs an untimed one, and flattened uses
 * Lexer alone to turn HTML into plain text.
 */
#include "htmlbounds.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <initializer_list>

namespace HtmlBounds {

namespace {

// The reader's time per thing it does, in nanoseconds, as measured on this project's
// build machine (see ReadCounts).
constexpr ReadCounts TimePer{.chars = 25,
                             .styleChars = 70,
                             .lines = 2500,
                             .nodes = 800,
                             .elements = 2500,
                             .ancestors = 25,
                             .sheetAncestors = 400,
                             .ruleTries = 20,
                             .ruleWalks = 75,
                             .declarations = 250,
                             .steps = 5,
                             .listItems = 60,
                             .pictures = 80,
                             .cells = 5000};

// ---------------------------------------------------------------------------------------
// Reading characters as the reader reads them.

class Lexer
{
public:
    // Only a view of the text is kept, so the text must outlive the lexer.
    explicit Lexer(QStringView text)
        : m_text(text)
    {
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    qsizetype position() const { return m_pos; }
    void moveTo(qsizetype pos) { m_pos = pos; }
    bool has(QChar c, qsizetype ahead = 0) const
    {
        // Looking beyond the end gives false rather than reading out of range.
        return m_pos + ahead < m_text.size() && m_text[m_pos + ahead] == c;
    }

    // Blanks, but not the paragraph separator.
    void eatSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace() && m_text[m_pos] != QChar::ParagraphSeparator)
            ++m_pos;
    }

    void skipPast(QChar c)
    {
        // Leaves the position just past c, or at the end of the text when c never comes.
        while (m_pos < m_text.size() && m_text[m_pos++] != c) {
        }
    }

    // After "<!": a comment up to "-->", anything else up to '>'.
    void skipDeclaration()
    {
        // Steps over the '!', which the caller has only peeked at.
        ++m_pos;
        if (has(u'-') && has(u'-', 1)) {
            m_pos += 2;
            const qsizetype end = m_text.indexOf(u"-->", m_pos);
            // A comment that is never closed swallows the rest of the text.
            m_pos = end >= 0 ? end + 3 : m_text.size();
        } else {
            skipPast(u'>');
        }
    }

    // After '&': the character a reference stands for, or '&' alone (the characters after
    // it are then read as they stand). Of the named references only those that make a
    // blank or a character that names and numbers are made of are told apart; any other
    // stands for a character that appears nowhere else (a non-character), so that two
    // names compare equal only when the reader's would.
    QString entity()
    {
        // A reference name is read up to ';', and a blank aborts the read. The check m_pos -
        // recover > 9 also aborts it, so the name may have at most eight characters. For example,
        // "&amp;" gives length 3 and resolves. A name cut off by the end of the text is still
        // resolved without its ';'.
        const qsizetype recover = m_pos;
        qsizetype length = 0;
        bool failed = false;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c.isSpace() || m_pos - recover > 9) {
                failed = true;
                break;
            }
            if (c == u';')
                break;
            ++length;
        }
        // A ';' right after '&' (length 0) is not a reference.
        if (!failed && length > 0) {
            const QString resolved = resolve(m_text.mid(recover, length));
            if (!resolved.isNull())
                return resolved;
        }
        // On failure the position goes back to just after '&', and the characters there are read
        // again as ordinary text.
        m_pos = recover;
        return QStringLiteral("&");
    }

    // One word: quoted (references read inside double quotes only) or up to a blank, '>',
    // "/>", '<' or '='.
    QString word()
    {
        QString word;
        if (has(u'"')) {
            ++m_pos;
            while (m_pos < m_text.size()) {
                const QChar c = m_text[m_pos++];
                if (c == u'"')
                    break;
                if (c == u'&')
                    word += entity();
                else
                    word += c;
            }
        } else if (has(u'\'')) {
            ++m_pos;
            while (m_pos < m_text.size()) {
                const QChar c = m_text[m_pos++];
                if (c == u'\'' && m_text.size() > 1 && m_text[m_pos - 2] != u'\\')
                    break;
                word += c;
            }
        } else {
            while (m_pos < m_text.size()) {
                const QChar c = m_text[m_pos++];
                // The stopping character is put back so that the caller sees it. A '/' stops the
                // word only when '>' follows it, so "a/b" stays one word.
                if (c == u'>' || (c == u'/' && has(u'>')) || c == u'<' || c == u'=' || c.isSpace()) {
                    --m_pos;
                    break;
                }
                if (c == u'&')
                    word += entity();
                else
                    word += c;
            }
        }
        return word;
    }

    // The attributes of a tag as name and value pairs (a name without a value has "1").
    QList<QString> attributes()
    {
        QList<QString> pairs;
        while (m_pos < m_text.size()) {
            eatSpace();
            // A '/' ends the attribute list, and what follows it is left for finishTag.
            if (has(u'>') || has(u'/'))
                break;
            const QString key = word().toLower();
            // An empty word, as at '=' or '<', does not move the position, so the loop stops here
            // instead of spinning.
            if (key.isEmpty())
                break;
            QString value = QStringLiteral("1");
            eatSpace();
            if (has(u'=')) {
                ++m_pos;
                eatSpace();
                value = word();
            }
            // An attribute given an empty value, as in a="", is left out of the list.
            if (value.isEmpty())
                continue;
            pairs << key << value;
        }
        return pairs;
    }

    // The rest of a tag up to its '>': whether a '/' closes it at once.
    bool finishTag()
    {
        // Any '/' before the '>' counts, so both <br/> and <br / > close at once.
        bool closed = false;
        while (m_pos < m_text.size() && m_text[m_pos] != u'>') {
            if (m_text[m_pos] == u'/')
                closed = true;
            ++m_pos;
        }
        // Steps past the '>'. At the end of the text this leaves the position one beyond the size,
        // which the callers' bounds tests and the clamp in flattened allow for.
        ++m_pos;
        return closed;
    }

protected:
    // Returns a null string for a name that is not a reference, which makes entity fall back to
    // '&'.
    static QString resolve(QStringView name)
    {
        static const struct {
            const char16_t *name;
            char16_t c;
        } known[] = {{u"amp", u'&'},    {u"AMP", u'&'},     {u"lt", u'<'},      {u"LT", u'<'},
                     {u"gt", u'>'},     {u"GT", u'>'},      {u"quot", u'"'},    {u"QUOT", u'"'},
                     {u"apos", u'\''},  {u"percnt", u'%'},  {u"nbsp", 0x00a0},  {u"ensp", 0x2002},
                     {u"emsp", 0x2003}, {u"thinsp", 0x2009}};
        for (const auto &entry : known)
            if (name == QStringView(entry.name))
                return QString(QChar(entry.c));
        // A numeric reference in decimal or, after 'x' or 'X', in hexadecimal: "#65" and "#x41"
        // both give 'A'.
        if (name.size() > 1 && name[0] == u'#') {
            QStringView digits = name.mid(1);
            int base = 10;
            if (digits.size() > 0 && digits[0].toLower() == u'x') {
                digits = digits.mid(1);
                base = 16;
            }
            bool ok = false;
            const uint code = digits.toUInt(&ok, base);
            if (!ok)
                return QString();
            if (code >= 0x80 && code < 0xa0)
                return QString(QChar(0xffff)); // a code page 1252 letter, never a blank or digit
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
        // Some other name the reader may know: a character that is not a blank.
        for (QChar c : name)
            if (!c.isLetterOrNumber())
                return QString();
        // A leading U+FFFF followed by the name keeps "&foo;" and "&bar;" apart when compared.
        // run() still counts either one as a single character.
        return QString(QChar(0xffff)) + name.toString();
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

// ---------------------------------------------------------------------------------------
// The elements the reader knows, with what sets each apart.

enum class Id : qint8 { Unknown, Other, Body, P, Li, List, Dl, Dt, Dd, Table, Tr, Td, Th, Thead, Tbody, Tfoot, Caption, Img, Hr, Br, Meta, Head, Style, Pre };
// None passes to every descendant in resolveNode. A Block ancestor ends the search of a p for its
// enclosing paragraph, and a lone blank after a Block sibling lets newNode reuse that text node.
enum class Display : quint8 { Block, Inline, Table, None };

struct Element {
    Id id;
    Display display;
    bool paragraph = false; // always begins a paragraph of its own
};

// Built once, on the first call. A name not in the table gets Id::Unknown in readTag and keeps
// Node's default Inline display.
const QHash<QString, Element> &knownElements()
{
    static const QHash<QString, Element> elements = [] {
        QHash<QString, Element> e;
        for (const char *name : {"a", "address", "b", "big", "cite", "code", "dfn", "em", "font", "html", "i", "kbd",
                                 "nobr", "s", "samp", "small", "span", "strong", "sub", "sup", "tt", "u", "var"})
            e.insert(QString::fromLatin1(name), {Id::Other, Display::Inline});
        for (const char *name : {"center", "div"})
            e.insert(QString::fromLatin1(name), {Id::Other, Display::Block});
        for (const char *name : {"blockquote", "h1", "h2", "h3", "h4", "h5", "h6"})
            e.insert(QString::fromLatin1(name), {Id::Other, Display::Block, true});
        for (const char *name : {"link", "script", "title"})
            e.insert(QString::fromLatin1(name), {Id::Other, Display::None});
        const struct {
            const char *name;
            Element element;
        } special[] = {{"body", {Id::Body, Display::Block}},
                       {"qt", {Id::Body, Display::Block}},
                       {"p", {Id::P, Display::Block, true}},
                       {"li", {Id::Li, Display::Block, true}},
                       {"ul", {Id::List, Display::Block}},
                       {"ol", {Id::List, Display::Block}},
                       {"dl", {Id::Dl, Display::Block}},
                       {"dt", {Id::Dt, Display::Block, true}},
                       {"dd", {Id::Dd, Display::Block, true}},
                       {"table", {Id::Table, Display::Table, true}},
                       {"tr", {Id::Tr, Display::Table}},
                       {"td", {Id::Td, Display::Block, true}},
                       {"th", {Id::Th, Display::Block, true}},
                       {"thead", {Id::Thead, Display::Table}},
                       {"tbody", {Id::Tbody, Display::Table}},
                       {"tfoot", {Id::Tfoot, Display::Table}},
                       {"caption", {Id::Caption, Display::Block}},
                       {"img", {Id::Img, Display::Inline}},
                       {"hr", {Id::Hr, Display::Block, true}},
                       {"br", {Id::Br, Display::Inline}},
                       {"meta", {Id::Meta, Display::None}},
                       {"head", {Id::Head, Display::None}},
                       {"style", {Id::Style, Display::None}},
                       {"pre", {Id::Pre, Display::Block, true}}};
        for (const auto &s : special)
            e.insert(QString::fromLatin1(s.name), s.element);
        return e;
    }();
    return elements;
}

// These elements never take children: resolveParent climbs above them, and readTag closes them
// right after their tag.
bool holdsNothing(Id id)
{
    return id == Id::Img || id == Id::Hr || id == Id::Br || id == Id::Meta;
}

// Where the reader lets an element stand: under its own kind of parent only.
bool allowedUnder(Id id, Id parent)
{
    // When a kind is not allowed under a parent, resolveParent climbs on. For example, a dd inside
    // a div climbs to the nearest dl, or to the root.
    switch (id) {
    case Id::Dd:
    case Id::Dt:
        return parent == Id::Dl;
    case Id::Tr:
        return parent == Id::Table || parent == Id::Thead || parent == Id::Tbody || parent == Id::Tfoot;
    case Id::Th:
    case Id::Td:
        return parent == Id::Tr;
    case Id::Thead:
    case Id::Tbody:
    case Id::Tfoot:
    case Id::Caption:
        return parent == Id::Table;
    case Id::Body:
        // A body may stand anywhere except directly in head.
        return parent != Id::Head;
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------------------
// The reader's tree as it grows.

// What matching style rules against an element takes: the rules tried, the steps up the
// tree the tried rules with a descendant selector may take, and the declarations of those
// that match.
struct StyleWork {
    // Kept as doubles so that they add straight into the ReadCounts fields.
    double tries = 0;
    double walks = 0;
    double declarations = 0;

    StyleWork &operator+=(const StyleWork &other)
    {
        tries += other.tries;
        walks += other.walks;
        declarations += other.declarations;
        return *this;
    }
};

// A style rule as far as its cost goes: what its last part asks of an element (a kind, an
// id, classes; the reader looks rules up by kind and by id, and tries the others on every
// element), whether it looks at the ancestors, and how many declarations it holds.
struct StyleRule {
    QString kind;
    QString idName;
    QStringList classes;
    bool walks = false;
    int declarations = 0;
};

// Node 0 is the root. Its parent is 0, so every climb up the tree ends there.
struct Node {
    int parent = 0;
    int tag = 0; // the name, interned; 0: none (a text node, or a tag without a name)
    Id id = Id::Unknown;
    Display display = Display::Inline;
    bool pre = false;       // white space kept as written
    bool paragraph = false; // begins a paragraph of its own
    // The root has depth 0, and each node is one deeper than its parent.
    int depth = 0;
    int colSpan = 1;
    int rowSpan = 1;
    // The node's text: how long (counted up to 3), its first and last character.
    quint8 textLength = 0;
    char16_t firstChar = 0;
    char16_t lastChar = 0;
    int list = 0;  // the list it is in (its nearest ul or ol), 0 for none
    int items = 0; // of a list: its items so far
    // Its id and classes, which style rules may ask for.
    QString idName;
    QStringList classes;
    // The style rules tried on it, with those of its ancestors, for style sheets version
    // styleVersion.
    StyleWork style;
    // -1 matches no version, so styleWork recomputes the node.
    int styleVersion = -1;
};

// Nodes are kept in reading order in m_nodes, and each one points back to its parent by index.
// m_edges records each placement for countTableCells. Private inheritance lets the model move
// through the text with the lexer's own position.
class TreeModel : private Lexer
{
public:
    enum Stop { None, TooDeep, TooSlow, TooManyCells };

    // Node 0 is the root, and name key 0 is the empty name, so tag 0 means no name.
    TreeModel(QStringView text, int depthLimit, bool timed)
        : Lexer(text), m_depthLimit(depthLimit), m_timed(timed)
    {
        m_nodes.append(Node());
        m_names.insert(QString(), 0);
        m_tagNames.append(QString());
    }

    // A rough scan of CSS. Comments are skipped, text before '{' becomes the selectors, and
    // declarations are counted as the colons up to the next '}'. For example, "p, .x { color: red;
    // margin: 0 }" adds two rules with two declarations each.
    void addStyleSheet(QStringView css)
    {
        qsizetype i = 0;
        const qsizetype n = css.size();
        QString prelude;
        bool any = false;
        while (i < n) {
            if (css[i] == u'/' && i + 1 < n && css[i + 1] == u'*') {
                const qsizetype end = css.indexOf(u"*/", i + 2);
                i = end < 0 ? n : end + 2;
                continue;
            }
            const QChar c = css[i++];
            if (c == u'{') {
                const QString selectors = prelude.trimmed();
                prelude.clear();
                if (selectors.startsWith(u'@'))
                    continue; // an at-rule: its block holds rules of its own
                qsizetype end = css.indexOf(u'}', i);
                // A block that is never closed runs to the end of the sheet.
                if (end < 0)
                    end = n;
                const int declarations = int(css.mid(i, end - i).count(u':'));
                i = std::min(n, end + 1);
                for (const QString &selector : selectors.split(u',')) {
                    addRule(selector, declarations);
                    any = true;
                }
                continue;
            }
            // '}' and ';' discard any prelude, so a declaration outside a block or an at-rule
            // without a block (as "@import x;") adds no rule.
            if (c == u'}' || c == u';') {
                prelude.clear();
                continue;
            }
            prelude += c;
        }
        // Only a sheet that added a rule counts. It raises the per-ancestor cost of each later
        // element, and the new version makes styleWork recompute every cached sum the next time it
        // is asked for.
        if (any) {
            ++m_sheets;
            ++m_styleVersion;
        }
        // A plain substring test: a sheet that mentions white-space, whatever value it sets, makes
        // run() count lines outside pre as well.
        if (css.contains(u"white-space", Qt::CaseInsensitive))
            m_sheetsKeepLines = true;
    }

    // Every character is charged once up front. Tags, references and text runs are then read until
    // the end or a stop, and tables are counted only when reading was not stopped.
    void run()
    {
        spend(&ReadCounts::chars, double(m_text.size()));
        while (m_pos < m_text.size() && m_stop == None) {
            const QChar c = m_text[m_pos++];
            if (c == u'<') {
                readTag();
            } else if (c == u'&') {
                const QString e = entity();
                // A named reference counts as one character. A numeric one above U+FFFF is two
                // units, and its last unit is recorded as the last character.
                const bool named = e[0] == QChar(0xffff);
                addText(e[0], named ? 1 : e.size(), named ? e[0] : e.back());
                if (last().id == Id::Style)
                    m_styleText += e;
            } else {
                // A run of text up to the next tag or reference.
                qsizetype end = m_pos;
                // The run stops at the next '<' or '&'. c has already been consumed, so it counts
                // as the run's first character.
                while (end < m_text.size() && m_text[end] != u'<' && m_text[end] != u'&')
                    ++end;
                // For example, with text "ab<", c is 'a' and m_pos is 1. The run ends at 2, giving
                // length 2 and last character 'b'.
                addText(c, end - m_pos + 1, m_text[end - 1]);
                const qsizetype lines = m_text.mid(m_pos - 1, end - m_pos + 1).count(u'\n');
                // Where white space is kept, each line is a paragraph.
                if (lines > 0 && (last().pre || m_sheetsKeepLines)) {
                    spend(&ReadCounts::lines, double(lines));
                    // Each line starts a paragraph, so a later image is charged only for the nodes
                    // read since that line.
                    m_blockNodes = 0;
                }
                if (last().id == Id::Style)
                    m_styleText += m_text.mid(m_pos - 1, end - m_pos + 1);
                m_pos = end;
            }
        }
        if (m_stop == None)
            countTableCells();
    }

    int deepest() const { return m_deepest; }
    qint64 tableCells() const { return m_cells; }
    const ReadCounts &counts() const { return m_counts; }

private:
    // A selector's last compound part: its element kind, id and classes.
    void addRule(const QString &selector, int declarations)
    {
        // Takes the compound part after the last combinator. "div>p.note#x" gives kind "p", id "x"
        // and class "note", with walks false because only '>' comes before it. "div p" has a blank
        // before it, so it walks.
        const QString text = selector.trimmed().toLower();
        qsizetype start = text.size();
        while (start > 0 && !text[start - 1].isSpace() && text[start - 1] != u'>' && text[start - 1] != u'+'
               && text[start - 1] != u'~')
            --start;
        StyleRule rule;
        rule.declarations = declarations;
        const QString head = text.left(start);
        rule.walks = head.contains(u'~') || head.contains(u' ') || head.contains(u'\t');
        auto name = [&](qsizetype &at) {
            const qsizetype from = at;
            while (at < text.size() && (text[at].isLetterOrNumber() || text[at] == u'-' || text[at] == u'_'))
                ++at;
            return text.mid(from, at - from);
        };
        qsizetype at = start;
        // '*' leaves the kind empty, so the rule is filed by its id, or among the rules tried on
        // every element.
        if (at < text.size() && text[at] == u'*')
            ++at;
        else
            rule.kind = name(at);
        // Characters other than '#' and '.' are skipped one at a time, so pseudo-classes and
        // attribute selectors add nothing.
        while (at < text.size()) {
            const QChar c = text[at++];
            if (c == u'#')
                rule.idName = name(at);
            else if (c == u'.')
                rule.classes.append(name(at));
        }
        const int index = int(m_rules.size());
        m_rules.append(rule);
        // The filing follows the lookup in ownStyleWork. A rule with both a kind and an id is
        // filed under its kind only and is filtered by its id when tried.
        if (!rule.kind.isEmpty())
            m_rulesByKind[rule.kind].append(index);
        else if (!rule.idName.isEmpty())
            m_rulesById[rule.idName].append(index);
        else
            m_otherRules.append(index);
    }

    // Keys are handed out in order, so m_tagNames[key] gives the name back.
    int intern(const QString &name)
    {
        const auto found = m_names.constFind(name);
        if (found != m_names.cend())
            return *found;
        const int key = int(m_names.size());
        m_names.insert(name, key);
        m_tagNames.append(name);
        return key;
    }

    // The rules tried on node (those for its kind, for its id, and all others) and the
    // declarations of those that match it (whatever its ancestors and attributes, apart
    // from its id and classes).
    StyleWork ownStyleWork(const Node &node) const
    {
        StyleWork work;
        auto tryRules = [&](const QList<int> &rules) {
            for (int r : rules) {
                const StyleRule &rule = m_rules[r];
                work.tries += 1;
                // A rule that walks is charged one step for each level above the node, whether or
                // not it matches.
                if (rule.walks)
                    work.walks += node.depth;
                // A rule with another id is still counted as tried, but its declarations are not.
                if (!rule.idName.isEmpty() && rule.idName != node.idName)
                    continue;
                bool matches = true;
                for (const QString &c : rule.classes)
                    matches = matches && node.classes.contains(c, Qt::CaseInsensitive);
                if (matches)
                    work.declarations += rule.declarations;
            }
        };
        const auto byKind = m_rulesByKind.constFind(m_tagNames[node.tag]);
        if (byKind != m_rulesByKind.cend())
            tryRules(*byKind);
        if (!node.idName.isEmpty()) {
            const auto byId = m_rulesById.constFind(node.idName);
            if (byId != m_rulesById.cend())
                tryRules(*byId);
        }
        tryRules(m_otherRules);
        return work;
    }

    Node &last() { return m_nodes.last(); }
    int lastIndex() const { return int(m_nodes.size()) - 1; }

    // Adds to the counter, and in a timed run sets TooSlow once the weighted total passes
    // MaxReadTime. run() ends at its next turn, but the current tag is finished first.
    void spend(double ReadCounts::*what, double count = 1)
    {
        m_counts.*what += count;
        if (m_timed && readTime(m_counts) > MaxReadTime)
            m_stop = TooSlow;
    }

    void addText(QChar first, qsizetype length, QChar lastChar)
    {
        Node &node = last();
        if (node.textLength == 0)
            node.firstChar = first.unicode();
        node.lastChar = lastChar.unicode();
        // For example, five characters added to an empty node leave a length of 3.
        node.textLength = quint8(std::min<qsizetype>(3, node.textLength + length));
    }

    void chopNewline(Node &node)
    {
        if (node.textLength > 0 && node.lastChar == u'\n')
            --node.textLength;
    }

    // A new node under parent, or the last one again when it is a text node with nothing
    // (or one blank that follows a block) in it.
    int newNode(int parent)
    {
        // A text node that is empty, or that holds one blank after a block, is taken over by the
        // next node. In "<p>x</p> <p>" the blank after </p> sits in a new text node whose sibling
        // p is Block, so the second p reuses that node.
        const Node &previous = last();
        bool reuse = false;
        // The root is never reused.
        if (m_nodes.size() > 1 && previous.tag == 0) {
            if (previous.textLength == 0) {
                reuse = true;
            } else if (previous.textLength == 1 && QChar(previous.firstChar).isSpace()) {
                int sibling = lastIndex() - 1;
                while (sibling && m_nodes[sibling].parent != previous.parent
                       && m_nodes[sibling].display == Display::Inline)
                    sibling = m_nodes[sibling].parent;
                reuse = m_nodes[sibling].display != Display::Inline;
            }
        }
        if (reuse) {
            Node &node = last();
            node.tag = 0;
            node.id = Id::Unknown;
            node.textLength = 0;
            node.styleVersion = -1;
        } else {
            m_nodes.append(Node());
            spend(&ReadCounts::nodes);
            // Only a genuinely new node counts toward the paragraph being read.
            ++m_blockNodes;
        }
        last().parent = parent;
        // Text gathers in m_styleText only while the last node is a style element, and it is
        // passed to addStyleSheet at a close tag. A new node starts with none.
        m_styleText.clear();
        return lastIndex();
    }

    // Inherits from the parent: a None display, kept white space, depth plus one, and the
    // enclosing list.
    void resolveNode(int i)
    {
        Node &node = m_nodes[i];
        const Node &parent = m_nodes[node.parent];
        if (parent.display == Display::None)
            node.display = Display::None;
        node.pre = parent.pre || node.id == Id::Pre;
        node.depth = parent.depth + 1;
        // For ul(3) > div(4) > li(5), div gets list 3 because its parent is a list, and li gets 3
        // from div.
        node.list = parent.id == Id::List ? node.parent : parent.list;
    }

    // Inserts a node of kind id before the last one (which moves up by one).
    int insertBeforeLast(Id id, const char *name, int parent)
    {
        const int at = lastIndex();
        Node inserted;
        inserted.id = id;
        inserted.tag = intern(QString::fromLatin1(name));
        inserted.parent = parent;
        // Depth is set here because resolveNode never runs on an inserted node.
        inserted.depth = m_nodes[parent].depth + 1;
        m_nodes.insert(at, inserted);
        spend(&ReadCounts::nodes);
        return at;
    }

    int up(int i)
    {
        spend(&ReadCounts::steps);
        return m_nodes[i].parent;
    }

    // Finds the new element its place in the tree; returns where it now is.
    int resolveParent()
    {
        int self = lastIndex();
        const Id id = m_nodes[self].id;
        const int given = m_nodes[self].parent;
        int p = given;
        if (id == Id::Td) {
            int n = p;
            while (n && m_nodes[n].id != Id::Tr)
                n = up(n);
            // A td with no tr above it gets a table and a tr inserted under its given parent. For
            // example, in "<div><td>" the td is placed under a new tr in a new table under the
            // div.
            if (!n) {
                const int table = insertBeforeLast(Id::Table, "table", p);
                const int row = insertBeforeLast(Id::Tr, "tr", table);
                m_edges.append({table, row});
                p = row;
                self = lastIndex();
            }
        }
        if (id == Id::Tr) {
            int n = p;
            while (n && m_nodes[n].id != Id::Table)
                n = up(n);
            // A tr with no table above it gets a table under its given parent.
            if (!n) {
                p = insertBeforeLast(Id::Table, "table", p);
                self = lastIndex();
            }
        }
        // A p climbs to its nearest Block ancestor, and leaves it only if that ancestor is itself
        // a p. So "<p><b><p>" puts the second p beside the first, while a p inside a div stays
        // where it was given.
        if (id == Id::P) {
            while (p && m_nodes[p].display != Display::Block)
                p = up(p);
            if (!p || m_nodes[p].id != Id::P)
                p = given;
        }
        // A p directly in a p, or an li directly in an li, moves up one level to become a sibling.
        if (id == m_nodes[p].id && (id == Id::P || id == Id::Li))
            p = m_nodes[p].parent;
        // Climbs past parents that may not hold this kind and past any empty element. The root has
        // neither problem, so the climb ends there at the latest.
        while ((p && !allowedUnder(id, m_nodes[p].id)) || holdsNothing(m_nodes[p].id))
            p = up(p);
        m_nodes[self].parent = p;
        m_nodes[self].styleVersion = -1;
        // Edges are recorded in placement order, which keeps children in reading order.
        m_edges.append({p, self});
        return self;
    }

    // The style rules tried on node i and on its ancestors.
    StyleWork styleWork(int i)
    {
        // Walks up to the nearest node whose cached sum is current. It then adds each stale node's
        // own work from the top down, caching the running sum on each, so a node's sum covers
        // itself and all its ancestors. After a new sheet the first element recomputes its whole
        // chain, and its siblings stop at their shared parent.
        QList<int> stale;
        int j = i;
        while (j && m_nodes[j].styleVersion != m_styleVersion) {
            stale.append(j);
            j = m_nodes[j].parent;
        }
        StyleWork sum = j ? m_nodes[j].style : StyleWork();
        for (qsizetype k = stale.size() - 1; k >= 0; --k) {
            Node &node = m_nodes[stale[k]];
            // Text nodes match no rule, but they still cache the sum for the nodes below them.
            if (node.tag != 0)
                sum += ownStyleWork(node);
            node.style = sum;
            node.styleVersion = m_styleVersion;
        }
        return sum;
    }

    void readTag()
    {
        eatSpace();
        if (has(u'!')) {
            skipDeclaration();
            // Outside pre, the blanks after a comment are skipped so that they add no text.
            if (!last().pre)
                eatSpace();
            return;
        }
        if (has(u'/')) {
            // At any close tag while a style element is last, the text gathered since it opened is
            // read as a sheet.
            if (last().id == Id::Style)
                addStyleSheet(m_styleText);
            readCloseTag();
            return;
        }
        // The new element's parent is the nearest node with a name, so text nodes are skipped.
        int p = lastIndex();
        while (p && m_nodes[p].tag == 0)
            p = up(p);
        newNode(p);
        const QString name = word().toLower();
        {
            Node &node = last();
            node.tag = intern(name);
            const auto known = knownElements().constFind(name);
            if (known != knownElements().cend()) {
                node.id = known->id;
                node.display = known->display;
                node.paragraph = known->paragraph;
            } else {
                node.id = Id::Unknown;
                node.paragraph = false;
            }
        }
        QList<QString> attributes;
        // Attributes are read only when a blank follows the name, so "<p>" and "<p/>" read none.
        if (m_pos < m_text.size() && m_text[m_pos].isSpace())
            attributes = this->attributes();
        const int self = resolveParent();
        resolveNode(self);
        Node &node = m_nodes[self];
        m_deepest = std::max(m_deepest, node.depth);
        // The too-deep node stays in the tree, and run() ends at its next turn.
        if (node.depth > m_depthLimit) {
            m_stop = TooDeep;
            return;
        }
        for (qsizetype a = 0; a + 1 < attributes.size(); a += 2) {
            const QString &key = attributes[a];
            if (key == u"style") {
                spend(&ReadCounts::styleChars, double(attributes[a + 1].size()));
                // The node keeps white space as written, and resolveNode passes that on to its
                // descendants.
                if (attributes[a + 1].contains(u"white-space", Qt::CaseInsensitive))
                    node.pre = true;
            }
            if (key == u"id") {
                node.idName = attributes[a + 1].toLower();
            } else if (key == u"class") {
                // Classes are split on the space character only.
                node.classes = attributes[a + 1].split(u' ', Qt::SkipEmptyParts);
            } else if ((key == u"colspan" || key == u"rowspan") && (node.id == Id::Td || node.id == Id::Th)) {
                bool ok = false;
                const int value = attributes[a + 1].toInt(&ok);
                if (ok)
                    (key == u"colspan" ? node.colSpan : node.rowSpan) = std::max(1, value);
            }
        }
        // Untimed runs skip the element costs, whose style matching is the costliest part to
        // compute.
        if (m_timed) {
            spend(&ReadCounts::elements);
            spend(&ReadCounts::ancestors, node.depth);
            // Every sheet is charged once for each level above the element.
            spend(&ReadCounts::sheetAncestors, double(node.depth) * m_sheets);
            const StyleWork style = styleWork(self);
            spend(&ReadCounts::ruleTries, style.tries);
            spend(&ReadCounts::ruleWalks, style.walks);
            spend(&ReadCounts::declarations, style.declarations);
            // An image costs one unit for each node read since the last paragraph began, and a
            // paragraph element restarts that count.
            if (node.id == Id::Img)
                spend(&ReadCounts::pictures, double(m_blockNodes));
            else if (node.paragraph)
                m_blockNodes = 0;
            if (node.id == Id::Li && node.list) {
                // An item costs as many steps as its list has items.
                Node &list = m_nodes[node.list];
                // The n-th item of a list costs n, so a list of four items costs 1 + 2 + 3 + 4 =
                // 10.
                spend(&ReadCounts::listItems, ++list.items);
            }
        }
        const bool closed = finishTag();
        // A newline right after the opening tag of a pre block is skipped, unless it is the last
        // character of the text.
        if (node.pre && node.display == Display::Block && m_pos < m_text.size() - 1 && m_text[m_pos] == u'\n')
            ++m_pos;
        // Empty and self-closed elements end at once: a new text node under the same parent takes
        // the text that follows.
        if (holdsNothing(node.id) || closed) {
            const int parent = node.parent;
            resolveNode(newNode(parent));
        }
    }

    void readCloseTag()
    {
        ++m_pos;
        const int tag = intern(word().toLower().trimmed());
        skipPast(u'>');
        int p = lastIndex();
        // An empty element just before the last text node, as in "<br></br>", is matched directly
        // instead of being climbed past.
        if (p > 0 && m_nodes[p - 1].tag == tag && holdsNothing(m_nodes[p - 1].id))
            --p;
        while (p && m_nodes[p].tag != tag)
            p = up(p);
        // A close tag with no open element of that name is ignored.
        if (!p)
            return;
        // Closing a pre block drops one trailing newline from the text just before the tag.
        if (m_nodes[p].pre && m_nodes[p].display == Display::Block)
            chopNewline(last());
        // Text after the close tag goes into a new node under the closed element's parent.
        resolveNode(newNode(m_nodes[p].parent));
    }

    // The cells each table gets: as many rows as it has rows (its own and those of its
    // head, body and foot), as many columns as its widest row, where the cells that
    // earlier rows stretch down into come first.
    void countTableCells()
    {
        // The edges are sorted by parent, stably, so children stay in reading order. first holds
        // each parent's first edge, and edges.size() stands for none.
        QList<QPair<int, int>> edges = m_edges;
        std::stable_sort(edges.begin(), edges.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<qsizetype> first(m_nodes.size() + 1, edges.size());
        for (qsizetype e = edges.size() - 1; e >= 0; --e)
            first[edges[e].first] = e;
        auto children = [&](int parent) {
            QList<int> list;
            for (qsizetype e = first[parent]; e < edges.size() && edges[e].first == parent; ++e)
                list.append(edges[e].second);
            return list;
        };
        struct Span {
            qint64 row = 0;
            qint64 rowSpan = 0;
            qint64 colSpan = 1;
        };
        // Each table counts its rows times its widest row, and the result is added to m_cells.
        for (int t = 1; t < m_nodes.size(); ++t) {
            if (m_nodes[t].id != Id::Table)
                continue;
            QList<int> rows;
            for (int child : children(t)) {
                const Id id = m_nodes[child].id;
                if (id == Id::Tr) {
                    rows.append(child);
                } else if (id == Id::Thead || id == Id::Tbody || id == Id::Tfoot) {
                    for (int row : children(child))
                        if (m_nodes[row].id == Id::Tr)
                            rows.append(row);
                }
            }
            QList<Span> spans;
            qint64 columns = 0;
            qint64 rowCount = 0;
            for (int row : std::as_const(rows)) {
                qint64 inRow = 0;
                for (int cell : children(row)) {
                    const Node &c = m_nodes[cell];
                    if (c.id != Id::Td && c.id != Id::Th)
                        continue;
                    // Skips the columns still covered by a cell from an earlier row. A rowspan=2
                    // cell at column 0 of row 0 covers row 1 (0 + 2 > 1), so row 1's first cell
                    // starts at column 1.
                    while (inRow < spans.size()) {
                        const Span &s = spans[inRow];
                        if (s.row + s.rowSpan > rowCount)
                            inRow += s.colSpan;
                        else
                            break;
                    }
                    const qint64 from = inRow;
                    inRow += c.colSpan;
                    // Stops early once this row's width over the rows so far passes the limit.
                    // m_cells is raised past the limit so that beyond reports it.
                    if (m_cells + inRow * (rowCount + 1) > MaxTableCells) {
                        m_cells += inRow * (rowCount + 1);
                        m_stop = TooManyCells;
                        return;
                    }
                    // Grows the span list to the row's width. Each slot remembers the cell that
                    // covers it, with that cell's start row and spans.
                    spans.resize(std::max<qsizetype>(spans.size(), inRow));
                    for (qint64 k = from; k < inRow; ++k)
                        spans[k] = Span{rowCount, c.rowSpan, c.colSpan};
                }
                columns = std::max(columns, inRow);
                ++rowCount;
                if (m_cells + columns * rowCount > MaxTableCells) {
                    m_cells += columns * rowCount;
                    m_stop = TooManyCells;
                    return;
                }
            }
            m_cells += columns * rowCount;
        }
        spend(&ReadCounts::cells, double(m_cells));
    }

    int m_depthLimit;
    bool m_timed;
    QList<Node> m_nodes;
    QList<QPair<int, int>> m_edges; // parent, child: as the reader lists an element's children
    QHash<QString, int> m_names;
    QList<QString> m_tagNames;
    QList<StyleRule> m_rules;
    QHash<QString, QList<int>> m_rulesByKind;
    QHash<QString, QList<int>> m_rulesById;
    QList<int> m_otherRules;
    int m_sheets = 0;
    bool m_sheetsKeepLines = false; // a style sheet may keep white space as written
    qint64 m_blockNodes = 0; // the nodes of the paragraph being read
    int m_styleVersion = 0;
    QString m_styleText;
    Stop m_stop = None;
    int m_deepest = 0;
    qint64 m_cells = 0;
    ReadCounts m_counts;
};

// The character a reference (without its '&' and ';') stands for; empty for one not known.
QString referenced(QStringView name)
{
    static const QHash<QString, char16_t> names = [] {
        QHash<QString, char16_t> n;
        const char *latin1[] = {"nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy",
                                "ordf", "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3",
                                "acute", "micro", "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14",
                                "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml",
                                "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute",
                                "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml",
                                "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig",
                                "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil", "egrave",
                                "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde",
                                "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave",
                                "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml"};
        for (int i = 0; i < int(std::size(latin1)); ++i)
            n.insert(QString::fromLatin1(latin1[i]), char16_t(0xa0 + i));
        const struct {
            const char *name;
            char16_t c;
        } others[] = {{"amp", u'&'},      {"AMP", u'&'},      {"lt", u'<'},       {"LT", u'<'},
                      {"gt", u'>'},       {"GT", u'>'},       {"quot", u'"'},     {"QUOT", u'"'},
                      {"apos", u'\''},    {"OElig", 0x152},   {"oelig", 0x153},   {"Scaron", 0x160},
                      {"scaron", 0x161},  {"Yuml", 0x178},    {"circ", 0x2c6},    {"tilde", 0x2dc},
                      {"ensp", 0x2002},   {"emsp", 0x2003},   {"thinsp", 0x2009}, {"ndash", 0x2013},
                      {"mdash", 0x2014},  {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"sbquo", 0x201a},
                      {"ldquo", 0x201c},  {"rdquo", 0x201d},  {"bdquo", 0x201e},  {"dagger", 0x2020},
                      {"Dagger", 0x2021}, {"bull", 0x2022},   {"hellip", 0x2026}, {"permil", 0x2030},
                      {"lsaquo", 0x2039}, {"rsaquo", 0x203a}, {"euro", 0x20ac},   {"trade", 0x2122}};
        for (const auto &o : others)
            n.insert(QString::fromLatin1(o.name), o.c);
        return n;
    }();
    if (name.startsWith(u'#')) {
        QStringView digits = name.mid(1);
        int base = 10;
        if (!digits.isEmpty() && digits[0].toLower() == u'x') {
            digits = digits.mid(1);
            base = 16;
        }
        bool ok = false;
        const uint code = digits.toUInt(&ok, base);
        // Zero and values beyond U+10FFFF are refused, which leaves the '&' as text.
        if (!ok || code == 0 || code > 0x10ffff)
            return QString();
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    const auto found = names.constFind(name.toString());
    return found == names.cend() ? QString() : QString(QChar(*found));
}

bool isOneOf(const QString &name, std::initializer_list<const char16_t *> names)
{
    return std::any_of(names.begin(), names.end(), [&name](const char16_t *n) { return name == n; });
}

} // namespace

// A weighted sum in nanoseconds. For example, 1000 characters and 10 nodes alone give 1000 × 25 +
// 10 × 800 = 33000.
double readTime(const ReadCounts &counts)
{
    return counts.chars * TimePer.chars + counts.styleChars * TimePer.styleChars + counts.lines * TimePer.lines + counts.nodes * TimePer.nodes
        + counts.elements * TimePer.elements + counts.ancestors * TimePer.ancestors
        + counts.sheetAncestors * TimePer.sheetAncestors + counts.ruleTries * TimePer.ruleTries
        + counts.ruleWalks * TimePer.ruleWalks + counts.declarations * TimePer.declarations
        + counts.steps * TimePer.steps + counts.listItems * TimePer.listItems + counts.pictures * TimePer.pictures
        + counts.cells * TimePer.cells;
}

// Text over MaxChars is not read at all. Only chars is then set, so beyond reports the size first.
Survey survey(QStringView html, QStringView defaultStyleSheet)
{
    Survey s;
    s.chars = html.size();
    if (html.size() > MaxChars)
        return s;
    TreeModel model(html, MaxDepth, true);
    // The default style sheet is read first, so it counts as a sheet for every element.
    model.addStyleSheet(defaultStyleSheet);
    model.run();
    s.depth = model.deepest();
    s.tableCells = model.tableCells();
    s.counts = model.counts();
    s.readTime = readTime(s.counts);
    return s;
}

// Returns an empty string when every bound is kept. Otherwise it returns a phrase that follows a
// subject, naming the first bound exceeded in this order. A stopped read leaves the later counts
// partial.
QString beyond(QStringView html, QStringView defaultStyleSheet)
{
    const Survey s = survey(html, defaultStyleSheet);
    if (s.chars > MaxChars)
        return QStringLiteral("is HTML of more than %1 characters").arg(MaxChars);
    if (s.depth > MaxDepth)
        return QStringLiteral("is HTML nested more than %1 levels deep").arg(MaxDepth);
    if (s.tableCells > MaxTableCells)
        return QStringLiteral("is HTML whose tables have more than %1 cells").arg(MaxTableCells);
    if (s.readTime > MaxReadTime)
        return QStringLiteral("is HTML too intricate to be read in reasonable time");
    return QString();
}

// Untimed, so only the limit (or a table-cell overflow) cuts the read short. The deepest depth is
// updated before the stop, so a limit of 10 on nesting 50 deep gives 11.
int depth(QStringView html, int limit)
{
    TreeModel model(html, limit, false);
    model.run();
    return model.deepest();
}

// Plain text: runs of white space become one blank, references become their characters, listed
// block tags give line breaks, and the content of style, script, title and head is dropped.
QString flattened(QStringView html)
{
    QString text;
    QString skipping; // the element whose content is dropped
    bool blank = false; // white space seen since the last character kept
    auto lineBreak = [&text, &blank] {
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text += u'\n';
        blank = false;
    };
    Lexer tag(html);
    qsizetype pos = 0;
    while (pos < html.size()) {
        qsizetype next = html.indexOf(u'<', pos);
        if (next < 0)
            next = html.size();
        if (skipping.isEmpty()) {
            // The text: white space as one blank, references as the characters they stand for.
            for (qsizetype i = pos; i < next; ++i) {
                const QChar c = html[i];
                if (c.isSpace()) {
                    blank = true;
                    continue;
                }
                // A blank is written only between characters kept on the same line, never at the
                // start or after a line break.
                if (blank && !text.isEmpty() && !text.endsWith(u'\n'))
                    text += u' ';
                blank = false;
                if (c == u'&') {
                    qsizetype end = i + 1;
                    // For "&amp;" at i, the scan ends at i + 4 and the name is "amp".
                    while (end < next && end - i <= 9 && html[end] != u';' && !html[end].isSpace())
                        ++end;
                    const QString character = end < next && html[end] == u';' ? referenced(html.mid(i + 1, end - i - 1)) : QString();
                    if (!character.isEmpty()) {
                        text += character;
                        // Setting i to the ';' makes the loop's increment step past it.
                        i = end;
                        continue;
                    }
                }
                text += c;
            }
        }
        if (next >= html.size())
            break;
        // A tag, read the way the reader reads it.
        tag.moveTo(next + 1);
        tag.eatSpace();
        bool close = false;
        QString name;
        if (tag.has(u'!')) {
            tag.skipDeclaration();
        } else if (tag.has(u'/')) {
            tag.moveTo(tag.position() + 1);
            close = true;
            name = tag.word().toLower().trimmed();
            tag.skipPast(u'>');
        } else {
            name = tag.word().toLower();
            if (!tag.atEnd() && html[tag.position()].isSpace())
                tag.attributes();
            // A style, script, title or head tag closed at once holds nothing, so no dropping
            // starts.
            if (tag.finishTag() && isOneOf(name, {u"style", u"script", u"title", u"head"}))
                name.clear(); // closed at once: holds nothing to drop
        }
        // finishTag may step one past the end, hence the clamp.
        pos = std::min(tag.position(), html.size());
        if (name.isEmpty())
            continue;
        if (!skipping.isEmpty()) {
            // While content is being dropped, only a close tag of the same name ends it; other
            // tags are read and ignored.
            if (close && name == skipping)
                skipping.clear();
            continue;
        }
        if (!close && isOneOf(name, {u"style", u"script", u"title", u"head"})) {
            skipping = name;
            continue;
        }
        // Both opening and closing tags break the line, and lineBreak never doubles a break. So
        // "<p>a</p><p>b</p>" gives "a\nb" once the trailing break is chopped.
        if (isOneOf(name, {u"p", u"div", u"br", u"li", u"tr", u"td", u"th", u"h1", u"h2", u"h3", u"h4", u"h5",
                           u"h6", u"pre", u"blockquote", u"hr", u"dt", u"dd", u"table", u"caption"}))
            lineBreak();
    }
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace HtmlBounds
