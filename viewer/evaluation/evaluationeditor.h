#pragma once

#include "richtextblock.h"

#include <QTextEdit>

#include <memory>

class QPaintDevice;

// The evaluation editor: rich text laid out on sheets of the page settings' paper, text
// flowing onto the next sheet at the bottom margin (the layout that printing uses, so
// the page counts agree). Arial 10 pt, a tab stop every 720 twips, Tab types a tab, both
// scroll bars, zoom. Pictures pasted from the clipboard are embedded. A double click
// selects a whole word with an apostrophe ("don't"), the word the spell checker checks.
class EvaluationEditor : public QTextEdit
{
    Q_OBJECT

public:
    enum class ZoomMode { Fixed, PageWidth, WholePage };

    explicit EvaluationEditor(QWidget *parent = nullptr);
    ~EvaluationEditor() override;

    // Page settings, page footer and document variables of the document. They are kept
    // in storage given by the owner (else in the editor); after changing them there
    // directly, extrasChanged() lays the pages out again.
    void useExtras(RichTextExtras *storage);
    const RichTextExtras &extras() const { return *m_extras; }
    void setExtras(const RichTextExtras &extras);
    void extrasChanged() { applyLayout(); }
    const PageSettings &pageSettings() const { return m_extras->page; }
    void setPageSettings(const PageSettings &page);

    // The document as a project-file block, and back. Loading leaves no undo history
    // and the document unmodified.
    QByteArray saveBlock() const;
    void loadBlock(const QByteArray &block);
    // An empty document with the default page settings and no undo history.
    void clearDocument();

    // Zoom: a factor (1 = 100 %) or fitted to the page width or the whole page.
    void setZoom(double factor);
    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return m_zoomMode; }
    double zoom() const { return m_zoom; }

    // Paper of one sheet in twips, in its orientation.
    QSizeF sheetTwips() const;
    // Pixels per twip at the current zoom (the layout's resolution).
    double pixelsPerTwip() const;
    int pageCount() const;
    // Formatting marks (tabs, spaces, paragraph ends) shown or hidden.
    void setShowMarks(bool show);
    bool showMarks() const { return m_showMarks; }

signals:
    // Zoom, page settings or scrolling changed: the rulers repaint.
    void viewChanged();
    // The user changed the document: typing, deleting, pasting, formatting, pictures,
    // tables, undo and redo. Loading, zoom, formatting marks and spell marks do not count.
    void contentEdited();

protected:
    // Pictures only from the text itself (RichTextPictures::resource).
    QVariant loadResource(int type, const QUrl &name) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void applyLayout();
    double fittedZoom() const;

    RichTextExtras m_ownExtras;
    RichTextExtras *m_extras = &m_ownExtras;
    double m_zoom = 1.0;
    ZoomMode m_zoomMode = ZoomMode::Fixed;
    bool m_showMarks = false;
    std::unique_ptr<QPaintDevice> m_device;
    int m_dpi = 96;
    bool m_quiet = false; // changes of the layout's own, not the user's
};
