/*
 * Routes every file and folder question through one chooser. The static helpers build a Request,
 * current() picks the installed chooser or a function-local DialogFileChooser, and choose()
 * answers with a Choice whose path the helpers return. install() swaps the process-wide pointer
 * and hands back the one before, so tests can put it back. DialogFileChooser sets up Qt's own
 * QFileDialog from the Request, adds a picture preview for OpenPicture, and gives an absolute
 * path, or the empty text on cancel.
 */
#include "filechooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace {

FileChooser *&installedChooser()
{
    // Null means nothing is installed; current() then falls back to the dialog chooser.
    static FileChooser *chooser = nullptr;
    return chooser;
}

// A picture preview beside the file list of the picture dialog.
void addPicturePreview(QFileDialog &dialog)
{
    // The preview needs the grid layout of Qt's own dialog; with any other layout the dialog opens
    // without one.
    auto *layout = qobject_cast<QGridLayout *>(dialog.layout());
    if (!layout)
        return;
    auto *preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("PicturePreview"));
    preview->setFixedSize(200, 200);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // Placed in a new column at the right, from row 1 over rowCount() - 1 rows: with 4 rows and 3
    // columns it fills column 3, rows 1 to 3.
    layout->addWidget(preview, 1, layout->columnCount(), layout->rowCount() - 1, 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString &path) {
        const QPixmap picture(path);
        // A path that holds no picture, such as a folder or another kind of file, empties the
        // preview.
        if (picture.isNull()) {
            preview->clear();
            return;
        }
        // boundedTo equals the picture's size only when it fits in 200x200, and then it is shown
        // at its own size; a 400x100 picture is scaled to 200x50, keeping its ratio.
        preview->setPixmap(picture.size().boundedTo(preview->size()) == picture.size()
                               ? picture
                               : picture.scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    });
}

} // namespace

FileChooser::~FileChooser() = default;

FileChooser &FileChooser::current()
{
    // Built on first use and kept for the program's life; an installed chooser is used in its
    // place.
    static DialogFileChooser real;
    FileChooser *installed = installedChooser();
    return installed ? *installed : real;
}

FileChooser *FileChooser::install(FileChooser *chooser)
{
    FileChooser *previous = installedChooser();
    installedChooser() = chooser;
    return previous;
}

namespace {

FileChooser::Request makeRequest(FileChooser::Kind kind, QWidget *parent, const QString &caption,
                                 const QString &folder, const QString &filter = {})
{
    FileChooser::Request request;
    request.kind = kind;
    request.parent = parent;
    request.caption = caption;
    request.folder = folder;
    request.filter = filter;
    return request;
}

} // namespace

QString FileChooser::openFile(QWidget *parent, const QString &caption, const QString &folder,
                              const QString &filter, const QString &fileName)
{
    Request request = makeRequest(Kind::OpenFile, parent, caption, folder, filter);
    request.fileName = fileName;
    // The path is empty when the user cancelled, so callers test for the empty text.
    return current().choose(request).path;
}

QString FileChooser::saveFile(QWidget *parent, const QString &caption, const QString &folder,
                              const QString &filter, const QString &fileName, const QString &defaultSuffix,
                              bool confirmOverwrite)
{
    Request request = makeRequest(Kind::SaveFile, parent, caption, folder, filter);
    request.fileName = fileName;
    request.defaultSuffix = defaultSuffix;
    request.confirmOverwrite = confirmOverwrite;
    return current().choose(request).path;
}

QString FileChooser::folder(QWidget *parent, const QString &caption, const QString &startFolder)
{
    return current().choose(makeRequest(Kind::Folder, parent, caption, startFolder)).path;
}

QString FileChooser::openPicture(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter)
{
    // An empty filter falls back to pictureFilter(); a caller's own filter replaces it entirely.
    return current()
        .choose(makeRequest(Kind::OpenPicture, parent, caption, folder, filter.isEmpty() ? pictureFilter() : filter))
        .path;
}

QString FileChooser::pictureFilter()
{
    return QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;PNG pictures (*.png);;"
                          "JPEG pictures (*.jpg *.jpeg);;All files (*)");
}

FileChooser::Choice DialogFileChooser::choose(const Request &request)
{
    QFileDialog dialog(request.parent, request.caption);
    // Qt's own dialog: it matches patterns without regard to case and takes the picture
    // preview.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // An empty folder leaves the dialog's own start directory.
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    switch (request.kind) {
    case Kind::OpenFile:
    case Kind::OpenPicture:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case Kind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The option is the inverse of the request: confirmOverwrite true clears
        // DontConfirmOverwrite, so the dialog asks before replacing a file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        break;
    case Kind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    // A folder dialog takes no filter, and an empty filter leaves the dialog showing every file.
    if (request.kind != Kind::Folder && !request.filter.isEmpty()) {
        // The filter texts stay as written ("project files (*.pjx)"); without
        // QDir::CaseSensitive Qt's own dialog matches their patterns in any letter case.
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
        dialog.setNameFilter(request.filter);
        if (!request.selectedFilter.isEmpty())
            dialog.selectNameFilter(request.selectedFilter);
    }
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (request.kind == Kind::OpenPicture)
        addPicturePreview(dialog);

    Choice choice;
    // A cancel, or an accept with nothing selected, returns the default Choice, whose empty path
    // accepted() reads as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return choice;
    // Only the first selected entry is used; a relative name is made absolute against the current
    // directory.
    choice.path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    choice.selectedFilter = dialog.selectedNameFilter();
    return choice;
}
