#pragma once

#include "DayReport.h"

#include <QDate>
#include <QHash>
#include <QTime>

// The flow the three workout reports share: the plan of one user's workout day beside what was done.
// A build opens the day's plan; without one it says "Not Yet Performed" and puts the previous choice
// back. With one it writes the plan's cells (prefix 'p'), then the actual's (prefix 'a'), which are
// single blanks when nothing was done that day. The kinds of report supply the row and its cells.
class CWorkoutReport : public CDayReport {
public:
    struct Kind {
        const char* table;
        const char* defaultFilter;
        quint8 dayType;
        const char* title;
        // The body reports make the chosen user the shared one before the build, so a reverted user change
        // leaves it at the choice; the aerobics report sets it after, to the user shown.
        bool userSharedBeforeBuild;
        // Table columns (from 1) of what every workout row holds.
        struct Columns {
            int date, start, end, note;
        } columns;
    };
    explicit CWorkoutReport(const Kind& kind);

    void SelectChanged(const PageSource& source, PageDocument& document) override;
    void Load(const PageSource& source, PageDocument& document) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;

    void BuildReport(const PageSource& source, PageDocument& document, bool quiet) override;

    // The catalogue name of an exercise (at most 39 characters); empty when the catalogue has none.
    QString LookupExerciseName(int id);
    // The weight a WeightsDB id stands for; 0 when there is no such row.
    float LookupWeight(int id);

protected:
    // What every workout row holds.
    struct RowHead {
        QDate date;
        QTime start, end;
        QString note;
    };

    // Reads row 1 of the cursor into the row buffer; false, with the buffer as it was, when it cannot.
    bool ReadReportRow();
    const RowHead& Head() const { return m_head; }
    // Reads what the kind of report shows of a fetched row beyond its head.
    virtual void ReadDetail(const CRow& row) = 0;
    // The aerobics report shows two empty 20-minute tables when a fresh page has no plan.
    virtual void ShowEmpty(PageDocument&) {}
    // Lays out the plan's side before its cells are written (the aerobics minute table).
    virtual void LayOutPlan(PageDocument&) {}
    // Lays out the actual's side from the row buffer: the exercise names or the minute table.
    virtual void LayOutActual(PageDocument& page) = 0;
    // The cells of one pass, from the row buffer; each a single blank when blank is set.
    virtual void WritePassCells(PageDocument& page, char prefix, bool blank) = 0;

    // Writes a cell's text, or a single blank.
    static void WriteCell(PageDocument& page, const QString& cell, const QString& text, bool blank);
    // Minutes since midnight; a time the row does not hold counts as midnight.
    static int MinuteOfDay(const QTime& time) { return time.isValid() ? time.hour() * 60 + time.minute() : 0; }
    // The start and end cells of a pass.
    void WriteTimes(PageDocument& page, char prefix, bool blank) const;

private:
    void RevertWorkoutChoice(PageDocument& page);

    const Kind& m_kind;
    RowHead m_head;
    QHash<int, float> m_weights; // of the build under way
};
