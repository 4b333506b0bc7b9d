#pragma once

#include "configuration.h"
#include "testeditor.h"
#include "materiallist.h"
#include "recordingprompter.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QDialog;

// A program folder of its own for one test: "Tarvo.ini" and "data/" live in it, the
// program folder points at it, and the message-box and file-dialog fakes are installed by
// the test itself.
class EditorSandbox
{
public:
    EditorSandbox();
    ~EditorSandbox();

    QString programFolder() const; // with a trailing "/"
    QString dataFolder() const;    // programFolder() + "data/"
    QString dataPath(const QString &name) const { return dataFolder() + name; }
    QString iniPath() const { return programFolder() + QStringLiteral("Tarvo.ini"); }

    void writeIni(const QByteArray &text) const;
    QByteArray readIni() const;
    void writeFile(const QString &path, const QByteArray &bytes) const;
    static QByteArray readFile(const QString &path);

    // Writes "DB.dfg" with (alias, file) pairs.
    void writeAliases(const QList<QPair<QString, QString>> &aliases) const;

private:
    QTemporaryDir m_dir;
};

// A small database: properties 0 and 1, sizes 0 (per m) and 1 (each), groups 1 to
// groupCount named "Group 1" ..., and materials "M1" ... "Mn" spread over the groups in
// turn (material i in group (i % groupCount) + 1).
struct SampleDatabase
{
    std::unique_ptr<TConfiguration> config;
    TMaterialList materials;
};
SampleDatabase makeSampleDatabase(int groupCount, int materialCount);
QByteArray sampleDatabaseBytes(int groupCount, int materialCount);

// Makes db the master database of the sandbox ("masterDB.mdx" with an empty alias list and
// an images folder), which a TestEditor made afterwards opens at start-up.
void writeMasterDatabase(const EditorSandbox &sandbox, const SampleDatabase &db);

// The sample database of makeSampleDatabase(groupCount, materialCount), changed by adjust
// first when one is given.
SampleDatabase adjustedSampleDatabase(int groupCount, int materialCount,
                                      const std::function<void(SampleDatabase &)> &adjust);

// An editor window on db as its master database in a sandbox of its own (the ini file
// written first when one is given); what start-up said is cleared from the recorder.
struct EditorOnDatabase
{
    EditorSandbox sandbox;
    RecordingPrompter prompter;
    std::unique_ptr<TestEditor> w;

    explicit EditorOnDatabase(const SampleDatabase &db, const QByteArray &ini = {});
    TConfiguration &config() const { return *w->Ctx.Config; }
    // The material of that name in the window's list; null when there is none.
    TXMaterial *material(const QString &name) const;
};

// Runs action on the next modal dialog of class className once it is open (for code that
// calls exec()). The action should close the dialog; one left open is rejected.
void onNextModal(const char *className, std::function<void(QDialog *)> action);
