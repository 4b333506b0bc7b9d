#pragma once

#include "prompter.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

// A prompter for tests: installs itself while it lives, records every box and answers
// from a queue. When the queue is empty a box gets closeResult of its buttons (the answer
// of a closed box), or the fallback when one is set.
class RecordingPrompter : public Prompter
{
public:
    struct Box
    {
        Kind kind;
        QString caption; // as given (empty when the caller gave none)
        QString text;    // as given, "\r" kept
        Buttons buttons;
    };

    RecordingPrompter();
    ~RecordingPrompter() override;

    Result show(const Request &request) override;

    // Answers for the next boxes, in order.
    void answer(Result result) { m_answers.enqueue(result); }
    void setFallback(Result result) { m_fallback = result; m_hasFallback = true; }

    const QList<Box> &boxes() const { return m_boxes; }
    qsizetype count() const { return m_boxes.size(); }
    bool isEmpty() const { return m_boxes.isEmpty(); }
    const Box &last() const { return m_boxes.last(); }
    // The texts of every box, in order.
    QStringList texts() const;
    void clear() { m_boxes.clear(); }

    // Called inside show(), after recording, before answering (e.g. to check the state
    // of a window at the time its box is shown).
    std::function<void(const Box &)> onShow;

private:
    Prompter *m_previous = nullptr;
    QList<Box> m_boxes;
    QQueue<Result> m_answers;
    Result m_fallback = None;
    bool m_hasFallback = false;
};
