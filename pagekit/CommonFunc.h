#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>

// Conversions the page controllers share.
namespace CommonFunc {

// A time of day; the packed form keeps the hour in the low 16 bits and the minute in the high 16 bits,
// as the tables store it.
struct TimeOfDay {
    int hour = 0; // 0 to 23
    int minute = 0;
    int second = 0;
};
using PackedTime = std::uint32_t;

PackedTime Pack(int hour, int minute);
TimeOfDay Unpack(PackedTime packed);

struct ShownTime {
    int hour = 12; // 1 to 12
    int minute = 0;
    int pm = 0; // 1 afternoon, 0 morning
};

// The 12-hour time a page shows, as a time of day: 12 AM is 0, 1 PM is 13.
TimeOfDay To24Hour(int hour, int minute, int pm);
ShownTime To12Hour(PackedTime packed);

// Minutes from start to end of the same day, or -1 when end comes before start.
int MinutesBetween(PackedTime start, PackedTime end);

// A time as the reports print it: the 12-hour hour padded to two places with a blank, two minute digits
// and "AM" or "PM" (" 6:05 AM", "12:00 AM", " 1:30 PM"). A row without a time shows midnight.
QString ReportTime(const QTime& time);
// A date as the reports print it, always in English: "Monday, January 08, 2007"; empty for no date.
QString ReportDate(const QDate& date);
// How many rows a workout or meal report's note area needs to show the text whole: every line feed starts
// a row and the rest wraps at 65 characters; an empty text gets one row.
int NoteRows(const QString& text);
// The rows of the measurement, vital and sleep reports' note area: one per line break ("\r\n" from the
// handheld is one) plus one per 65 other characters, counted whole, and at least one.
int NoteBoxRows(const QString& text);

// The key of a day's meal list: user, day, category (plan 0, actual 1) and kind packed into one number.
std::uint32_t MealListId(std::uint32_t user, std::uint32_t day, std::uint32_t category, std::uint32_t kind);
// The key of a day's portion counts: user, day and category packed as the meal list key is, without the kind.
std::uint32_t MealPortionsId(std::uint32_t user, std::uint32_t day, std::uint32_t category);

// Copies every file of `source` matching `pattern` (for example "*.jpg") into `target`, which is created
// when missing; files already there are overwritten. Each copy is made under a passing name and renamed
// over its target only once it is whole, so a failed copy leaves the file that was there; copying a
// folder onto itself changes nothing. False when the target cannot be made or a copy failed.
bool CopyFolderFiles(const QString& source, const QString& target, const QString& pattern);

// The decimal number a page field holds: leading blanks and a sign are allowed, reading stops at the
// first other character, and an empty or non-numeric text reads as 0.
long ToLong(const QString& text);
double ToDouble(const QString& text);
// The IDs that food lists ("12,7,12,") name, each item read as ToLong reads it, in order.
QList<int> ListedIds(const QStringList& lists);

// Notes: the workout, measurement, vital and sleep tables keep an empty note as one blank (the meal tables
// keep it empty), and a page shows that blank as an empty note.
QString NoteToStore(const QString& shown);
QString NoteToShow(const QString& stored);

} // namespace CommonFunc
