#pragma once

#include "filechooser.h"

#include <QList>
#include <QQueue>

// A file chooser for tests: installs itself while it lives, records every request and
// answers from a queue of paths (an empty path is a cancelled dialog). With the queue
// empty every dialog is cancelled.
class RecordingFileChooser : public FileChooser
{
public:
    RecordingFileChooser();
    ~RecordingFileChooser() override;

    Choice choose(const Request &request) override;

    // The next answer: path (empty = cancel) and optionally the filter in force.
    void answer(const QString &path, const QString &selectedFilter = {});

    const QList<Request> &requests() const { return m_requests; }
    qsizetype count() const { return m_requests.size(); }
    const Request &last() const { return m_requests.last(); }

private:
    FileChooser *m_previous = nullptr;
    QList<Request> m_requests;
    QQueue<Choice> m_answers;
};
