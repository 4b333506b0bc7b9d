#pragma once

#include "recordingprompter.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// The program folder of a viewer window test, for a test class to derive from.
class ViewerTestFolder
{
protected:
    // For init(): a new temporary folder as the program's folder, the settings kept in it,
    // message boxes recorded and the default skin.
    void openProgramFolder();
    // For cleanup(): the recorder ends, the program folder is forgotten and removed.
    void closeProgramFolder();
    // The data folder inside the program folder, with its closing separator.
    QString dataDir() const { return m_dir->path() + QStringLiteral("/data/"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingPrompter> m_prompter;
};
