#pragma once

#include <QIcon>
#include <QList>
#include <QObject>

class TEditFrm;

// The editor's shared resources: the icons of its toolbar, given to the window's actions.
class TEditorDataMod : public QObject
{
    Q_OBJECT
public:
    explicit TEditorDataMod(TEditFrm *Owner);

    QList<QIcon> PngImageList1; // Open, Save
};
