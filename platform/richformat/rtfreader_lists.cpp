/*
 * Turns RTF list information into Qt text lists. As the list table's nested groups are read, their
 * keywords fill m_lists, and closeListDestination commits each level into its list, and each list
 * into defs by list id, as its group closes. Overrides map \ls numbers to list ids, and \pn
 * keywords set the older numbering on the enclosing group's paragraph. placeInList then finds or
 * creates one QTextList per key in m_lists.made, so paragraphs sharing a key continue one list's
 * numbering.
 */
#include "rtfreaderstate.h"

#include <QTextBlock>
#include <QTextList>

// Lists: the list table and its overrides in the header, the older \pn paragraph
// numbering, and the lists the paragraphs go into.

namespace Rtf::Reading {

namespace {

QTextListFormat::Style listStyle(const LevelDef &level)
{
    // Values 1 to 4 pick roman or alphabetic numbering. 23 is a bullet whose shape comes from the
    // level text's first character, and a disc when that text is empty. Every other value gives
    // decimal.
    switch (level.nfc) {
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    case 23: {
        const QChar ch = level.text.isEmpty() ? QChar(0x2022) : level.text.at(0);
        switch (ch.unicode()) {
        case 'o': case 0x25E6: case 0xF06F: case 0x25CB:
            return QTextListFormat::ListCircle;
        case 0x25AA: case 0x25A0: case 0xF0A7: case 0x00A7: case 0xF06E:
            return QTextListFormat::ListSquare;
        default:
            return QTextListFormat::ListDisc;
        }
    }
    default:
        return QTextListFormat::ListDecimal;
    }
}

} // namespace

// Keywords inside \list, \listlevel and \listoverride.
void Reader::listKeyword(Kw kw, int param)
{
    if (kw == K_ListId) {
        m_lists.listId = param;
    } else if (kw == K_LevelNfc) {
        m_lists.level.nfc = param;
    } else if (kw == K_LevelStartAt) {
        m_lists.level.start = param;
    } else if (kw == K_Ls && top().dest == Dest::ListOverride) {
        // \ls maps an override number to the last \listid read, and only inside \listoverride.
        m_lists.overrides.insert(param, m_lists.listId);
    }
}

// Keywords inside \pn: they number the paragraph of the enclosing group.
void Reader::oldListKeyword(Kw kw, int param)
{
    if (m_stack.size() < 2)
        return;
    // The \pn group is the top of the stack, so the paragraph it numbers belongs to the group
    // below it. With fewer than two groups there is none.
    ParaState &p = m_stack[m_stack.size() - 2].para;
    switch (kw) {
    case K_PnLvlBlt: p.oldListStyle = QTextListFormat::ListDisc; p.oldListLevel = 0; break;
    case K_PnLvlBody:
    case K_PnDec: p.oldListStyle = QTextListFormat::ListDecimal; break;
    // \pnlvl counts from 1: \pnlvl3 gives level 2, clamped to 0..8. A level with no style yet
    // becomes decimal.
    case K_PnLvl: p.oldListLevel = std::clamp(param - 1, 0, 8);
        if (!p.oldListStyle)
            p.oldListStyle = QTextListFormat::ListDecimal;
        break;
    case K_PnUcRm: p.oldListStyle = QTextListFormat::ListUpperRoman; break;
    case K_PnLcRm: p.oldListStyle = QTextListFormat::ListLowerRoman; break;
    case K_PnUcLtr: p.oldListStyle = QTextListFormat::ListUpperAlpha; break;
    case K_PnLcLtr: p.oldListStyle = QTextListFormat::ListLowerAlpha; break;
    default: break;
    }
}

void Reader::closeListDestination(Dest dest, Dest parent)
{
    ListState &l = m_lists;
    if (dest == Dest::List && parent == Dest::ListTable) {
        // A repeated list id replaces the earlier definition.
        l.defs.insert(l.listId, l.levels);
        l.levels.clear();
        l.listId = 0;
    } else if (dest == Dest::ListLevel && parent == Dest::List) {
        l.levels.append(l.level);
        l.level = LevelDef();
    } else if (dest == Dest::LevelText && parent == Dest::ListLevel) {
        // The first character is the length of the text that follows.
        l.level.text = l.levelText.mid(1);
        l.levelText.clear();
    }
}

// Puts the cursor's block into the list its paragraph asks for (the same \ls and level
// continue one list through the document), or out of any list.
void Reader::placeInList(QTextCursor &cursor, const ParaState &props)
{
    QTextList *wanted = nullptr;
    QPair<int, int> key;
    LevelDef level;
    bool isList = false;
    if (props.listOverride != 0) {
        // An \ls with no override entry is taken as a list id itself.
        const int listId = m_lists.overrides.value(props.listOverride, props.listOverride);
        const QList<LevelDef> levels = m_lists.defs.value(listId);
        if (props.listLevel < levels.size())
            level = levels[props.listLevel];
        else
            level.nfc = 23;
        // A level missing from the definition shows as a bullet. A level with nfc 255 puts the
        // paragraph in no list.
        isList = level.nfc != 255;
        key = qMakePair(props.listOverride, props.listLevel);
    } else if (props.oldListStyle != 0) {
        isList = true;
        // Old numbering keys are -100 minus the Qt style, so decimal (-4) gives -96, apart from
        // the \ls keys.
        key = qMakePair(-100 - props.oldListStyle, props.oldListLevel);
    }
    if (isList) {
        wanted = m_lists.made.value(key);
        if (!wanted) {
            QTextListFormat lf;
            if (props.listOverride != 0) {
                lf.setStyle(listStyle(level));
                lf.setIndent(props.listLevel + 1);
            } else {
                lf.setStyle(QTextListFormat::Style(props.oldListStyle));
                lf.setIndent(props.oldListLevel + 1);
            }
            // createList puts the block in the new list. Later paragraphs with the same key are
            // added to it, so numbering continues.
            wanted = cursor.createList(lf);
            m_lists.made.insert(key, wanted);
        } else if (cursor.currentList() != wanted) {
            wanted->add(cursor.block());
        }
    }
    // Leaving any other list also takes paragraphs without numbering out of the list the block was
    // in.
    if (QTextList *current = cursor.currentList(); current && current != wanted)
        current->remove(cursor.block());
}

} // namespace Rtf::Reading
