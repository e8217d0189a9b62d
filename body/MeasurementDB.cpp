/*
 * Runs the measurement page for one user at a time: Load opens the user's rows and shows the
 * first, and Add or an empty user inserts a zero measurement at once, whose ID stays in
 * m_unconfirmedId until a save confirms it. Save reads the page, prepares any pending photo, then
 * StoreAll writes the row, its extra lengths and the photo in one transaction, restoring the JPEG
 * and the cursor when any step fails. The page's "save_move" value marks unsaved changes, and
 * OfferSave asks about them before any move: Yes saves, while No deletes the unconfirmed row with
 * its attachments.
 */
#include "MeasurementDB.h"

#include "Clock.h"
#include "CommonFunc.h"
#include "MeasurementTables.h"
#include "Messages.h"
#include "PageHost.h"
#include "PhotoFiles.h"
#include "ProcessState.h"
#include "Statement.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>

using Answer = Dialogs::Answer;
using Buttons = Dialogs::Buttons;

CMeasurementSheet::CMeasurementSheet() : CPageTable("MeasurementDB", " where UserID = 0") {}

void CMeasurementSheet::OpenUserRows() {
    Open("MeasurementDB", QString(" where UserID = %1").arg(m_user),
         QString(" Where  UserID = %1 order by ID").arg(m_user));
}

// In add mode the cursor stands past the last row, so there is no stored ID; column 17 of the
// fetched row is read as the ID, and 0 means none.
qint64 CMeasurementSheet::ShownId() {
    const std::optional<CRow> row = InAddMode() ? std::nullopt : FetchRecord();
    return row ? row->Int(17) : 0;
}

void CMeasurementSheet::Load(const PageSource& source, PageDocument& page) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle("Measurement - Korvel");
    m_user = CurrentUser();
    m_units = MeasureUnits::Of(m_user);
    ShowUnits(page);
    OpenUserRows();
    FillUserSelector(source, page);
    page.SetValue("AllUserCtrl", QString::number(m_user));
    // The user selector is set first, so an empty user database (m_user 0) still leaves the page
    // consistent before returning.
    DropPending();
    if (m_user == 0)
        return; // no user at all: nothing to measure
    First(source, page);
    ShowThumbnail(page, ShownId());
}

void CMeasurementSheet::First(const PageSource& source, PageDocument& page) {
    if (Count() > 0) {
        CPageTable::First(source, page);
        // A page loaded again over the unconfirmed row still owes the question when it is left.
        if (m_unconfirmedId != 0 && ShownId() == m_unconfirmedId)
            page.SetValue("save_move", "1");
        return;
    }
    // A user without measurements gets measurement 1 at once, unconfirmed until it is saved.
    StartNewMeasurement(source, page, Clock::Today());
}

// The new row is written at once by Save, which clears "save_move" and m_unconfirmedId, so both
// are set only after it; a failed save leaves no unconfirmed ID.
bool CMeasurementSheet::StartNewMeasurement(const PageSource& source, PageDocument& page, const QDate& date) {
    ShowNewValues(page, date);
    EnterAddMode();
    if (Save(source, page) != 0)
        return false;
    ShowRecord(page);
    page.SetValue("save_move", "1");
    m_unconfirmedId = ShownId();
    return true;
}

void CMeasurementSheet::ShowPosition(PageDocument& page, int position) {
    if (Count() == 0) {
        First({}, page);
    } else {
        // A stale position is pulled into range: position 7 with 5 rows shows row 5, and 0 shows
        // row 1.
        StandOnRow(std::clamp(position, 1, Count()));
        ShowRecord(page);
        UpdateNavButtons(page);
    }
    ShowThumbnail(page, ShownId());
}

int CMeasurementSheet::Save(const PageSource&, PageDocument& page) {
    // Any value other than "0" in "error_found" stops the save, and a page without that element
    // passes this check.
    if (const auto error = page.GetValue("error_found"); error && *error != "0")
        return 1; // the page's own check has said why
    const std::optional<CRecordValues> values = ReadRecord(page);
    if (!values)
        return 1;
    const std::optional<Extra> extra = ReadExtra(page);
    std::optional<PreparedPhoto> photo;
    // A picture that cannot be prepared is reported and dropped, but the measurement itself is
    // still saved without it.
    if (m_pending) {
        // Made before anything is written: its refusal is a message box, and no box may hold the database.
        photo = PreparePhoto();
        if (!photo) {
            Dialogs::Current().Message(Messages::Owner(), "Image Un Acceptable", "Image Save Error",
                                       Dialogs::Icon::Error, Buttons::Ok);
            DropPending();
        }
    }
    qint64 id = 0;
    if (!StoreAll(*values, extra, photo, id))
        return 1;
    m_unconfirmedId = 0;
    if (photo)
        DropPending();
    ShowThumbnail(page, id);
    page.SetValue("save_move", "0");
    UpdateNavButtons(page);
    // Clicking "unit2" lets the page's own handler run before the stored weight unit is written
    // back into the select.
    page.Click("unit2");
    page.SetValue("unit2", m_units.WeightUnit());
    return 0;
}

bool CMeasurementSheet::StoreAll(const CRecordValues& values, const std::optional<Extra>& extra,
                                 const std::optional<PreparedPhoto>& photo, qint64& id) {
    // Position and add mode are taken before the write so that a failed save can put the cursor
    // back exactly.
    const int position = Position();
    const bool addMode = InAddMode();
    bool stored = false;
    PhotoFileState photoFile;
    {
        CTransaction transaction(Connection());
        stored = transaction.IsActive() && StoreRecord(values, QString());
        if (stored) {
            // After StoreRecord the cursor shows the written row, so its ID keys the extra row and
            // the photo; an ID of 0 fails the whole transaction.
            id = ShownId();
            stored = id != 0 && (!extra || StoreExtra(id, *extra));
        }
        if (stored && photo) {
            stored = StorePhoto(id, *photo, photoFile);
        }
        stored = stored && transaction.Commit();
        // The JPEG is restored while the transaction is still open, before it rolls back, so files
        // and rows fail together.
        if (!stored)
            RestorePhotoFile(id, photoFile);
    }
    if (!stored) {
        // Nothing was stored: the cursor stands where it stood, the page keeps the user's values.
        ReopenAt(position, addMode);
        if (photoFile.failed)
            Messages::Refuse("The measurement was not saved.\nThe photo file " + PhotoFiles::PhotoPath(id) +
                             " could not be written.");
        else
            ReportWriteFailure("The measurement");
        return false;
    }
    if (photoFile.replacedKnown)
        KeepBeforeModification(id, photoFile);
    return true;
}

bool CMeasurementSheet::StoreExtra(qint64 id, const Extra& extra) {
    CRecordValues values;
    values.Set("Height", extra.height)
        .Set("Abdominals", extra.abdominals)
        .Set("Forearm", extra.forearm)
        .Set("Wrist", extra.wrist);
    CStatement statement = OpenExtraStatement();
    // The cursor is closed before the update or insert so the lookup statement does not stay open
    // over the write.
    const std::optional<qint64> rowId =
        statement.ScalarInt("select rowid from MeasExtDB where MeasurementID = ?", {id});
    statement.CloseCursor();
    if (rowId)
        return UpdateWhere("MeasExtDB", values, CRecordValues().Set("rowid", *rowId).Set("MeasurementID", id));
    values.Set("MeasurementID", id);
    return InsertInto("MeasExtDB", values);
}

bool CMeasurementSheet::OfferSave(PageDocument& page, Buttons buttons) {
    if (page.GetValue("save_move").value_or("0") != "1")
        return true;
    const Answer answer = Messages::Ask("Do you want to Save Changes?", buttons);
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::Yes) {
        if (Save({}, page) != 0)
            return false; // nothing was stored: the user stays with the changes
    } else {
        DropUnconfirmed();
        DropPending();
    }
    page.SetValue("save_move", "0");
    return true;
}

void CMeasurementSheet::DropUnconfirmed() {
    // The member is cleared before any work, so a failed delete is not tried again on a later
    // move.
    const qint64 id = m_unconfirmedId;
    m_unconfirmedId = 0;
    if (id == 0)
        return;
    QStringList photos{PhotoFiles::PhotoPath(id)};
    bool deleted = false;
    {
        CTransaction transaction(Connection());
        deleted = transaction.IsActive() && Execute("delete from MeasurementDB where id = ?", {id}) &&
                  MeasurementTables::DeleteAttachments(*this, id, photos) && transaction.Commit();
    }
    if (!deleted) {
        ReportWriteFailure("The removal of the new measurement");
        return;
    }
    // Photo files are removed only after the commit, so a rolled-back delete keeps them on disk.
    for (const QString& photo : photos)
        QFile::remove(QDir::current().filePath(photo));
    const int position = Position();
    OpenUserRows();
    // Removing the row may shorten the list; std::min keeps the cursor on the last remaining row,
    // and on 0 when none remain.
    StandAt(std::min(position, Count()));
}

void CMeasurementSheet::Add(const PageSource& source, PageDocument& page) {
    if (!OfferSave(page, Buttons::YesNo))
        return;
    m_unconfirmedId = 0;
    DropPending();
    CStatement latest = OpenExtraStatement();
    QDate date;
    if (latest.Execute("select date  from MeasurementDB where id in( select  Max(id) from measurementdb where "
                       "userid = ?)",
                       {int(m_user)}) &&
        latest.Fetch())
        date = QDate::fromString(latest.Text(1).value_or("").left(10), Qt::ISODate);
    latest.CloseCursor();
    // The new measurement is dated eight days after the latest one, so a Monday measurement
    // suggests the Tuesday of the following week.
    if (StartNewMeasurement(source, page, date.isValid() ? AddDays(date, 8) : Clock::Today()))
        ShowThumbnail(page, m_unconfirmedId);
}

void CMeasurementSheet::Cancel(const PageSource&, PageDocument& page) {
    const int position = Position();
    OpenUserRows();
    DropPending();
    ShowPosition(page, position);
}

void CMeasurementSheet::SelectChanged(const PageSource& source, PageDocument& page) {
    const QString name = page.SourceName(source);
    const QString value = page.SourceValue(source).value_or(source.value);

    if (IsNamed(name, "unit1") || IsNamed(name, "unit2")) {
        // The page's own change handler has already shown its numbers in the new unit, what the user typed
        // included, at the moment of the switch; what is typed after it is in the new unit. Showing the
        // stored row again would throw the typing away, so only the choice is kept.
        if (IsNamed(name, "unit1"))
            m_units.lengthsInCm = value == "cm";
        else
            m_units.weightInKg = value == "kg";
        m_units.Store(m_user);
        return;
    }
    if (!IsNamed(name, "MeasureNo") && !IsNamed(name, "AllUserCtrl"))
        return;

    // The row is fetched before OfferSave, because saving or dropping may move the cursor, and its
    // column 18 is the owner used to put the user select back.
    const std::optional<CRow> row = FetchRecord();
    if (!OfferSave(page, Buttons::YesNoCancel)) {
        if (IsNamed(name, "MeasureNo"))
            page.SetValue("MeasureNo", QString::number(Position()));
        else
            page.SetValue("AllUserCtrl", QString::number(row ? row->Int(18) : m_user));
        return;
    }
    if (IsNamed(name, "MeasureNo")) {
        // The row just left has been saved or dropped, so no row is unconfirmed any longer.
        m_unconfirmedId = 0;
        DropPending();
        ShowPosition(page, int(CommonFunc::ToLong(value)));
        return;
    }
    // The new user's units are loaded and shown before that user's rows are opened and the first
    // one is shown.
    m_user = quint8(CommonFunc::ToLong(value));
    ProcessState::SetCurrentUserId(m_user);
    m_units = MeasureUnits::Of(m_user);
    ShowUnits(page);
    DropPending();
    OpenUserRows();
    First(source, page);
    ShowThumbnail(page, ShownId());
}

void CMeasurementSheet::BeforeUnload(const PageSource&, PageDocument& page, int) {
    // The page goes whatever the answer: a save that failed on the way out leaves nothing of the new
    // measurement behind, as a No would.
    if (!OfferSave(page, Buttons::YesNo))
        DropUnconfirmed();
    // Whether the row was saved, dropped or kept, nothing on this page is unconfirmed once it is
    // left.
    m_unconfirmedId = 0;
    DropPending();
}

void CMeasurementSheet::BackgroundChanged(const PageSource& source, PageDocument& page) {
    // A user who still exists keeps the sheet: the selector is refilled for any added or removed
    // users and the rows are reloaded at the same position.
    if (!ReplaceRemovedUser(m_user)) {
        FillUserSelector(source, page);
        page.SetValue("AllUserCtrl", QString::number(m_user));
        Cancel(source, page);
        return;
    }
    // The user was removed on the handheld, and with it this sheet's rows.
    m_unconfirmedId = 0;
    page.SetValue("save_move", "0");
    if (PageHost* host = PageHost::ActiveView())
        host->NavigateTo(host->ResourceUrl("START.HTM"));
}
