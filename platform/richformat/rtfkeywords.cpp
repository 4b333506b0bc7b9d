/*
 * Maps RTF control words to the Kw meanings that the reader dispatches on, through one hash table.
 * Several spellings share one meaning: the four footer words, the section words (…sxn) and their
 * document counterparts, every underline style, "up" with "super" and "dn" with "sub".
 * Destinations whose content is dropped all share K_SkipDest, and those whose content joins the
 * surrounding text share K_TextDest, so the reader needs one case for each group.
 */
#include "rtfkeywords.h"

#include <unordered_map>

namespace Rtf {

namespace {

// The table is built on the first lookup and kept for the rest of the run. Its keys are views of
// string literals, which last as long as the program, so the lookups never hold a copy of any
// word.
const std::unordered_map<std::string_view, Kw> &keywords()
{
    // Each entry maps a word without its parameter: "wmetafile" stands for \wmetafile8 as well,
    // and "levelnfcn" and "levelnfc" share one meaning. The first group of entries starts
    // destinations. The K_SkipDest entries cover metadata, headers, footnotes, field instructions,
    // bookmarks and list-number text, whose content never reaches the document. The K_TextDest
    // entries are field results and shapes. Everything after them is a word acted on inside a
    // destination: document setup, font and colour tables, character and paragraph formatting,
    // special characters, lists, tables and pictures.
    static const std::unordered_map<std::string_view, Kw> table = {
        {"rtf", K_Rtf}, {"fonttbl", K_FontTable}, {"colortbl", K_ColorTable}, {"pict", K_Pict},
        {"footer", K_Footer}, {"footerl", K_Footer}, {"footerr", K_Footer}, {"footerf", K_Footer},
        {"docvar", K_DocVar}, {"listtable", K_ListTable}, {"list", K_List},
        {"listlevel", K_ListLevel}, {"leveltext", K_LevelText},
        {"listoverridetable", K_ListOverrideTable}, {"listoverride", K_ListOverride}, {"pn", K_Pn},
        // destinations whose content is not part of the text
        {"stylesheet", K_SkipDest}, {"info", K_SkipDest}, {"header", K_SkipDest},
        {"headerl", K_SkipDest}, {"headerr", K_SkipDest}, {"headerf", K_SkipDest},
        {"footnote", K_SkipDest}, {"fldinst", K_SkipDest}, {"listtext", K_SkipDest},
        {"pntext", K_SkipDest}, {"nonshppict", K_SkipDest}, {"revtbl", K_SkipDest},
        {"filetbl", K_SkipDest}, {"annotation", K_SkipDest}, {"atnid", K_SkipDest},
        {"atnauthor", K_SkipDest}, {"author", K_SkipDest}, {"operator", K_SkipDest},
        {"title", K_SkipDest}, {"subject", K_SkipDest}, {"keywords", K_SkipDest},
        {"doccomm", K_SkipDest}, {"comment", K_SkipDest}, {"creatim", K_SkipDest},
        {"revtim", K_SkipDest}, {"printim", K_SkipDest}, {"buptim", K_SkipDest},
        {"template", K_SkipDest}, {"objdata", K_SkipDest}, {"objclass", K_SkipDest},
        {"shpinst", K_ShpInst}, {"sp", K_Sp}, {"sn", K_Sn}, {"sv", K_Sv}, {"shprslt", K_ShpRslt},
        {"shpleft", K_ShpLeft}, {"shptop", K_ShpTop}, {"shpright", K_ShpRight},
        {"shpbottom", K_ShpBottom}, {"shpwr", K_ShpWr}, {"do", K_SkipDest}, {"xe", K_SkipDest}, {"tc", K_SkipDest},
        {"listname", K_SkipDest}, {"levelnumbers", K_SkipDest}, {"picprop", K_SkipDest},
        {"blipuid", K_SkipDest}, {"bkmkstart", K_SkipDest}, {"bkmkend", K_SkipDest},
        {"pnseclvl", K_SkipDest}, {"pntxtb", K_SkipDest}, {"pntxta", K_SkipDest},
        // destinations whose content is text
        {"fldrslt", K_TextDest}, {"shppict", K_TextDest},
        {"result", K_TextDest}, {"field", K_TextDest}, {"shp", K_TextDest},
        {"ansi", K_Ansi}, {"mac", K_Mac}, {"pc", K_Pc}, {"pca", K_Pca}, {"ansicpg", K_AnsiCpg},
        {"deff", K_Deff}, {"uc", K_Uc}, {"u", K_U}, {"bin", K_Bin},
        {"paperw", K_PaperW}, {"paperh", K_PaperH}, {"pgwsxn", K_PaperW}, {"pghsxn", K_PaperH},
        {"margl", K_MargL}, {"margr", K_MargR}, {"margt", K_MargT}, {"margb", K_MargB},
        {"marglsxn", K_MargL}, {"margrsxn", K_MargR}, {"margtsxn", K_MargT},
        {"margbsxn", K_MargB}, {"headery", K_HeaderY}, {"footery", K_FooterY},
        {"landscape", K_Landscape}, {"lndscpsxn", K_Landscape},
        {"f", K_F}, {"fcharset", K_FCharset}, {"cpg", K_Cpg},
        {"red", K_Red}, {"green", K_Green}, {"blue", K_Blue},
        {"plain", K_Plain}, {"b", K_B}, {"i", K_I}, {"ul", K_Ul}, {"uld", K_Ul}, {"uldb", K_Ul},
        {"uldash", K_Ul}, {"ulw", K_Ul}, {"ulth", K_Ul}, {"ulwave", K_Ul}, {"ulnone", K_UlNone},
        {"strike", K_Strike}, {"striked", K_Strike}, {"sub", K_Sub}, {"super", K_Super},
        {"up", K_Super}, {"dn", K_Sub}, {"nosupersub", K_NoSuperSub}, {"fs", K_Fs},
        {"cf", K_Cf}, {"cb", K_Cb}, {"chcbpat", K_Cb}, {"highlight", K_Highlight}, {"v", K_Hidden},
        {"pard", K_Pard}, {"ql", K_Ql}, {"qc", K_Qc}, {"qr", K_Qr}, {"qj", K_Qj},
        {"li", K_Li}, {"ri", K_Ri}, {"fi", K_Fi}, {"sb", K_Sb}, {"sa", K_Sa}, {"sl", K_Sl},
        {"slmult", K_SlMult}, {"tx", K_Tx}, {"tqr", K_Tqr}, {"tqc", K_Tqc}, {"tqdec", K_Tqdec},
        {"cbpat", K_CbPat}, {"ls", K_Ls}, {"ilvl", K_Ilvl}, {"pagebb", K_PageBB}, {"page", K_Page},
        {"pnlvlblt", K_PnLvlBlt}, {"pnlvlbody", K_PnLvlBody}, {"pnlvl", K_PnLvl},
        {"pndec", K_PnDec}, {"pnucrm", K_PnUcRm}, {"pnlcrm", K_PnLcRm}, {"pnucltr", K_PnUcLtr},
        {"pnlcltr", K_PnLcLtr},
        {"par", K_Par}, {"line", K_Line}, {"tab", K_Tab},
        {"bullet", K_Bullet}, {"lquote", K_LQuote}, {"rquote", K_RQuote},
        {"ldblquote", K_LDblQuote}, {"rdblquote", K_RDblQuote}, {"emdash", K_EmDash},
        {"endash", K_EnDash}, {"emspace", K_EmSpace}, {"enspace", K_EnSpace},
        {"listid", K_ListId}, {"levelnfc", K_LevelNfc}, {"levelnfcn", K_LevelNfc},
        {"levelstartat", K_LevelStartAt},
        {"trowd", K_Trowd}, {"trgaph", K_TrGaph}, {"trleft", K_TrLeft}, {"trql", K_TrQl},
        {"trqc", K_TrQc}, {"trqr", K_TrQr}, {"cellx", K_Cellx},
        {"clmgf", K_ClMgf}, {"clmrg", K_ClMrg}, {"clvmgf", K_ClVmgf}, {"clvmrg", K_ClVmrg},
        {"clbrdrt", K_ClBrdrT}, {"clbrdrl", K_ClBrdrL}, {"clbrdrb", K_ClBrdrB},
        {"clbrdrr", K_ClBrdrR}, {"brdrt", K_ParaBorder}, {"brdrl", K_ParaBorder},
        {"brdrb", K_ParaBorder}, {"brdrr", K_ParaBorder}, {"box", K_ParaBorder},
        {"trbrdrt", K_ParaBorder}, {"trbrdrl", K_ParaBorder}, {"trbrdrb", K_ParaBorder},
        {"trbrdrr", K_ParaBorder}, {"trbrdrh", K_ParaBorder}, {"trbrdrv", K_ParaBorder},
        {"brdrs", K_BrdrOn}, {"brdrth", K_BrdrOn}, {"brdrdb", K_BrdrOn}, {"brdrsh", K_BrdrOn},
        {"brdrdot", K_BrdrOn}, {"brdrdash", K_BrdrOn}, {"brdrhair", K_BrdrOn},
        {"brdrnone", K_BrdrNone}, {"brdrnil", K_BrdrNone}, {"brdrtbl", K_BrdrNone}, {"brdrw", K_BrdrW},
        {"clpadl", K_ClPadL}, {"clcbpat", K_ClCbPat}, {"clvertalt", K_ClVertAlT}, {"clvertalc", K_ClVertAlC},
        {"clvertalb", K_ClVertAlB}, {"intbl", K_InTbl}, {"cell", K_Cell}, {"row", K_Row},
        {"nestcell", K_NestCell}, {"nestrow", K_NestRow},
        {"pngblip", K_PngBlip}, {"jpegblip", K_JpegBlip}, {"emfblip", K_EmfBlip},
        {"wmetafile", K_WMetafile}, {"dibitmap", K_DiBitmap}, {"wbitmap", K_WBitmap},
        {"macpict", K_OtherPict}, {"pmmetafile", K_OtherPict},
        {"picw", K_PicW}, {"pich", K_PicH}, {"picwgoal", K_PicWGoal}, {"pichgoal", K_PicHGoal},
        {"picscalex", K_PicScaleX}, {"picscaley", K_PicScaleY},
        {"wbmbitspixel", K_WbmBitsPixel}, {"wbmwidthbytes", K_WbmWidthBytes},
    };
    return table;
}

} // namespace

// Lookup is exact and case-sensitive, because RTF control words are lower case. Any word missing
// from the table, including a misspelt one, gives K_Unknown.
Kw keywordOf(std::string_view word)
{
    const auto &table = keywords();
    const auto it = table.find(word);
    return it == table.end() ? K_Unknown : it->second;
}

} // namespace Rtf
