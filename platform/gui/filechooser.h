#pragma once

#include <QString>

class QWidget;

// The one way windows ask the user for a file or a folder. Windows call the static
// helpers; the current chooser shows the dialog. The real chooser is QFileDialog; tests
// install a RecordingFileChooser (tests/support), which records each request and answers
// from a queue.
//
// Filters are Qt filter texts ("Materials database (*.mdx);;All files (*)"); the real
// chooser matches their patterns without regard to case, so "*.mdx" also shows
// "MASTERDB.MDX".
class FileChooser
{
public:
    enum class Kind { OpenFile, SaveFile, Folder, OpenPicture };

    struct Request
    {
        Kind kind = Kind::OpenFile;
        QWidget *parent = nullptr;
        QString caption;
        QString folder;        // the folder the dialog starts in (empty: the dialog's own)
        QString fileName;      // the name proposed (save) or selected at start
        QString filter;        // Qt filter text
        QString selectedFilter; // the filter chosen at start (empty: the first)
        QString defaultSuffix; // added to a saved name without one ("mdx")
        bool confirmOverwrite = true; // save: the dialog asks before replacing a file
    };

    struct Choice
    {
        QString path;           // absolute; empty when the user cancelled
        QString selectedFilter; // the filter in force when the user chose
        bool accepted() const { return !path.isEmpty(); }
    };

    virtual ~FileChooser();
    virtual Choice choose(const Request &request) = 0;

    static FileChooser &current();
    // Installs chooser (nullptr restores the QFileDialog one); returns the one before.
    static FileChooser *install(FileChooser *chooser);

    // The chosen path, or the empty text when the user cancelled.
    static QString openFile(QWidget *parent, const QString &caption, const QString &folder,
                            const QString &filter, const QString &fileName = {});
    // A save dialog; the real one asks before an existing file is replaced, unless the
    // caller asks itself (confirmOverwrite false), e.g. because it changes the name first.
    static QString saveFile(QWidget *parent, const QString &caption, const QString &folder,
                            const QString &filter, const QString &fileName = {},
                            const QString &defaultSuffix = {}, bool confirmOverwrite = true);
    static QString folder(QWidget *parent, const QString &caption, const QString &startFolder);
    // An open dialog for pictures with a preview; filter empty gives the PNG, JPEG, BMP
    // and GIF picture filter.
    static QString openPicture(QWidget *parent, const QString &caption, const QString &folder,
                               const QString &filter = {});

    static QString pictureFilter();
};

// The QFileDialog chooser.
class DialogFileChooser : public FileChooser
{
public:
    Choice choose(const Request &request) override;
};
