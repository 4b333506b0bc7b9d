#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>

class QDockWidget;
class QListWidget;
class QMainWindow;

// Keeps the side panels of a main window at their share of its size. Qt gives every
// change of the window's size to the central area, so that panels squashed by a small
// window stay squashed when it grows again; this puts each docked side panel back to its
// share of the new width (and, for a panel stacked above another, of the new height),
// never below the panel's minimum size. The shares are set with setSizes() and follow
// the user whenever a panel's edge is dragged.
class PanelShares : public QObject
{
    Q_OBJECT
public:
    explicit PanelShares(QMainWindow *window);

    // Gives each dock its size in the orientation and takes the results as the shares.
    void setSizes(const QList<QDockWidget *> &docks, const QList<int> &sizes, Qt::Orientation orientation);
    // Puts every docked panel back to its shares of the window, as panels shown again after
    // they were hidden need: Qt leaves hidden panels out of every resize meanwhile.
    void apply();
    // The share of the window's width or height that a dock keeps (0 when none was set).
    double share(const QDockWidget *dock, Qt::Orientation orientation) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QPointer<QDockWidget> dock; // null once the dock is gone
        Qt::Orientation orientation;
        double share;
    };

    bool sideDocked(const QDockWidget *dock) const;
    int windowSize(Qt::Orientation orientation) const;
    static int dockSize(const QDockWidget *dock, Qt::Orientation orientation);
    void applyShares(Qt::Orientation orientation);

    QMainWindow *m_window;
    QList<Entry> m_entries;
    QSize m_windowSize;
    bool m_applying = false;
};
