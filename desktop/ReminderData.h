#pragma once

#include "Odbc.h"
#include "Statement.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>

#include <array>

struct ReminderUser {
    int id = 0;
    QString name;
};

// One interval of a day's plan: its meal (0 nothing, -1 the food list kept beside the day, above 0 one
// meal of the catalogue) and its time of day.
struct MealInterval {
    int mealId = 0;
    QTime time;
    QString foods; // the interval's food list, read only for meal id -1
};

// A user's plan for one day: six meal and six supplement intervals.
struct MealDayRow {
    int userId = 0;
    int day = 0;
    std::array<MealInterval, 6> meals;
    std::array<MealInterval, 6> supplements;
};

// The reminders' own connection to the process's database file and everything they read through it. Reads
// that fail give nothing to remind of; nothing here is ever reported to the user.
class CReminderData {
public:
    CReminderData();
    ~CReminderData();
    CReminderData(const CReminderData&) = delete;
    CReminderData& operator=(const CReminderData&) = delete;

    bool IsConnected() const { return m_connected; }

    // Every user, by id.
    QList<ReminderUser> Users();
    // The day's plans (category 0), by user, with the food lists of their -1 intervals.
    QList<MealDayRow> Plans(const QDate& date);
    // Every meal of the catalogue: id -> name.
    QHash<int, QString> MealNames();

private:
    std::array<QString, 6> FoodLists(quint32 id);
    bool Reconnect();

    // The statement goes before the connection it runs on, the connection before its environment.
    EnvHandle m_environment;
    ConnectionHandle m_connection;
    CStatement m_statement;
    bool m_connected = false;
    int m_listener = 0;
};
