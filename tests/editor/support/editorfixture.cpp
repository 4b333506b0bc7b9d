/*
 * Support for editor tests. EditorSandbox points the process-wide program folder at a temporary
 * directory with a data subfolder and clears it again on destruction. makeSampleDatabase builds a
 * small configuration and material list, and writeMasterDatabase stores it as masterDB.mdx beside
 * an empty alias list. EditorOnDatabase writes the settings and the database before it creates the
 * TestEditor, so the editor starts on them. onNextModal acts on a modal dialog that a later call
 * will open.
 */
#include "editorfixture.h"

#include "alias.h"
#include "databasefile.h"
#include "dbfixture.h"
#include "material.h"
#include "paths.h"
#include "sharedsettings.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

EditorSandbox::EditorSandbox()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    Paths::setProgramFolder(programFolder());
}

EditorSandbox::~EditorSandbox()
{
    // The program folder is process-wide, so destroying any sandbox also clears it for another
    // sandbox still alive.
    Paths::setProgramFolder(QString());
}

QString EditorSandbox::programFolder() const
{
    return m_dir.path() + QStringLiteral("/");
}

QString EditorSandbox::dataFolder() const
{
    return programFolder() + QStringLiteral("data/");
}

void EditorSandbox::writeIni(const QByteArray &text) const
{
    writeFile(iniPath(), text);
}

QByteArray EditorSandbox::readIni() const
{
    return readFile(iniPath());
}

// The global-scope qualifier reaches the free function from testfiles.h, which this member of the
// same name would otherwise hide.
void EditorSandbox::writeFile(const QString &path, const QByteArray &bytes) const
{
    ::writeFile(path, bytes);
}

QByteArray EditorSandbox::readFile(const QString &path)
{
    return ::readFile(path);
}

void EditorSandbox::writeAliases(const QList<QPair<QString, QString>> &aliases) const
{
    TAliasManager list;
    for (const auto &alias : aliases)
        list.Add(alias.first, alias.second);
    list.SaveToFile(dataPath(QStringLiteral("DB.dfg")));
}

SampleDatabase makeSampleDatabase(int groupCount, int materialCount)
{
    SampleDatabase db;
    db.config = std::make_unique<TConfiguration>();
    TConfiguration &config = *db.config;
    config.AddProperty(0, QStringLiteral("Hardness"), QStringLiteral("Hard"), QStringLiteral("Soft"), QString());
    config.AddProperty(1, QStringLiteral("Finish"), QStringLiteral("Smooth"), QStringLiteral("Rough"),
                       QStringLiteral("Medium"));
    config.AddSize(DbFixture::makeSize(0, 1, QStringLiteral("25 x 50"), 0, 2400));
    config.AddSize(DbFixture::makeSize(1, 4, QStringLiteral("Offcut")));
    // Group IDs start at 1 but SetGroupSizeIDs takes the group's index, hence g - 1; each group
    // gets both properties and both sizes.
    for (int g = 1; g <= groupCount; ++g) {
        config.AddGroup(g, QStringLiteral("Group %1").arg(g), {0, 1});
        config.SetGroupSizeIDs(g - 1, {0, 1});
    }
    for (int i = 1; i <= materialCount; ++i) {
        auto material = std::make_unique<TXMaterial>();
        material->Name = QStringLiteral("M%1").arg(i);
        // Materials take the groups in turn: with 3 groups, M1 goes to group 2, M2 to 3 and M3 to
        // 1. With no groups, each material gets group 0.
        material->GroupID = groupCount > 0 ? (i % groupCount) + 1 : 0;
        material->OriginGroupID = material->GroupID;
        material->InfoPage = QStringLiteral("<html><body><p>M%1</p></body></html>").arg(i);
        // Even-numbered materials are available and odd-numbered ones are not.
        material->Available = i % 2 == 0;
        material->AddProp(0, 0, 1);
        material->AddProp(1, 1, 3);
        material->AddSize(0, 0, 100 * i);
        material->ListIndex = i - 1;
        // The name is copied first because the material is moved into Add in the same call, and
        // the order in which the arguments are evaluated is unspecified.
        const QString name = material->Name;
        db.materials.Add(name, std::move(material));
    }
    return db;
}

QByteArray sampleDatabaseBytes(int groupCount, int materialCount)
{
    const SampleDatabase db = makeSampleDatabase(groupCount, materialCount);
    return DatabaseFile::serialize(*db.config, db.materials);
}

void writeMasterDatabase(const EditorSandbox &sandbox, const SampleDatabase &db)
{
    sandbox.writeAliases({});
    QDir(sandbox.dataFolder()).mkpath(QStringLiteral("images"));
    sandbox.writeFile(sandbox.dataPath(QStringLiteral("masterDB.mdx")),
                      DatabaseFile::serialize(*db.config, db.materials));
}

SampleDatabase adjustedSampleDatabase(int groupCount, int materialCount,
                                      const std::function<void(SampleDatabase &)> &adjust)
{
    SampleDatabase db = makeSampleDatabase(groupCount, materialCount);
    if (adjust)
        adjust(db);
    return db;
}

EditorOnDatabase::EditorOnDatabase(const SampleDatabase &db, const QByteArray &ini)
{
    if (!ini.isEmpty())
        sandbox.writeIni(ini);
    writeMasterDatabase(sandbox, db);
    w = std::make_unique<TestEditor>();
    // The prompter is cleared once the editor has been built, so whatever it held from
    // construction is gone before the test starts.
    prompter.clear();
}

TXMaterial *EditorOnDatabase::material(const QString &name) const
{
    const int i = w->Ctx.Materials.IndexOf(name);
    // Returns nullptr when no material of that name is in the editor's list.
    return i >= 0 ? w->Ctx.Materials.Objects(i) : nullptr;
}

void onNextModal(const char *className, std::function<void(QDialog *)> action)
{
    // The poll function holds a shared pointer to itself so it can schedule itself again; this
    // cycle keeps it alive until it clears itself.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [className, action, poll] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->inherits(className)) {
            action(dialog);
            if (dialog->isVisible()) // a failed check inside action left it open
                dialog->reject();
            *poll = nullptr; // break the cycle
        } else {
            // There is no matching dialog yet, so the poll looks again in 10 ms.
            QTimer::singleShot(10, *poll);
        }
    };
    // The first look runs only when the event loop next turns, which is after the caller has gone
    // on to open the dialog.
    QTimer::singleShot(0, *poll);
}
