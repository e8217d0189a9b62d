/*
 * Shows one stored entry of a user at a time, read from the traits' table in ID order and chosen
 * by its number in the "day" select. Load, a selection change and an outside data change all end
 * in Show, which opens the user's rows, fetches the asked-for number and hands it to FillPage;
 * FillPage writes the date and note itself and leaves the record's own cells to the traits.
 * SelectChanged records the choice it leaves, so that Show can put it back when the new choice
 * finds no record. While `m_selectionValid` is true, Show starts from the shared current user.
 */
#include "EntryReport.h"

#include "CommonFunc.h"
#include "Messages.h"
#include "PageHost.h"
#include "ProcessState.h"

#include <QLocale>

namespace {

const char* const kUserSelector = "AllUserCtrl";
const char* const kNumberSelector = "day";
// Both tables open with ID, UserID and the date.
constexpr int kDateColumn = 3;

} // namespace

CEntryReport::CEntryReport(const EntryReportTraits& traits)
    : CReportTable(traits.table, " where UserID = 0"), m_traits(traits) {}

void CEntryReport::Load(const PageSource&, PageDocument& document) {
    Show(document, false);
}

void CEntryReport::Show(PageDocument& document, bool dataChanged) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(m_traits.title);
    // Set everywhere except in SelectChanged, so a plain load takes the shared current user but a
    // selection change keeps the user just chosen.
    if (m_selectionValid) {
        if (const std::optional<QString> day = document.GetValue(kNumberSelector))
            m_shownNo = int(CommonFunc::ToLong(*day));
        m_user = CurrentUser();
        m_previousUser = m_user;
        m_previousNo = 0;
        FillUserSelector(PageSource{}, document);
        document.SetValue(kUserSelector, QString::number(m_user));
    }

    // Any number outside 1..Count() finds no row and falls to the cases below.
    const int position = int(CommonFunc::ToLong(document.GetValue(kNumberSelector).value_or("")));
    const std::optional<QString> shownUser = document.GetValue(kUserSelector);
    // The user is read back as a number; nothing from the page is joined into the statement.
    const long user = shownUser ? CommonFunc::ToLong(*shownUser) : m_user;
    const QString where = QString(" Where UserID = %1").arg(user);
    Open(m_traits.table, where, where + " order by ID");

    // For example, with three stored entries for the user, a choice of 5 skips this block and,
    // unless dataChanged, ends in "Not Yet Performed".
    if (position >= 1 && position <= Count()) {
        if (const std::optional<CRow> row = FetchRow(position)) {
            m_selectionValid = true;
            StandAt(position);
            FillPage(document, *row, position);
            return;
        }
    }
    if (dataChanged) {
        // The shown record went away outside: the user's last one is shown instead, or nothing at all.
        // The page never goes on showing a record that is no longer stored.
        m_selectionValid = true;
        if (const std::optional<CRow> row = Count() > 0 ? FetchRow(Count()) : std::nullopt) {
            StandAt(Count());
            m_shownNo = Count();
            FillPage(document, *row, Count());
        } else {
            ClearPage(document);
        }
        return;
    }

    Messages::Inform("Not Yet Performed");
    if (!m_selectionValid) {
        // SelectChanged sets only the field of the select it handled; the other stays -1. If a
        // change from user 2 at entry 4 to user 3 finds nothing, user 2 and entry 4 return.
        if (m_previousUser != -1) {
            m_user = quint8(m_previousUser);
            m_shownNo = m_previousNoOfUser;
            document.SetValue(kUserSelector, QString::number(m_user));
            document.SetValue(kNumberSelector, QString::number(m_shownNo));
        } else if (m_previousNo != -1) {
            m_shownNo = m_previousNo;
            document.SetValue(kNumberSelector, QString::number(m_shownNo));
        }
        // The restored choice counts as shown, so the next Show starts from the shared user again.
        m_selectionValid = true;
    }
}

void CEntryReport::FillPage(PageDocument& document, const CRow& row, int position) {
    // The options are rebuilt on each fill because each user has a different count.
    ClearSelect(document, kNumberSelector);
    for (int n = 1; n <= Count(); ++n)
        document.AppendOption(kNumberSelector, QString::number(n), QString::number(n));
    document.SetValue(kNumberSelector, QString::number(position));
    document.SetInnerText("date", QLocale::c().toString(row.Date(kDateColumn), "dddd, MMMM dd, yyyy"));
    // The handheld may keep a note with its terminating zero; it is no part of the note.
    const QString note = CommonFunc::NoteToShow(row.Text(m_traits.noteColumn).remove(QChar(0)));
    document.SetAttribute("note", "rows", QString::number(CommonFunc::NoteBoxRows(note)));
    document.SetValue("note", note);
    m_traits.fillCells(document, row);
}

void CEntryReport::ClearPage(PageDocument& document) {
    ClearSelect(document, kNumberSelector);
    document.AppendOption(kNumberSelector, "1", "1");
    m_shownNo = 1;
    document.SetInnerText("date", "");
    document.SetValue("note", "");
    // Clears measure1 to measure8 whatever the traits fill.
    for (int n = 1; n <= 8; ++n)
        document.SetInnerText(QString("measure%1").arg(n), "");
}

void CEntryReport::SelectChanged(const PageSource& source, PageDocument& document) {
    const QString name = document.SourceName(source);
    const int chosen = int(CommonFunc::ToLong(document.SourceValue(source).value_or(source.value)));
    if (!IsNamed(name, kUserSelector) && !IsNamed(name, kNumberSelector))
        return;
    // Both reset first, so exactly one of them records the choice being left.
    m_previousUser = -1;
    m_previousNo = -1;
    m_selectionValid = false;
    if (IsNamed(name, kUserSelector)) {
        m_previousUser = m_user;
        m_user = quint8(chosen);
        // A new user starts at entry 1; the old user's number is kept for a revert.
        m_previousNoOfUser = m_shownNo;
        m_shownNo = 1;
        document.SetValue(kNumberSelector, "1");
    } else {
        m_previousNo = m_shownNo;
        m_shownNo = chosen;
    }
    Show(document, false);
    // Runs after Show, so after a revert the restored user becomes the shared one.
    ProcessState::SetCurrentUserId(m_user);
}

void CEntryReport::BackgroundChanged(const PageSource&, PageDocument& document) {
    // The user select is rewritten only when a replacement is reported.
    if (ReplaceRemovedUser(m_user))
        document.SetValue(kUserSelector, QString::number(m_user));
    // Forces Show to take the shared current user and, having dataChanged, to fall back silently
    // to the last record.
    m_selectionValid = true;
    Show(document, true);
}
