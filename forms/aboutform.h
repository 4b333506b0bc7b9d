#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

// The About box of both programs: the splash picture from the data folder with a white
// frame, the program's version, the maker's web address and a Close button.
class TAboutFrm : public QDialog
{
    Q_OBJECT
public:
    enum class Program { Viewer, Editor };

    explicit TAboutFrm(QWidget *owner, Program program);

    QLabel *Pic;
    QLabel *VersionLabel;
    QLabel *Label1;
    QLabel *Label2; // the editor's "Data Editor"; null in the viewer
    QPushButton *SpTBXSpeedButton1;

    // The picture as shown (with its frame), null when there is none.
    const QImage &picture() const { return m_picture; }

    void FormCreate();
    void Label1Click();
    void SpeedButton1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QImage m_picture;
};
