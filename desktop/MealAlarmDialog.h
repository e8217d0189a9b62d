#pragma once

#include <QDialog>

class QPlainTextEdit;
class QListWidget;

// "Meal Alarm": every user's meals and supplements due now, one line each, and the time below its
// heading. The alarm text is "<name> : \n<meals>\n\n..." followed by "Time: ...": every piece before a
// line break is a line of the list, the last piece is the time.
class CMealAlarmDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTimeHeading = " User: \tMeal/Supplement\t\t\t  ";

    explicit CMealAlarmDialog(const QString& alarmText, QWidget* parent = nullptr);

    QStringList Lines() const;
    QString TimeLine() const;

private:
    QPlainTextEdit* m_time;
    QListWidget* m_list;
};
