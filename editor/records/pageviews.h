#pragma once

#include <QByteArray>
#include <QString>
#include <QTextBrowser>
#include <QTextEdit>

#include <functional>

// The two views of a material's information page in the editor window: `viewer` shows the
// page while browsing, `RTEditor` edits it. Both take their pictures only from the images
// folder; neither ever reads a picture reference from the disk on its own.

// The browsing view. Each picture is asked of its owner through the request function,
// which hands back the buffer that holds the picture's bytes, or nothing.
class PageViewer : public QTextBrowser
{
    Q_OBJECT
public:
    using ImageRequest = std::function<const QByteArray *(const QString &source)>;

    explicit PageViewer(QWidget *parent = nullptr);
    void setImageRequest(ImageRequest request) { m_request = std::move(request); }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    ImageRequest m_request;
};

// The page editor: pictures come from the images folder (its HTML base folder).
class PageEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit PageEditor(QWidget *parent = nullptr);

    void setImagesDir(const QString &dir) { m_imagesDir = dir; }
    QString imagesDir() const { return m_imagesDir; }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString m_imagesDir;
    QByteArray m_imageStream;
};
