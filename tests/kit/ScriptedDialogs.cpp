/*
 * Records each dialog request the program makes and answers it from queues the test fills
 * beforehand, one queue per kind of dialog. A request whose queue is empty fails the running test
 * and gets a neutral answer, so the run goes on.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

QStringList ScriptedDialogs::Texts() const {
    QStringList texts;
    for (const Box& box : m_boxes)
        texts << box.text;
    return texts;
}

void ScriptedDialogs::Clear() {
    // The count of print dialogs and the OK-box switch are left as they are.
    m_boxes.clear();
    m_answers.clear();
    m_files.clear();
    m_prints.clear();
    m_modals.clear();
    m_viewers.clear();
    m_alarms.clear();
}

Dialogs::Answer ScriptedDialogs::Message(QWidget*, const QString& text, const QString& caption, Icon icon,
                                         Buttons buttons) {
    m_boxes.push_back({text, caption, icon, buttons});
    // An OK-only box taken this way leaves the queued answers for the boxes that ask a question.
    if (m_answerOkBoxes && buttons == Buttons::Ok)
        return Dialogs::Answer::Ok;
    if (m_answers.empty()) {
        ADD_FAILURE() << "a message box nobody expected: \"" << text.toStdString() << "\"";
        // The fallback takes OK when it is the only button and Cancel otherwise.
        return buttons == Buttons::Ok ? Dialogs::Answer::Ok : Dialogs::Answer::Cancel;
    }
    const Dialogs::Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QString ScriptedDialogs::OpenFile(QWidget*, const QString&, const QString&) {
    if (m_files.empty()) {
        ADD_FAILURE() << "a file dialog nobody expected";
        return {};
    }
    const QString path = m_files.front();
    m_files.pop_front();
    return path;
}

bool ScriptedDialogs::StartViewer(const QString& path) {
    m_viewers << path;
    return true;
}

void ScriptedDialogs::RunModal(QWidget*, Modal which) {
    m_modals.push_back(which);
}

Dialogs::PrintChoice ScriptedDialogs::ChoosePrint(QWidget*) {
    // Counted before the queue is checked, so unexpected print dialogs are counted too.
    ++m_printDialogs;
    if (m_prints.empty()) {
        ADD_FAILURE() << "a print dialog nobody expected";
        return {};
    }
    ScriptedPrint print = m_prints.front();
    m_prints.pop_front();
    if (print.whileOpen)
        print.whileOpen();
    return print.choice;
}

void ScriptedDialogs::MealAlarm(QWidget*, const QString& alarmText) {
    m_alarms << alarmText;
}
