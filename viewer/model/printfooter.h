#pragma once

#include <QString>

// The page footer of a printed information page: a rule above a table of three cells
// ("#left", "#center", "#right"), in Arial 8 pt.
extern const QString FooterTemplateText;

// The footer of page pageNumber: template's "#left" becomes the user's name, "#center"
// "© Orvane" and "#right" "Page " followed by the number. The markers are replaced in
// one pass over the template, and the name is HTML-escaped, so a name prints literally
// whatever it holds (markup, "&", or a marker of its own).
QString infoPageFooter(const QString &footerTemplate, const QString &userName, int pageNumber);
