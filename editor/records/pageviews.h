#pragma once

#include <QByteArray>
#include <QString>
#include <QTextBrowser>

#include <functional>

// The view of a material's information page in the editor window while browsing
// (`viewer`; the page editor is PageEditor). It takes its pictures only from the images
// folder; it never reads a picture reference from the disk on its own.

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
