#pragma once

#include <string_view>

namespace Rtf {

// The control words the reader acts on; several words may share one meaning.
enum Kw {
    K_Unknown,
    // destinations
    K_Rtf, K_FontTable, K_ColorTable, K_Pict, K_Footer, K_DocVar, K_ListTable, K_List,
    K_ListLevel, K_LevelText, K_ListOverrideTable, K_ListOverride, K_Pn, K_SkipDest, K_TextDest,
    K_ShpInst, K_Sp, K_Sn, K_Sv, K_ShpRslt, K_ShpLeft, K_ShpTop, K_ShpRight, K_ShpBottom, K_ShpWr,
    // document
    K_Ansi, K_Mac, K_Pc, K_Pca, K_AnsiCpg, K_Deff, K_Uc, K_U, K_Bin,
    K_PaperW, K_PaperH, K_MargL, K_MargR, K_MargT, K_MargB, K_HeaderY, K_FooterY, K_Landscape,
    // font and colour tables
    K_F, K_FCharset, K_Cpg, K_Red, K_Green, K_Blue,
    // characters
    K_Plain, K_B, K_I, K_Ul, K_UlNone, K_Strike, K_Sub, K_Super, K_NoSuperSub, K_Fs, K_Cf,
    K_Cb, K_Highlight, K_Hidden,
    // paragraphs
    K_Pard, K_Ql, K_Qc, K_Qr, K_Qj, K_Li, K_Ri, K_Fi, K_Sb, K_Sa, K_Sl, K_SlMult, K_Tx,
    K_Tqr, K_Tqc, K_Tqdec, K_CbPat, K_Ls, K_Ilvl, K_PageBB, K_Page,
    K_PnLvlBlt, K_PnLvlBody, K_PnLvl, K_PnDec, K_PnUcRm, K_PnLcRm, K_PnUcLtr, K_PnLcLtr,
    // text
    K_Par, K_Line, K_Tab, K_Bullet, K_LQuote, K_RQuote, K_LDblQuote,
    K_RDblQuote, K_EmDash, K_EnDash, K_EmSpace, K_EnSpace,
    // lists
    K_ListId, K_LevelNfc, K_LevelStartAt,
    // tables
    K_Trowd, K_TrGaph, K_TrLeft, K_TrQl, K_TrQc, K_TrQr, K_Cellx, K_ClMgf, K_ClMrg, K_ClVmgf, K_ClVmrg,
    K_ClBrdrT, K_ClBrdrL, K_ClBrdrB, K_ClBrdrR, K_ParaBorder, K_BrdrOn, K_BrdrNone, K_BrdrW,
    K_ClPadL, K_ClCbPat, K_ClVertAlT, K_ClVertAlC, K_ClVertAlB, K_InTbl, K_Cell, K_Row, K_NestCell,
    K_NestRow,
    // pictures
    K_PngBlip, K_JpegBlip, K_EmfBlip, K_WMetafile, K_DiBitmap, K_WBitmap, K_OtherPict,
    K_PicW, K_PicH, K_PicWGoal, K_PicHGoal, K_PicScaleX, K_PicScaleY, K_WbmBitsPixel,
    K_WbmWidthBytes,
};

// The meaning of a control word, K_Unknown for one the reader does not act on.
Kw keywordOf(std::string_view word);

} // namespace Rtf
