#pragma once

// The viewer's main window on a database of 10,000 materials grown from the sample data
// (its pictures, properties and sizes; pages padded to 4 KB), in a data folder of its own.
// The benchmarks of the viewer's main window start from it.

#include "browsepanels.h"
#include "configuration.h"
#include "databasefile.h"
#include "mainfrm.h"
#include "material.h"
#include "materiallist.h"
#include "materiallistview.h"
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

struct GrownSample
{
    static constexpr int MaterialCount = 10000;
    static constexpr int PageSize = 4096;

    QTemporaryDir dir;
    QString databasePath;
    std::unique_ptr<TMainFrm> window;

    // The sample database of the build, beside the programs.
    static QString sampleDataFolder()
    {
        return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/data")) + '/';
    }

    // Writes a data folder: the sample's alias list and pictures (linked) and, as its master
    // database, count materials grown from the sample's; false when the sample data folder
    // of the build is missing or the file cannot be written.
    static bool writeDataFolder(const QString &data, int count)
    {
        const QString sample = sampleDataFolder();
        if (!QFile::exists(sample + QStringLiteral("masterDB.mdx")))
            return false;
        TLoadedDatabase db = DatabaseFile::load(sample + QStringLiteral("masterDB.mdx"));
        if (db.Materials->IsEmpty())
            return false;

        TMaterialList grown;
        grown.Reserve(count);
        for (int i = 0; i < count; ++i) {
            const TXMaterial &source = *db.Materials->Objects(i % db.Materials->Count());
            auto material = std::make_unique<TXMaterial>();
            material->Assign(source);
            material->Name = source.Name + QStringLiteral(" %1").arg(i);
            QString page = material->InfoPage;
            const qsizetype end = page.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
            const QString padding = QStringLiteral("<p>%1</p>")
                                        .arg(QString(qMax<qsizetype>(0, PageSize - page.size()), QLatin1Char('w')));
            page.insert(end < 0 ? page.size() : end, padding);
            material->InfoPage = page;
            const QString name = material->Name;
            grown.Add(name, std::move(material));
        }

        if (!QDir().mkpath(data))
            return false;
        QFile::link(sample + QStringLiteral("images"), data + QStringLiteral("images"));
        QFile::copy(sample + QStringLiteral("DB.dfg"), data + QStringLiteral("DB.dfg"));
        DatabaseFile::save(data + QStringLiteral("masterDB.mdx"), *db.Config, grown);
        return QFile::exists(data + QStringLiteral("masterDB.mdx"));
    }

    // Writes the grown database as the master database of a new data folder and opens a
    // main window on it; null when the sample data folder is missing.
    static std::unique_ptr<GrownSample> make()
    {
        auto setup = std::make_unique<GrownSample>();
        const QString data = setup->dir.path() + QStringLiteral("/data/");
        if (!writeDataFolder(data, MaterialCount))
            return nullptr;
        setup->databasePath = data + QStringLiteral("masterDB.mdx");

        Paths::setProgramFolder(setup->dir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, setup->dir.path() + QStringLiteral("/config"));
        setup->window = std::make_unique<TMainFrm>();
        setup->window->resize(1280, 800);
        if (setup->window->browse()->MatListbox->count() != MaterialCount)
            return nullptr;
        return setup;
    }
};
