#include "helpwindow.h"

#include "listfill.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "codepage.h"
#include "exception.h"
#include "imagerequest.h"
#include "richtextpictures.h"
#include "savefile.h"

namespace {

// The bytes of a file of the help folder: a page, or a style sheet or picture that a page
// shows. Nothing for a file whose real place (links followed) lies outside the folder, so
// that a page can take nothing from elsewhere, nor for anything but a regular file of a
// sane size.
QByteArray helpFile(const QString &folder, const QString &path, qint64 maxBytes = FileIO::MaxReadBytes)
{
    try {
        return FileIO::readAll(path, maxBytes, {folder});
    } catch (const Exception &) {
        return QByteArray();
    }
}

QString pageText(const QString &folder, const QString &path)
{
    const QByteArray bytes = helpFile(folder, path);
    return Cp1252::isValidUtf8(bytes) ? QString::fromUtf8(bytes) : Cp1252::toUnicode(bytes);
}

// The help view reads its pages, style sheets and pictures through helpFile: files of the
// help folder only, each answered with a value (refusedResource when refused, as the page
// views answer), so the view never opens a file itself.
class HelpBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;
    void setFolder(const QString &folder) { m_folder = folder; }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        const qint64 bound = type == QTextDocument::ImageResource ? MaxPageImageBytes : FileIO::MaxReadBytes;
        const QByteArray bytes = url.isLocalFile() ? helpFile(m_folder, url.toLocalFile(), bound) : QByteArray();
        return bytes.isEmpty() ? refusedResource(type) : QVariant(bytes);
    }

private:
    QString m_folder;
};

// A document that loads nothing, as a source of resources for parsing a page's text.
class NoResources : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl &) override { return refusedResource(type); }
};

QString pageTitle(const QString &html, const QString &fallback)
{
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(html);
    const QString text = match.hasMatch() ? match.captured(1).simplified() : QString();
    return text.isEmpty() ? fallback : text;
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Help"));
    // The program ends when its main window closes, whether help is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(820, 600);

    m_backButton = new QToolButton(this);
    m_backButton->setObjectName(QStringLiteral("BackButton"));
    m_backButton->setText(QStringLiteral("Back"));
    m_backButton->setEnabled(false);
    m_forwardButton = new QToolButton(this);
    m_forwardButton->setObjectName(QStringLiteral("ForwardButton"));
    m_forwardButton->setText(QStringLiteral("Forward"));
    m_forwardButton->setEnabled(false);
    auto *contentsButton = new QToolButton(this);
    contentsButton->setObjectName(QStringLiteral("ContentsButton"));
    contentsButton->setText(QStringLiteral("Contents"));
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("SearchEdit"));
    m_searchEdit->setPlaceholderText(QStringLiteral("Search"));
    m_searchEdit->setClearButtonEnabled(true);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_backButton);
    bar->addWidget(m_forwardButton);
    bar->addWidget(contentsButton);
    bar->addStretch();
    bar->addWidget(m_searchEdit);

    m_results = new QListWidget(this);
    m_results->setObjectName(QStringLiteral("ResultList"));
    m_results->hide();
    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("Browser"));
    m_browser->setOpenExternalLinks(true);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_results);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    connect(m_backButton, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forwardButton, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_backButton, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forwardButton, &QToolButton::setEnabled);
    connect(contentsButton, &QToolButton::clicked, this, [this] {
        showFile(m_folder + m_contentsPage);
    });
    connect(m_searchEdit, &QLineEdit::returnPressed, this, [this] { search(m_searchEdit->text()); });
    connect(m_results, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        showFile(item->data(Qt::UserRole).toString());
    });
    connect(m_results, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        showFile(item->data(Qt::UserRole).toString());
    });
}

void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape that no field of the window took closes it, as it closes a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::setFolder(const QString &folder, const QString &contentsPage)
{
    m_folder = folder;
    m_contentsPage = contentsPage;
    m_browser->setSearchPaths({folder});
    static_cast<HelpBrowser *>(m_browser)->setFolder(folder);
}

void HelpWindow::showFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const qsizetype hash = path.indexOf(u'#');
    QUrl url = QUrl::fromLocalFile(hash < 0 ? path : path.left(hash));
    if (hash >= 0)
        url.setFragment(path.mid(hash + 1));
    m_browser->setSource(url);
    if (!m_browser->documentTitle().isEmpty())
        setWindowTitle(QStringLiteral("Help - ") + m_browser->documentTitle());
}

void HelpWindow::search(const QString &keyword)
{
    m_results->clear();
    const QString word = keyword.trimmed();
    QDirIterator it(m_folder, {QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QList<QPair<QString, QString>> found;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString html = pageText(m_folder, path);
        if (!word.isEmpty()) {
            // Only the words count: the page's style sheets and pictures are not loaded
            // (a fragment left to itself would read them from the disk).
            const NoResources noResources;
            if (!QTextDocumentFragment::fromHtml(html, &noResources).toPlainText().contains(word, Qt::CaseInsensitive))
                continue;
        }
        found.append({pageTitle(html, QFileInfo(path).fileName()), path});
    }
    std::sort(found.begin(), found.end());
    ListFill::append(m_results, int(found.size()), [&found](int i) {
        auto *item = new QListWidgetItem(found[i].first);
        item->setData(Qt::UserRole, found[i].second);
        return item;
    });
    if (found.isEmpty())
        m_results->addItem(QStringLiteral("No pages found"));
    m_results->show();
}
