/*
 * Gives each viewer test a temporary program folder: settings and paths point into it, and a
 * RecordingPrompter answers boxes until it is closed.
 */
#include "viewertestfolder.h"

#include "paths.h"
#include "skins.h"

#include <QSettings>
#include <QtTest>

void ViewerTestFolder::openProgramFolder()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Paths::setProgramFolder(m_dir->path());
    // User settings go under the temporary folder, so a test never reads or writes the real
    // configuration.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path() + "/config");
    m_prompter = std::make_unique<RecordingPrompter>();
    Skins::apply(QStringLiteral("Default"));
}

void ViewerTestFolder::closeProgramFolder()
{
    // The prompter is removed first to restore the previous one, then the paths are cleared before
    // the folder itself is deleted.
    m_prompter.reset();
    Paths::setProgramFolder(QString());
    m_dir.reset();
}
