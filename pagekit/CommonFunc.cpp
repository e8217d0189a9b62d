#include "CommonFunc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <filesystem>

namespace CommonFunc {

PackedTime Pack(int hour, int minute) {
    // Masking to 16 bits keeps a stray value from spilling into the other half; for example, 9:30
    // packs as (30 << 16) | 9.
    return (static_cast<PackedTime>(minute & 0xFFFF) << 16) | static_cast<PackedTime>(hour & 0xFFFF);
}

TimeOfDay Unpack(PackedTime packed) {
    return {static_cast<int>(packed & 0xFFFF), static_cast<int>(packed >> 16), 0};
}

// Only the two noon and midnight edges move: 1 PM becomes 13, 12 AM becomes 0, and 12 PM stays 12.
TimeOfDay To24Hour(int hour, int minute, int pm) {
    int hour24 = hour;
    if (pm == 1 && hour < 12)
        hour24 = hour + 12;
    else if (pm == 0 && hour == 12)
        hour24 = 0;
    return {hour24, minute, 0};
}

ShownTime To12Hour(PackedTime packed) {
    const TimeOfDay time = Unpack(packed);
    ShownTime shown;
    // Hour 0 shows as 12 (AM), 13 as 1, and 12 stays 12 with pm set, since pm is set from hour 12
    // up.
    shown.hour = time.hour == 0 ? 12 : (time.hour > 12 ? time.hour - 12 : time.hour);
    shown.minute = time.minute;
    shown.pm = time.hour > 11 ? 1 : 0;
    return shown;
}

int MinutesBetween(PackedTime start, PackedTime end) {
    const TimeOfDay from = Unpack(start), to = Unpack(end);
    if (to.hour < from.hour)
        return -1;
    // Whole hours are counted first, so 8:30 to 9:10 gives 60 + 10 - 30 = 40, while 8:30 to 8:10
    // (no whole hour, fewer minutes) falls through to -1.
    const int hours = (to.hour - from.hour) * 60;
    if (from.minute == 0)
        return hours + to.minute;
    if (to.minute >= from.minute || hours >= 60)
        return hours + to.minute - from.minute;
    return -1;
}

QString ReportTime(const QTime& time) {
    const ShownTime shown = To12Hour(time.isValid() ? Pack(time.hour(), time.minute()) : Pack(0, 0));
    // The minute is printed as two separate digits, so 5 becomes "05".
    return QString::asprintf("%2d:%d%d %s", shown.hour, shown.minute / 10, shown.minute % 10, shown.pm ? "PM" : "AM");
}

QString ReportDate(const QDate& date) {
    return date.isValid() ? QLocale::c().toString(date, "dddd, MMMM dd, yyyy") : QString();
}

int NoteRows(const QString& text) {
    const qsizetype feeds = text.count('\n');
    // Integer division truncates toward zero, so an empty text gives (0 - 0 - 1) / 65 + 1 = 1 row;
    // 130 characters without feeds give 129 / 65 + 1 = 2.
    return int((text.size() - feeds - 1) / 65 + feeds + 1);
}

int NoteBoxRows(const QString& text) {
    QString note = text;
    // Line endings are normalised first, so "\r\n" counts as one break, not two.
    note.replace("\r\n", "\n").replace('\r', '\n');
    const qsizetype breaks = note.count('\n');
    return std::max(1, int(breaks + (note.size() - breaks) / 65));
}

std::uint32_t MealListId(std::uint32_t user, std::uint32_t day, std::uint32_t category, std::uint32_t kind) {
    return (((((user & 0xFFFFFF) << 8) | day) << 1 | (category & 0xFF)) << 1) | (kind & 0xFF);
}

std::uint32_t MealPortionsId(std::uint32_t user, std::uint32_t day, std::uint32_t category) {
    return (((user & 0xFFFFFF) << 8) | day) << 1 | (category & 0xFF);
}

bool CopyFolderFiles(const QString& source, const QString& target, const QString& pattern) {
    if (!QDir().mkpath(target))
        return false;
    // canonicalFilePath is empty for a missing folder, so a missing source never counts as the
    // target itself.
    const QString sourceFolder = QFileInfo(source).canonicalFilePath();
    if (!sourceFolder.isEmpty() && sourceFolder == QFileInfo(target).canonicalFilePath())
        return true; // every file is already where it would go
    // Hidden and matching no picture pattern, so a copy cut short never passes for a photo.
    const QString passing = target + "/.korvel-copy.part";
    bool ok = true;
    const QStringList files = QDir(source).entryList({pattern}, QDir::Files);
    for (const QString& name : files) {
        // An earlier leftover is removed first, because QFile::copy does not overwrite an existing
        // file.
        QFile::remove(passing);
        std::error_code error;
        const bool copied = QFile::copy(source + '/' + name, passing);
        if (copied)
            std::filesystem::rename(QFile::encodeName(passing).toStdString(),
                                    QFile::encodeName(target + '/' + name).toStdString(), error);
        // A failure marks the result false, but the loop goes on with the remaining files.
        if (!copied || error) {
            QFile::remove(passing);
            ok = false;
        }
    }
    return ok;
}

namespace {
// The number at the start of the text, read the same whatever the user's locale (the application
// object switches the C library to it, which would make "1.5" read as 1 under a comma locale).
template <typename T> T LeadingNumber(const QString& text) {
    // Characters outside Latin-1 become '?', which ends the number there.
    const QByteArray bytes = text.toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    while (first != last && (*first == ' ' || *first == '\t'))
        ++first;
    // from_chars takes a leading '-' but not a '+', so the plus is skipped here.
    if (first != last && *first == '+')
        ++first;
    T value{};
    // On a failed parse from_chars leaves value untouched, so it stays 0.
    std::from_chars(first, last, value);
    return value;
}
} // namespace

long ToLong(const QString& text) {
    return LeadingNumber<long>(text);
}

double ToDouble(const QString& text) {
    return LeadingNumber<double>(text);
}

QList<int> ListedIds(const QStringList& lists) {
    QList<int> ids;
    for (const QString& list : lists)
        for (const QString& item : list.split(',', Qt::SkipEmptyParts))
            ids << int(ToLong(item));
    return ids;
}

QString NoteToStore(const QString& shown) {
    // NoteToShow undoes this: a stored single blank comes back as an empty note.
    return shown.isEmpty() ? QString(" ") : shown;
}

QString NoteToShow(const QString& stored) {
    return stored == " " ? QString() : stored;
}

} // namespace CommonFunc
