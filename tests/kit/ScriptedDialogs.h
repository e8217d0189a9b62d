#pragma once

#include "Dialogs.h"

#include <deque>
#include <functional>
#include <vector>

// Dialogs for tests: every box is recorded, and each one takes the next scripted answer. A box that
// nobody scripted an answer for fails the running test.
class ScriptedDialogs : public Dialogs {
public:
    struct Box {
        QString text;
        QString caption;
        Icon icon;
        Buttons buttons;
    };

    // Queues the answer for the next box; an OK box needs one too (Answer::Ok).
    void Answer(Dialogs::Answer answer) { m_answers.push_back(answer); }
    // Boxes with only an OK button take it without a scripted answer (they are still recorded): for tests
    // that provoke failures whose boxes they look at afterwards.
    void AnswerOkBoxes(bool on) { m_answerOkBoxes = on; }
    // Queues the file name the next file-open dialog returns (empty: cancelled).
    void ChooseFile(const QString& path) { m_files.push_back(path); }
    // Queues the answer of the next print dialog; `whileOpen` runs while that dialog is open, before it
    // answers (a test looks at the page there).
    void ChoosePrintTo(PrintChoice choice, std::function<void()> whileOpen = {}) {
        m_prints.push_back({std::move(choice), std::move(whileOpen)});
    }
    int PrintDialogsShown() const { return m_printDialogs; }

    const std::vector<Box>& Boxes() const { return m_boxes; }
    QStringList Texts() const;
    void Clear();
    const std::vector<Modal>& ModalsRun() const { return m_modals; }
    const QStringList& ViewersStarted() const { return m_viewers; }
    size_t AnswersLeft() const { return m_answers.size(); }

    Dialogs::Answer Message(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                            Buttons buttons) override;
    QString OpenFile(QWidget* owner, const QString& caption, const QString& filter) override;
    bool StartViewer(const QString& path) override;
    void RunModal(QWidget* owner, Modal which) override;
    PrintChoice ChoosePrint(QWidget* owner) override;
    // Meal alarms need no answer: each one's text is kept.
    void MealAlarm(QWidget* owner, const QString& alarmText) override;
    const QStringList& Alarms() const { return m_alarms; }

private:
    std::deque<Dialogs::Answer> m_answers;
    std::deque<QString> m_files;
    struct ScriptedPrint {
        PrintChoice choice;
        std::function<void()> whileOpen;
    };
    std::deque<ScriptedPrint> m_prints;
    int m_printDialogs = 0;
    bool m_answerOkBoxes = false;
    std::vector<Box> m_boxes;
    std::vector<Modal> m_modals;
    QStringList m_viewers;
    QStringList m_alarms;
};
