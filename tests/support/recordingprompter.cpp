/*
 * A Prompter for tests that replaces the installed one while it lives, records each box and
 * returns queued, fallback or closing answers.
 */
#include "recordingprompter.h"

RecordingPrompter::RecordingPrompter()
    : m_previous(Prompter::install(this))
{
}

RecordingPrompter::~RecordingPrompter()
{
    Prompter::install(m_previous);
}

Prompter::Result RecordingPrompter::show(const Request &request)
{
    m_boxes.append(Box{request.kind, request.caption, request.text, request.buttons});
    // The box is already stored, so a callback that calls count() or last() sees the box being
    // shown.
    if (onShow)
        onShow(m_boxes.last());
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    // Answers are taken in this order: queued ones first, then the fallback if set, then the
    // result of closing the box.
    return m_hasFallback ? m_fallback : closeResult(request.buttons);
}

QStringList RecordingPrompter::texts() const
{
    QStringList result;
    for (const Box &box : m_boxes)
        result.append(box.text);
    return result;
}
