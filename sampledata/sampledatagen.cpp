// Writes the sample data folder from its readable source: every database of the source
// as an ".mdx" file, "DB.dfg" naming them, the pictures of the information pages in
// "images/" (JPEG files, which the programs' picture dialogs list) and the splash picture
// "images/Splash.png".
//
//   sampledatagen <source.json> <data folder>

#include "alias.h"
#include "databasefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

#include <cstdio>

namespace {

// Every failure in reading the source or writing an output is thrown as this type. main catches it
// through its Exception base and prints its text.
class SourceError : public Exception
{
public:
    using Exception::Exception;
};

// Pixel size of each material picture. The drawing functions fill exactly this area, and infoPage
// writes the same numbers into the img tag, so changing them changes both the files and the pages.
constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 150;

// A stable seed from a text (the same pictures on every build).
quint32 seedOf(const QString &text)
{
    // Each UTF-16 unit is xored in and then multiplied, so the seed depends only on the text and
    // the same material name always draws the same picture.
    quint32 h = 2166136261u;
    for (QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

// Keeps only ASCII letters and digits, lowercased, and turns every run of other characters into
// one hyphen, with none leading or trailing. For example, "Oak Board (18 mm)" gives
// "oak-board-18-mm.jpg". A name with no such character gives just ".jpg", and names that differ
// only in dropped characters share one file, so the later material's picture replaces the earlier
// one.
QString pictureFileName(const QString &name)
{
    QString slug;
    for (QChar c : name.toLower()) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            slug += c;
        else if (!slug.endsWith(QLatin1Char('-')) && !slug.isEmpty())
            slug += QLatin1Char('-');
    }
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    return slug + QStringLiteral(".jpg");
}

// Draws 18 to 27 grain lines on the base colour. Each line is a sine wave with its own random
// height, amplitude from 2 to under 8, frequency and phase, in a darker, partly transparent shade.
// With boardEdge, a 3-pixel darker frame is drawn last; that frame is the only difference between
// "veneer" and "wood".
void drawWood(QPainter &p, QColor base, QRandomGenerator &rnd, bool boardEdge)
{
    p.fillRect(0, 0, kPictureWidth, kPictureHeight, base);
    const int lines = 18 + int(rnd.bounded(10));
    for (int i = 0; i < lines; ++i) {
        QPainterPath path;
        const double y0 = rnd.bounded(double(kPictureHeight));
        const double amp = 2 + rnd.bounded(6.0);
        const double freq = 0.01 + rnd.bounded(0.03);
        const double phase = rnd.bounded(6.28);
        path.moveTo(0, y0);
        // x runs up to kPictureWidth inclusive in steps of 4, so with a width of 200 the last
        // point lies on the right edge.
        for (int x = 0; x <= kPictureWidth; x += 4)
            path.lineTo(x, y0 + amp * qSin(x * freq + phase));
        QColor c = base.darker(115 + int(rnd.bounded(40)));
        c.setAlpha(110 + int(rnd.bounded(100)));
        p.setPen(QPen(c, 0.8 + rnd.bounded(2.0)));
        p.drawPath(path);
    }
    if (boardEdge) {
        p.setPen(QPen(base.darker(160), 3));
        p.drawRect(1, 1, kPictureWidth - 3, kPictureHeight - 3);
    }
}

// Speckles the base with 1400 small flattened ellipses, darker for odd i and lighter for even i.
// It then draws five 3-pixel stripes at y 125, 130, up to 145, alternating lighter and darker.
void drawBoard(QPainter &p, QColor base, QRandomGenerator &rnd)
{
    p.fillRect(0, 0, kPictureWidth, kPictureHeight, base);
    for (int i = 0; i < 1400; ++i) {
        QColor c = (i % 2) ? base.darker(110 + int(rnd.bounded(30))) : base.lighter(105 + int(rnd.bounded(20)));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const double r = 0.5 + rnd.bounded(2.2);
        p.drawEllipse(QPointF(rnd.bounded(double(kPictureWidth)), rnd.bounded(double(kPictureHeight))), r, r * 0.6);
    }
    // Layers along the front edge.
    for (int k = 0; k < 5; ++k) {
        p.fillRect(0, kPictureHeight - 25 + k * 5, kPictureWidth, 3, (k % 2) ? base.darker(130) : base.lighter(115));
    }
}

// A diagonal gradient runs from lighter to darker with a light band near the middle. On top of it
// goes a line on every second row, each one randomly lighter or darker at alpha 60.
void drawMetal(QPainter &p, QColor base, QRandomGenerator &rnd)
{
    QLinearGradient g(0, 0, kPictureWidth, kPictureHeight);
    g.setColorAt(0, base.lighter(140));
    g.setColorAt(0.45, base);
    g.setColorAt(0.55, base.lighter(125));
    g.setColorAt(1, base.darker(140));
    p.fillRect(0, 0, kPictureWidth, kPictureHeight, g);
    for (int y = 0; y < kPictureHeight; y += 2) {
        QColor c = (rnd.bounded(2) ? base.lighter(115) : base.darker(112));
        c.setAlpha(60);
        p.setPen(QPen(c, 1));
        p.drawLine(0, y, kPictureWidth, y);
    }
}

// On a fixed light grey ground, draws a rounded rectangle 100 pixels high and 120 to 160 wide,
// centred horizontally. It is filled with a radial gradient lit from the upper left and topped by
// a translucent white ellipse near its top edge.
void drawPlastic(QPainter &p, QColor base, QRandomGenerator &rnd)
{
    p.fillRect(0, 0, kPictureWidth, kPictureHeight, QColor(235, 235, 235));
    QRadialGradient g(QPointF(70, 50), 160);
    g.setColorAt(0, base.lighter(160));
    g.setColorAt(0.4, base);
    g.setColorAt(1, base.darker(150));
    p.setPen(QPen(base.darker(170), 2));
    p.setBrush(g);
    const double w = 120 + rnd.bounded(40.0);
    p.drawRoundedRect(QRectF((kPictureWidth - w) / 2, 25, w, 100), 18, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(QRectF((kPictureWidth - w) / 2 + 12, 32, w * 0.45, 22));
}

// One random spacing of 4 to 6 pixels is used for both directions. The lighter horizontal lines
// are drawn after the darker vertical ones, so they lie on top at every crossing.
void drawFabric(QPainter &p, QColor base, QRandomGenerator &rnd)
{
    p.fillRect(0, 0, kPictureWidth, kPictureHeight, base);
    const int step = 4 + int(rnd.bounded(3));
    for (int x = 0; x < kPictureWidth; x += step) {
        p.setPen(QPen(base.darker(125), 1.5));
        p.drawLine(x, 0, x, kPictureHeight);
    }
    for (int y = 0; y < kPictureHeight; y += step) {
        p.setPen(QPen(base.lighter(120), 1.5));
        p.drawLine(0, y, kPictureWidth, y);
    }
}

// Stacks four 140 by 100 sheets around the centre on a dark ground. Each sheet is turned about 7
// degrees more than the one under it, starting near -12 degrees. The top sheet is in the base
// colour and the lower ones are progressively darker.
void drawPaper(QPainter &p, QColor base, QRandomGenerator &rnd)
{
    p.fillRect(0, 0, kPictureWidth, kPictureHeight, QColor(90, 90, 100));
    for (int k = 0; k < 4; ++k) {
        // save and restore undo this sheet's translate and rotate, so the next sheet starts from
        // the untransformed painter instead of adding to these transforms.
        p.save();
        p.translate(kPictureWidth / 2, kPictureHeight / 2);
        p.rotate(-12 + k * 7 + rnd.bounded(4.0));
        p.setPen(QPen(base.darker(140), 1));
        p.setBrush(k == 3 ? base : base.darker(105 + k * 5));
        p.drawRect(QRectF(-70, -50, 140, 100));
        p.restore();
    }
}

// Chooses the drawing for a style name and seeds the generator from the material name, so each
// picture comes out the same on every run. The image has no alpha channel, which suits the JPEG it
// is saved as. An unknown style throws, naming both the style and the material.
QImage drawPicture(const QString &style, const QColor &colour, const QString &name)
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator rnd(seedOf(name));
    if (style == QLatin1String("wood"))
        drawWood(p, colour, rnd, false);
    else if (style == QLatin1String("board"))
        drawBoard(p, colour, rnd);
    else if (style == QLatin1String("veneer"))
        drawWood(p, colour, rnd, true);
    else if (style == QLatin1String("metal"))
        drawMetal(p, colour, rnd);
    else if (style == QLatin1String("plastic"))
        drawPlastic(p, colour, rnd);
    else if (style == QLatin1String("fabric"))
        drawFabric(p, colour, rnd);
    else if (style == QLatin1String("paper"))
        drawPaper(p, colour, rnd);
    else
        throw SourceError(QStringLiteral("Unknown picture style \"%1\" for \"%2\".").arg(style, name));
    return image;
}

// Draws a fixed 505 by 336 picture: a dark vertical gradient, five boards stacked upward, and two
// centred lines of text below them. Each board is 16 pixels narrower and 26 higher than the one
// before, from 300 wide at y 200 to 236 wide at y 96. The fixed seed 7 keeps the random grain
// lengths the same every run.
QImage drawSplash()
{
    QImage image(505, 336, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 336);
    sky.setColorAt(0, QColor(38, 70, 83));
    sky.setColorAt(1, QColor(20, 36, 44));
    p.fillRect(image.rect(), sky);
    // A stack of boards, one of each kind of material.
    QRandomGenerator rnd(7);
    const QColor colours[] = {QColor(176, 132, 80), QColor(214, 180, 120), QColor(160, 110, 60),
                              QColor(170, 175, 185), QColor(200, 70, 60)};
    for (int i = 0; i < 5; ++i) {
        const int width = 300 - i * 16;
        const QRect r((505 - width) / 2, 200 - i * 26, width, 22);
        p.setPen(QPen(colours[i].darker(160), 1.5));
        p.setBrush(colours[i]);
        p.drawRect(r);
        p.setPen(QPen(colours[i].darker(125), 1));
        for (int k = 0; k < 3; ++k) {
            const int y = r.top() + 5 + k * 6;
            p.drawLine(r.left() + 4 + int(rnd.bounded(20)), y, r.right() - 4 - int(rnd.bounded(40)), y);
        }
    }
    QFont title(QStringLiteral("Sans Serif"), 40, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(240, 225, 190));
    p.drawText(QRect(0, 240, 505, 56), Qt::AlignCenter, QStringLiteral("Tarvo"));
    QFont sub(QStringLiteral("Sans Serif"), 13);
    p.setFont(sub);
    p.setPen(QColor(200, 210, 215));
    p.drawText(QRect(0, 292, 505, 30), Qt::AlignCenter, QStringLiteral("Workshop materials"));
    return image;
}

// Returns the string under key, or throws with where and the key in the message. A key that is
// present but holds a number, object or other non-string counts as missing.
QString required(const QJsonObject &o, const char *key, const QString &where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        throw SourceError(QStringLiteral("%1: \"%2\" is missing.").arg(where, QLatin1String(key)));
    return v.toString();
}

// Matching is exact and case-sensitive: only the three lowercase words map to the level constants,
// and anything else throws with the material name as where.
qint32 levelOf(const QString &text, const QString &where)
{
    if (text == QLatin1String("high"))
        return plHigh;
    if (text == QLatin1String("low"))
        return plLow;
    if (text == QLatin1String("intermediate"))
        return plIntermediate;
    throw SourceError(QStringLiteral("%1: unknown level \"%2\".").arg(where, text));
}

// Maps the four cost words to the stored numbers 1 to 4. The table is built once, on the first
// call, and an unknown word throws with the size name as where.
qint32 costTypeOf(const QString &text, const QString &where)
{
    static const QHash<QString, qint32> types = {
        {QStringLiteral("per m"), 1}, {QStringLiteral("per sq m"), 2},
        {QStringLiteral("per cubic m"), 3}, {QStringLiteral("each"), 4}};
    const auto it = types.find(text);
    if (it == types.end())
        throw SourceError(QStringLiteral("%1: unknown cost type \"%2\".").arg(where, text));
    return *it;
}

// The escaped name is the title and heading, and the picture is referenced by its bare file name
// at the picture size. The "about" paragraph is always written, even when empty, while "uses" and
// "safety" appear only when non-empty. All source text is HTML-escaped, so characters such as <
// and & show as written.
QString infoPage(const QString &name, const QString &picture, const QJsonObject &m)
{
    const QString title = name.toHtmlEscaped();
    QString html = QStringLiteral("<html><head><title>%1</title></head><body>"
                                  "<h2>%1</h2><p><img src=\"%2\" width=\"%3\" height=\"%4\" alt=\"%1\"></p>")
                       .arg(title, picture).arg(kPictureWidth).arg(kPictureHeight);
    html += QStringLiteral("<p>%1</p>").arg(m.value(QLatin1String("about")).toString().toHtmlEscaped());
    const QString uses = m.value(QLatin1String("uses")).toString();
    if (!uses.isEmpty())
        html += QStringLiteral("<p><b>Typical uses:</b> %1</p>").arg(uses.toHtmlEscaped());
    const QString safety = m.value(QLatin1String("safety")).toString();
    if (!safety.isEmpty())
        html += QStringLiteral("<p><i>Safety:</i> %1</p>").arg(safety.toHtmlEscaped());
    return html + QStringLiteral("</body></html>");
}

// What buildDatabase fills for one source entry: the output file name, the alias that run lists
// for it in DB.dfg, and the configuration and materials that DatabaseFile::save writes.
struct Database
{
    QString file;
    QString alias;
    TConfiguration config;
    TMaterialList materials;
};

// Reads the entry in four passes that must keep this order: properties, sizes, groups, then
// materials. Each pass records name-to-ID maps that later passes use to resolve names, so a group
// may name only properties and sizes of this same entry, and a material only one of its groups. A
// repeated name maps to its last ID. Pictures are written to imagesDir as each material is read,
// so a later error leaves earlier pictures on disk.
void buildDatabase(const QJsonObject &source, Database &db, const QString &imagesDir)
{
    db.file = required(source, "file", QStringLiteral("database"));
    db.alias = required(source, "alias", db.file);
    QHash<QString, qint32> propIDs;
    QHash<QString, qint32> sizeIDs;
    QHash<QString, qint32> groupIDs;

    for (const QJsonValue &v : source.value(QLatin1String("properties")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString name = required(o, "name", db.file);
        const qint32 id = db.config.NextPropertyID();
        // high and low must be present, but intermediate may be missing and is then stored as an
        // empty string.
        db.config.AddProperty(id, name, required(o, "high", name), required(o, "low", name),
                              o.value(QLatin1String("intermediate")).toString());
        propIDs.insert(name, id);
    }
    for (const QJsonValue &v : source.value(QLatin1String("sizes")).toArray()) {
        const QJsonObject o = v.toObject();
        auto size = std::make_unique<TMatSize>();
        size->Name = required(o, "name", db.file);
        size->ID = db.config.NextSizeID();
        size->CostType = costTypeOf(required(o, "cost", size->Name), size->Name);
        // Both maxima are 0 when absent or not numbers.
        size->MaxWidth = o.value(QLatin1String("maxWidth")).toInt();
        size->MaxLength = o.value(QLatin1String("maxLength")).toInt();
        // The name and ID are recorded before the move below, because size is empty after it.
        sizeIDs.insert(size->Name, size->ID);
        db.config.AddSize(std::move(size));
    }
    for (const QJsonValue &v : source.value(QLatin1String("groups")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString name = required(o, "name", db.file);
        const qint32 id = db.config.NextGroupID();
        TIntegerArray props;
        for (const QJsonValue &p : o.value(QLatin1String("properties")).toArray()) {
            if (!propIDs.contains(p.toString()))
                throw SourceError(QStringLiteral("Group \"%1\": unknown property \"%2\".").arg(name, p.toString()));
            props.append(propIDs.value(p.toString()));
        }
        // The group is added before its sizes because AddSizeToGroup refers to it by id.
        db.config.AddGroup(id, name, props);
        for (const QJsonValue &s : o.value(QLatin1String("sizes")).toArray()) {
            if (!sizeIDs.contains(s.toString()))
                throw SourceError(QStringLiteral("Group \"%1\": unknown size \"%2\".").arg(name, s.toString()));
            db.config.AddSizeToGroup(id, sizeIDs.value(s.toString()));
        }
        groupIDs.insert(name, id);
    }

    for (const QJsonValue &v : source.value(QLatin1String("materials")).toArray()) {
        const QJsonObject o = v.toObject();
        auto m = std::make_unique<TXMaterial>();
        m->Name = required(o, "name", db.file);
        const QString groupName = required(o, "group", m->Name);
        if (!groupIDs.contains(groupName))
            throw SourceError(QStringLiteral("Material \"%1\": unknown group \"%2\".").arg(m->Name, groupName));
        m->GroupID = groupIDs.value(groupName);
        m->OriginGroupID = m->GroupID;
        // A missing or non-boolean "available" counts as true.
        m->Available = o.value(QLatin1String("available")).toBool(true);
        const TMatGroup *group = db.config.FindGroup(m->GroupID);
        const QJsonArray fields = o.value(QLatin1String("fields")).toArray();
        // Only the first two entries of "fields" are used, each a [name, value] pair. Further
        // entries are ignored, and a missing name or value reads as an empty string.
        if (fields.size() > 0) {
            m->Field1Name = fields[0].toArray().at(0).toString();
            m->Field1Value = fields[0].toArray().at(1).toString();
        }
        if (fields.size() > 1) {
            m->Field2Name = fields[1].toArray().at(0).toString();
            m->Field2Value = fields[1].toArray().at(1).toString();
        }
        // Display order is the position of the ID in the group's lists.
        const QJsonObject props = o.value(QLatin1String("properties")).toObject();
        for (auto it = props.begin(); it != props.end(); ++it) {
            // -1 marks a name that is not among the properties, and HasPropID then rejects
            // properties of other groups. The stored index is the property's position in its
            // group: if the group lists [A, B, C], property C gets 2.
            const qint32 id = propIDs.value(it.key(), -1);
            if (id < 0 || !group->HasPropID(id))
                throw SourceError(QStringLiteral("Material \"%1\": property \"%2\" is not one of its group.")
                                      .arg(m->Name, it.key()));
            m->AddProp(id, qint32(group->PropIDs.indexOf(id)), levelOf(it.value().toString(), m->Name));
        }
        const QJsonObject sizes = o.value(QLatin1String("sizes")).toObject();
        for (auto it = sizes.begin(); it != sizes.end(); ++it) {
            const qint32 id = sizeIDs.value(it.key(), -1);
            if (id < 0 || !group->HasSizeID(id))
                throw SourceError(QStringLiteral("Material \"%1\": size \"%2\" is not one of its group.")
                                      .arg(m->Name, it.key()));
            // Costs are given as decimals and stored in hundredths: 12.5 becomes 1250, and 3.999
            // gives 399.9, which rounds to 400. A non-number reads as 0.
            m->AddSize(id, qint32(group->SizeIDs.indexOf(id)), qint32(qRound(it.value().toDouble() * 100)));
        }
        const QJsonObject picture = o.value(QLatin1String("picture")).toObject();
        const QString pictureFile = pictureFileName(m->Name);
        const QImage image = drawPicture(required(picture, "style", m->Name),
                                         QColor(required(picture, "colour", m->Name)), m->Name);
        const QString picturePath = QDir(imagesDir).filePath(pictureFile);
        if (!image.save(picturePath, "JPG", 92))
            throw SourceError(QStringLiteral("Cannot write the picture \"%1\".").arg(picturePath));
        // Earlier builds wrote the pictures as PNG files: the pages no longer name those.
        QFile::remove(QDir(imagesDir).filePath(QFileInfo(pictureFile).completeBaseName() + QStringLiteral(".png")));
        m->InfoPage = infoPage(m->Name, pictureFile, o);
        // ListIndex is the material's position before it is added, so the first material gets 0
        // and the next gets 1.
        m->ListIndex = db.materials.Count();
        db.materials.Add(std::move(m));
    }
}

// Parses the source, makes the images folder, then builds and saves each database in source order.
// DB.dfg is written only after every database has been saved, and the splash picture after that. A
// throw anywhere stops the run: files already written stay, and this run writes no DB.dfg.
void run(const QString &sourcePath, const QString &dataDir)
{
    QFile file(sourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw SourceError(QStringLiteral("Cannot open \"%1\": %2").arg(sourcePath, file.errorString()));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (doc.isNull())
        throw SourceError(QStringLiteral("%1: %2 at offset %3").arg(sourcePath, error.errorString()).arg(error.offset));

    const QString imagesDir = QDir(dataDir).filePath(QStringLiteral("images"));
    if (!QDir().mkpath(imagesDir))
        throw SourceError(QStringLiteral("Cannot create the folder \"%1\".").arg(imagesDir));

    TAliasManager aliases;
    // A root that is not an object, or one without a "databases" array, yields no databases and an
    // empty alias list.
    for (const QJsonValue &v : doc.object().value(QLatin1String("databases")).toArray()) {
        Database db;
        buildDatabase(v.toObject(), db, imagesDir);
        DatabaseFile::save(QDir(dataDir).filePath(db.file), db.config, db.materials);
        aliases.Add(db.alias, db.file);
    }
    aliases.SaveToFile(QDir(dataDir).filePath(QStringLiteral("DB.dfg")));
    const QString splash = QDir(imagesDir).filePath(QStringLiteral("Splash.png"));
    if (!drawSplash().save(splash, "PNG"))
        throw SourceError(QStringLiteral("Cannot write the picture \"%1\".").arg(splash));
}

} // namespace

int main(int argc, char *argv[])
{
    // A QGuiApplication rather than a QCoreApplication, because drawSplash draws text with
    // QPainter, which needs the GUI application. The argument list includes the program name,
    // hence the check for 3.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: sampledatagen <source.json> <data folder>\n");
        return 2;
    }
    // Exit code 2 means wrong arguments, 1 means an Exception (SourceError among them) and 0 means
    // success. Errors that are not Exceptions are not caught here.
    try {
        run(args[1], args[2]);
    } catch (const Exception &e) {
        std::fprintf(stderr, "sampledatagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
