#pragma once

#include "configuration.h"
#include "materiallist.h"

#include <QByteArray>
#include <QImage>

namespace DbFixture {

// A stock size; its largest width and length are 0 unless given.
std::unique_ptr<TMatSize> makeSize(qint32 id, qint32 costType, const QString &name = QString(),
                                   qint32 maxWidth = 0, qint32 maxLength = 0);

// Bytes from a hex text; blanks and commas are ignored ("04 00 00 00, 43").
QByteArray hex(const char *text);

// A small picture with a pattern, different for each seed.
QImage picture(int seed, int width = 6, int height = 4);

// A configuration with a three-valued property carrying a picture, a two-valued one,
// sizes of all four cost types, duplicate IDs and names, and cp1252 texts.
std::unique_ptr<TConfiguration> richConfig();

// Materials with optional fields, pages, unsorted arrays, duplicate names and cp1252 texts.
std::unique_ptr<TMaterialList> richMaterials();

// One small database image (a property, a size, a group and two materials).
QByteArray smallDatabase();

} // namespace DbFixture
