/*
 * Keeps a main window's side panels at fixed fractions of the window's width or height. setSizes
 * records each panel's requested size as a share of the window and resizes the panels now shown at
 * the side. apply sets every such panel to its stored shares again. Window resizes reapply the
 * shares of the dimension that changed, and a panel resized by dragging its edge stores its new
 * share. m_applying marks resizes made here, and m_windowSize holds the last window size, so that
 * neither is taken for a drag.
 */
#include "panelshares.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QStyle>

#include <algorithm>
#include <cmath>

PanelShares::PanelShares(QMainWindow *window)
    : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("PanelShares"));
    // Window resizes arrive here; the window, as parent, also owns this object.
    m_window->installEventFilter(this);
}

void PanelShares::setSizes(const QList<QDockWidget *> &docks, const QList<int> &sizes, Qt::Orientation orientation)
{
    QList<QDockWidget *> shown;
    QList<int> shownSizes;
    for (qsizetype i = 0; i < docks.size() && i < sizes.size(); ++i) {
        QDockWidget *dock = docks[i];
        const int minimum = orientation == Qt::Horizontal ? dock->minimumWidth() : dock->minimumHeight();
        // The share is taken after raising the size to the panel's minimum: 150 asked with a
        // minimum of 200 in a 1000-wide window stores 0.2.
        const int size = qMax(sizes[i], minimum);
        // qMax(1, ...) keeps a zero-sized window from dividing by zero.
        const double share = double(size) / qMax(1, windowSize(orientation));
        auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) {
            return e.dock == dock && e.orientation == orientation;
        });
        if (entry == m_entries.end()) {
            m_entries.append({dock, orientation, share});
            dock->installEventFilter(this);
        } else {
            entry->share = share;
        }
        // Floating, hidden or top/bottom panels keep their new share but are not resized now.
        if (sideDocked(dock)) {
            shown << dock;
            shownSizes << size;
        }
    }
    // The flag makes the panels' own resize events, raised by resizeDocks, be ignored as drags.
    m_applying = true;
    m_window->resizeDocks(shown, shownSizes, orientation);
    m_applying = false;
    // Storing the size here keeps the window's next resize event from reapplying shares when the
    // size is unchanged.
    m_windowSize = m_window->size();
}

void PanelShares::apply()
{
    applyShares(Qt::Horizontal);
    applyShares(Qt::Vertical);
    m_windowSize = m_window->size();
}

double PanelShares::share(const QDockWidget *dock, Qt::Orientation orientation) const
{
    for (const Entry &entry : m_entries)
        if (entry.dock == dock && entry.orientation == orientation)
            return entry.share;
    // A panel never given a share in that orientation reads as 0.0.
    return 0.0;
}

bool PanelShares::sideDocked(const QDockWidget *dock) const
{
    if (!dock || dock->isFloating() || dock->isHidden())
        return false;
    const Qt::DockWidgetArea area = m_window->dockWidgetArea(const_cast<QDockWidget *>(dock));
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

int PanelShares::windowSize(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? m_window->width() : m_window->height();
}

int PanelShares::dockSize(const QDockWidget *dock, Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? dock->width() : dock->height();
}

void PanelShares::applyShares(Qt::Orientation orientation)
{
    QList<QDockWidget *> docks;
    QList<int> sizes;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.orientation != orientation || !sideDocked(entry.dock))
            continue;
        const int minimum = orientation == Qt::Horizontal ? entry.dock->minimumWidth() : entry.dock->minimumHeight();
        docks << entry.dock.data();
        // For example, share 0.25 in a 1200-wide window gives 300, or the minimum if larger.
        sizes << qMax(minimum, int(std::lround(entry.share * windowSize(orientation))));
    }
    if (docks.isEmpty())
        return;
    m_applying = true;
    m_window->resizeDocks(docks, sizes, orientation);
    m_applying = false;
}

bool PanelShares::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Resize)
        return false;
    if (watched == m_window) {
        const QSize old = m_windowSize;
        m_windowSize = m_window->size();
        // Only the dimension that changed is reapplied, so a change in height leaves the widths
        // alone.
        if (m_windowSize.width() != old.width())
            applyShares(Qt::Horizontal);
        if (m_windowSize.height() != old.height())
            applyShares(Qt::Vertical);
        return false;
    }
    // A panel that changes its size while the window keeps its own, with the mouse button
    // down, is being dragged at an edge: its shares follow.
    if (m_applying || m_window->size() != m_windowSize || !(QApplication::mouseButtons() & Qt::LeftButton))
        return false;
    // Both orientations of the dragged panel take the panel's current sizes.
    for (Entry &entry : m_entries) {
        if (entry.dock == watched && sideDocked(entry.dock) && windowSize(entry.orientation) > 0)
            entry.share = double(dockSize(entry.dock, entry.orientation)) / windowSize(entry.orientation);
    }
    return false;
}
