/*
 * A FileChooser for tests that stands in for the installed one while it lives, logs each request
 * and answers from a queue of paths.
 */
#include "recordingfilechooser.h"

// install() returns the chooser that was in place, and the destructor puts it back. Recorders that
// are nested must therefore be destroyed in reverse order.
RecordingFileChooser::RecordingFileChooser()
    : m_previous(FileChooser::install(this))
{
}

RecordingFileChooser::~RecordingFileChooser()
{
    FileChooser::install(m_previous);
}

FileChooser::Choice RecordingFileChooser::choose(const Request &request)
{
    m_requests.append(request);
    if (m_answers.isEmpty())
        return Choice{};
    Choice choice = m_answers.dequeue();
    // An accepted answer given no filter reports the filter the request opened with, so callers
    // always see one in force.
    if (choice.accepted() && choice.selectedFilter.isEmpty())
        choice.selectedFilter = request.selectedFilter;
    return choice;
}

void RecordingFileChooser::answer(const QString &path, const QString &selectedFilter)
{
    m_answers.enqueue(Choice{path, selectedFilter});
}
