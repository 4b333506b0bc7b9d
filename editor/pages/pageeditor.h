#pragma once

#include <QByteArray>
#include <QString>
#include <QTextEdit>

// The editor of a material's information page (`RTEditor`): pictures come only from the
// images folder (its HTML base folder); it never reads a picture reference from the disk
// on its own.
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
