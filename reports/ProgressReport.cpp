#include "ProgressReport.h"

#include "BackupFiles.h"
#include "CommonFunc.h"
#include "Connection.h"
#include "CycleProgress.h"
#include "DataSource.h"
#include "PageHost.h"
#include "ProcessState.h"
#include "Statement.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const char* const kTitle = " Progress Across Cycles - Korvel";
const char* const kUserSelector = "AllUserCtrl";
const char* const kMeasures = "measure";
const char* const kExercises = "exercise";

// One cycle as the page shows it.
struct CycleColumn {
    QString name;
    CycleProgress::Series series = {};
    QString problem = {}; // why the cycle shows no values, when it could not be read
};

QString SameFile(const QString& file) {
    return QFileInfo(file).canonicalFilePath();
}

// A database file opened read-only for one build, closed when it goes.
struct ReadOnlyFile {
    EnvHandle environment;
    ConnectionHandle connection;
    Odbc::Status status;
    explicit ReadOnlyFile(const QString& file) {
        status = environment.Allocate(SQL_NULL_HANDLE);
        if (!status.Ok())
            return;
        SQLSetEnvAttr(environment.Get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        status = connection.Allocate(environment.Get());
        if (status.Ok())
            status = ConnectToFile(connection.Get(), file, DataSource::Journal::ReadOnly);
    }
};

// The driver's words for a failed read, without the driver manager's bracketed prefixes.
QString Reason(const QString& text) {
    QString reason = text.section('\n', 0, 0);
    reason = reason.mid(reason.lastIndexOf(']') + 1).trimmed();
    return reason.isEmpty() ? text.trimmed() : reason;
}

QString List(const QList<int>& days) {
    QStringList texts;
    for (int day : days)
        texts << QString::number(day);
    return texts.join(',');
}

QString List(const QList<double>& values) {
    QStringList texts;
    for (double value : values)
        texts << QString::asprintf("%lf", value);
    return texts.join(',');
}

} // namespace

CProgressReport::CProgressReport() : CReportTable("UserDB", " ") {}

void CProgressReport::Load(const PageSource& source, PageDocument& document) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(kTitle);
    m_user = ShowSharedUser(source, document);
    FillChoices(document);
    Build(document);
}

void CProgressReport::SelectChanged(const PageSource& source, PageDocument& document) {
    const QString name = document.SourceName(source);
    const QString value = document.SourceValue(source).value_or(source.value);
    if (IsNamed(name, kUserSelector)) {
        m_user = quint8(CommonFunc::ToLong(value));
        ProcessState::SetCurrentUserId(m_user);
    } else if (IsNamed(name, kMeasures)) {
        if (CycleProgress::FindMeasure(value))
            m_measure = value;
    } else if (IsNamed(name, kExercises)) {
        m_exercise = int(CommonFunc::ToLong(value));
    } else {
        return;
    }
    Build(document);
}

void CProgressReport::BackgroundChanged(const PageSource& source, PageDocument& document) {
    ReplaceRemovedUser(m_user); // the load then shows the shared user and sets the list to it
    Load(source, document);
}

void CProgressReport::FillChoices(PageDocument& document) {
    document.ClearOptions(kMeasures);
    for (const CycleProgress::Measure& measure : CycleProgress::Measures())
        document.AppendOption(kMeasures, measure.label, measure.value);
    document.SetValue(kMeasures, m_measure);

    // The catalogue of the cycle in use names the exercises; a backup's rows name them by the same ids.
    document.ClearOptions(kExercises);
    CStatement exercises = OpenExtraStatement();
    bool known = false;
    int first = 0;
    if (exercises.Execute(
            "select ID, ExName from ExSetupDB where ExGroup in (0, 1) order by ExGroup, ExMuscle, ExName"))
        while (exercises.Fetch()) {
            const CRow row = exercises.ReadRow();
            const int id = int(row.Int(1));
            document.AppendOption(kExercises, row.Text(2), QString::number(id));
            known = known || id == m_exercise;
            first = first ? first : id;
        }
    if (!known)
        m_exercise = first;
    document.SetValue(kExercises, QString::number(m_exercise));
}

void CProgressReport::Build(PageDocument& document) {
    const CycleProgress::Measure& measure = *CycleProgress::FindMeasure(m_measure);
    const MeasureUnits units = MeasureUnits::Of(m_user);
    document.SetDisabled(kExercises, !CycleProgress::IsExerciseMeasure(measure));

    // The user's backups, oldest cycle first, then the cycle in use.
    QList<BackupFiles::Listed> backups;
    for (const BackupFiles::Listed& listed : BackupFiles::List())
        if (listed.user == m_user)
            backups << listed;
    std::stable_sort(backups.begin(), backups.end(),
                     [](const BackupFiles::Listed& a, const BackupFiles::Listed& b) { return a.date < b.date; });

    // The file this process works on (the home's, or in backup mode the backup on view) is read through the
    // controller's own connection, so it shows what was saved in it a moment ago; every other file is opened
    // read-only for this build. Vitals and sleep outlive a cycle: a cycle dated by them alone starts after the
    // one before it was closed.
    const QString inUse = SameFile(ProcessState::DatabaseFile());
    auto read = [&](const QString& file, const QDate& notBefore, CycleColumn& cycle) {
        std::optional<ReadOnlyFile> opened;
        SQLHDBC connection = Connection();
        if (SameFile(file) != inUse) {
            opened.emplace(file);
            if (!opened->status.Ok()) {
                cycle.problem = "could not be opened: " + Reason(opened->status.Text());
                return;
            }
            connection = opened->connection.Get();
        }
        QString error;
        const std::optional<QDate> start = CycleProgress::CycleStart(connection, m_user, notBefore, &error);
        std::optional<CycleProgress::Series> series;
        if (start)
            series = CycleProgress::Read(connection, m_user, measure, m_exercise, units, *start, &error);
        if (series)
            cycle.series = *series;
        else if (!error.isEmpty())
            cycle.problem = "could not be read: " + Reason(error);
    };
    QList<CycleColumn> cycles;
    QDate closed;
    for (const BackupFiles::Listed& backup : backups) {
        CycleColumn cycle{
            QString("Cycle closed %1/%2/%3").arg(backup.date.month()).arg(backup.date.day()).arg(backup.date.year())};
        read(BackupFiles::FileOf(backup.value), closed, cycle);
        if (!cycle.problem.isEmpty())
            cycle.problem = QString("The backup %1 %2").arg(backup.value + ".mdb", cycle.problem);
        cycles << cycle;
        closed = backup.date;
    }
    CycleColumn current{"Current cycle"};
    read(DataSource::DatabaseFileUnder("."), closed, current);
    if (!current.problem.isEmpty())
        current.problem = "The database " + current.problem;
    cycles << current;

    QStringList names, days, values, problems;
    for (const CycleColumn& cycle : cycles) {
        names << cycle.name;
        days << List(cycle.series.days);
        values << List(cycle.series.values);
        problems << cycle.problem;
    }
    const QString unit = CycleProgress::UnitOf(measure, units);
    document.SetValue("pLabel", unit.isEmpty() ? QString(measure.label) : QString("%1 (%2)").arg(measure.label, unit));
    document.SetValue("pBetter", QString::number(measure.better));
    // Names and problems are free text (a user name is in a backup's name): one a line.
    document.SetValue("pNames", names.join('\n'));
    document.SetValue("pProblems", problems.join('\n'));
    document.SetValue("pDays", days.join(';'));
    document.SetValue("pValues", values.join(';'));
    // The page draws when this select loses the focus.
    document.Blur("ForBuildingGraph");
}
