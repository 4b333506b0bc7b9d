/*
 * Builds test data for the database file code: single sizes, patterned pictures, a configuration
 * and a material list full of edge cases, a small serialized database, and a folder whose names
 * are HTML. Objects are built as std::unique_ptr and handed over with AddSize or Add;
 * richMaterials keeps raw pointers to them so it can set fields after the hand-over. MarkupNames
 * writes a picture and a named pipe into a temporary folder, then starts recording what is opened
 * there, and builds a database in which every text comes from name().
 */
#include "dbfixture.h"

#include "databasefile.h"

#include "codepage.h"

#include <QColor>
#include <QtTest>

namespace DbFixture {

std::unique_ptr<TMatSize> makeSize(qint32 id, qint32 costType, const QString &name, qint32 maxWidth, qint32 maxLength)
{
    auto size = std::make_unique<TMatSize>();
    size->ID = id;
    size->CostType = costType;
    size->Name = name;
    size->MaxWidth = maxWidth;
    size->MaxLength = maxLength;
    return size;
}

QByteArray hex(const char *text)
{
    QByteArray digits(text);
    // For example, "04 00, 43" becomes "040043" and then the three bytes 0x04, 0x00 and 0x43.
    digits.replace(' ', "").replace(',', "").replace('\n', "");
    return QByteArray::fromHex(digits);
}

QImage picture(int seed, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 40 + seed * 17) & 0xFF, (y * 60 + seed) & 0xFF, (seed * 90) & 0xFF));
    return image;
}

std::unique_ptr<TConfiguration> richConfig()
{
    auto config = std::make_unique<TConfiguration>();
    config->AddProperty(0, QStringLiteral("Hardness"), QStringLiteral("Hard"), QStringLiteral("Soft"),
                        QStringLiteral("Medium"));
    config->Properties.Objects(0)->SetPicture(picture(1));
    config->Properties.Objects(0)->SpareText = QStringLiteral("kept");
    config->AddProperty(1, QStringLiteral("Finish – café"), QStringLiteral("Smooth “fine”"),
                        QStringLiteral("Rough €"), QString());
    // This property reuses ID 1 from the one before it.
    config->AddProperty(1, QStringLiteral("Duplicate ID"), QStringLiteral("Yes"), QStringLiteral("No"), QString());
    // The two entries with ID 3 and the name "Each" differ only in their widths and lengths.
    const struct { qint32 id, cost, width, length; const char *name; } sizes[] = {
        {0, 1, 0, 2400, "Pine"}, {1, 2, 1220, 2440, "Sheet ½"}, {2, 3, 0, 0, "Volume"}, {3, 4, 0, 0, "Each"},
        {3, 4, 10, 20, "Each"},
    };
    for (const auto &s : sizes) {
        auto size = std::make_unique<TMatSize>();
        size->ID = s.id;
        size->CostType = s.cost;
        size->MaxWidth = s.width;
        size->MaxLength = s.length;
        size->Name = QString::fromUtf8(s.name);
        config->AddSize(std::move(size));
    }
    // SetGroupSizeIDs is called with 0 and then 1, in the order the groups were added, while
    // AddGroup is given IDs 1, 2 and 3.
    config->AddGroup(1, QStringLiteral("Hardwoods"), {0, 1});
    config->SetGroupSizeIDs(0, {0, 2, 3});
    config->AddGroup(2, QStringLiteral("Boards"), {1, 1, 0});
    config->SetGroupSizeIDs(1, {1});
    // The third group has no name and an empty list.
    config->AddGroup(3, QString(), {});
    return config;
}

std::unique_ptr<TMaterialList> richMaterials()
{
    auto list = std::make_unique<TMaterialList>();
    auto add = [&](const QString &name, qint32 group, bool available) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = name;
        m->GroupID = group;
        // Adding 10 keeps OriginGroupID from ever equalling GroupID.
        m->OriginGroupID = group + 10;
        m->Available = available;
        // The raw pointer is taken before the move.
        TXMaterial *raw = m.get();
        list->Add(name, std::move(m));
        return raw;
    };
    TXMaterial *oak = add(QStringLiteral("Oak"), 1, true);
    oak->Field1Name = QStringLiteral("Latin name");
    oak->Field1Value = QStringLiteral("Quercus robur");
    oak->Field2Name = QStringLiteral("Origin");
    oak->Field2Value = QStringLiteral("Europe – Š Ž œ ÿ");
    oak->InfoPage = QStringLiteral("<html><body><p>Oak</p><img src=\"oak.png\"></body></html>");
    oak->Props = {{0, 1, 2}, {1, 3, 1}}; // stored out of order on purpose
    oak->Sizes = {{0, 1250, 0}, {2, 99000, 1}, {3, 0, 2}};
    // A second "Oak" whose sizes repeat size ID 1 with two costs.
    TXMaterial *dup = add(QStringLiteral("Oak"), 2, false);
    dup->Sizes = {{1, 4500, 0}, {1, 4600, 0}};
    add(QString(), 3, false);
    // The name comes from raw bytes through Cp1252::toUnicode, including bytes above 0x7F.
    TXMaterial *high = add(Cp1252::toUnicode(QByteArray("\x80\x81\x8D\x8F\x90\x9D\xFF")), 0, true);
    high->InfoPage = QStringLiteral("€\u0081\u008D\u008F\u0090\u009Dÿ");
    return list;
}

QByteArray smallDatabase()
{
    TConfiguration config;
    config.AddProperty(0, QStringLiteral("Grain"), QStringLiteral("Open"), QStringLiteral("Closed"), QString());
    auto size = std::make_unique<TMatSize>();
    size->ID = 0;
    size->CostType = 1;
    size->MaxLength = 2400;
    size->Name = QStringLiteral("Strip");
    config.AddSize(std::move(size));
    config.AddGroup(1, QStringLiteral("Woods"), {0});
    config.SetGroupSizeIDs(0, {0});
    TMaterialList materials;
    auto a = std::make_unique<TXMaterial>();
    a->Name = QStringLiteral("Ash");
    a->InfoPage = QStringLiteral("<p>ash</p>");
    a->GroupID = 1;
    // Ash has a page, a property and a size; Elm has only a name and a group.
    a->Props = {{0, 1, 0}};
    a->Sizes = {{0, 300, 0}};
    materials.Add(std::move(a));
    auto b = std::make_unique<TXMaterial>();
    b->Name = QStringLiteral("Elm");
    b->GroupID = 1;
    materials.Add(std::move(b));
    return DatabaseFile::serialize(config, materials);
}

MarkupNames::MarkupNames()
{
    // QFAIL only returns from the constructor, so a failed step leaves the later files unmade
    // while the test is marked as failed.
    if (!m_dir.isValid())
        QFAIL("cannot make a folder for the named files");
    if (!picture(3, 40, 30).save(folder() + QStringLiteral("picture.png")))
        QFAIL("cannot write the picture");
    makeFifo(folder() + QStringLiteral("pipe"));
    // This is made after both files are written, so writing the picture comes before the record
    // starts.
    m_opened = std::make_unique<OpenedFiles>(folder());
}

QString MarkupNames::name(const QString &label) const
{
    // folder() ends in a slash, and both %1 are replaced by it; with a multi-argument arg, a "%1"
    // inside label stays as written.
    return QStringLiteral("<img src=\"%1picture.png\"><img src=\"%1pipe\"><b>%2</b>").arg(folder(), label);
}

QByteArray MarkupNames::database() const
{
    TConfiguration config;
    config.AddProperty(0, name(QStringLiteral("Hardness")), name(QStringLiteral("Hard")), name(QStringLiteral("Soft")),
                       name(QStringLiteral("Medium")));
    config.AddSize(makeSize(0, 1, name(QStringLiteral("Strip")), 0, 2400));
    config.AddSize(makeSize(1, 3, name(QStringLiteral("Block"))));
    config.AddSize(makeSize(2, 4, name(QStringLiteral("Piece"))));
    config.AddGroup(1, name(QStringLiteral("Timber")), {0});
    config.SetGroupSizeIDs(0, {0, 1, 2});
    // With no size IDs set, "Metal" has no sizes.
    config.AddGroup(2, name(QStringLiteral("Metal")));

    TMaterialList materials;
    auto oak = std::make_unique<TXMaterial>();
    oak->Name = name(QStringLiteral("Oak"));
    oak->GroupID = oak->OriginGroupID = 1;
    oak->Field1Name = name(QStringLiteral("Origin"));
    oak->Field1Value = name(QStringLiteral("Europe"));
    oak->Field2Name = name(QStringLiteral("Grade"));
    oak->Field2Value = name(QStringLiteral("Prime"));
    oak->InfoPage = QStringLiteral("<html><body><p>Page</p></body></html>");
    oak->Available = true;
    oak->AddProp(0, 0, 1);
    oak->AddSize(0, 0, 250);
    oak->AddSize(1, 1, 90000);
    oak->AddSize(2, 2, 99);
    // The list indexes match the order in which the two materials are added.
    oak->ListIndex = 0;
    auto ash = std::make_unique<TXMaterial>();
    ash->Name = name(QStringLiteral("Ash"));
    ash->GroupID = ash->OriginGroupID = 2;
    ash->InfoPage = QStringLiteral("<html><body><p>Page</p></body></html>");
    ash->Available = false;
    ash->ListIndex = 1;
    materials.Add(std::move(oak));
    materials.Add(std::move(ash));
    return DatabaseFile::serialize(config, materials);
}

} // namespace DbFixture
