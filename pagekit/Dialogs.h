#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every message box, file dialog and outside viewer goes through here, so tests can script the answers.
class Dialogs {
public:
    enum class Icon { None, Error, Question, Warning, Information };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };
    enum class Modal { About, Utilities };

    // Where a printed report goes: a printer of the machine, or a PDF file.
    struct PrintChoice {
        enum class Target { Cancel, Printer, Pdf };
        Target target = Target::Cancel;
        QString printer; // empty: the default printer
        QString pdfFile;
    };

    virtual ~Dialogs() = default;

    // The implementation in force; production installs the Qt one at start-up, tests a scripted one.
    static Dialogs& Current();
    static void Install(Dialogs* dialogs);

    virtual Answer Message(QWidget* owner, const QString& text, const QString& caption, Icon icon, Buttons buttons) = 0;
    // Empty when the user cancelled.
    virtual QString OpenFile(QWidget* owner, const QString& caption, const QString& filter) = 0;
    virtual bool StartViewer(const QString& path) = 0;
    virtual void RunModal(QWidget* owner, Modal which) = 0;
    // The print dialog of a report page.
    virtual PrintChoice ChoosePrint(QWidget* owner) = 0;
    // The "Meal Alarm" dialog with the reminders' alarm text, modal until the user closes it.
    virtual void MealAlarm(QWidget* owner, const QString& alarmText) = 0;

    // The usual "Korvel" box with the error icon and one OK button.
    void Error(QWidget* owner, const QString& text) { Message(owner, text, "Korvel", Icon::Error, Buttons::Ok); }
};
