/*
 * Builds and runs the tip-of-the-day dialog. The constructor lays out the widgets, claims the
 * single open slot in g_open, opens its own database handles and shows a random tip. NextTip then
 * walks through the tips in order and wraps from the last back to the first. The static helpers
 * decide whether a dialog may open at all, on demand or once per run at start, and read or create
 * the registry value behind the startup check box. The destructor frees the slot and the handles.
 */
#include "TipDlg.h"

#include "Connection.h"
#include "Registry.h"
#include "Statement.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The dialog that holds the single open slot, or null. It is set by the constructor and cleared
// only by the destructor of that same dialog.
CTipDlg* g_open = nullptr;
// Set the first time OfferAtStart gets past the registry check. Later calls in the run then return
// false, even when that first offer found a dialog already open.
bool g_offeredAtStart = false;

// A tip's text is read up to the column's 254 characters.
constexpr int kTipLength = 254;

} // namespace

CTipDlg::CTipDlg(QWidget* owner) : QDialog(owner) {
    setWindowTitle("Korvel Tip of the day");
    setObjectName("TipDlg");

    auto* bulb = new QLabel(this);
    bulb->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    bulb->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap(":/korvel/IMAGE/BRANDLOGO.JPG").scaledToHeight(36, Qt::SmoothTransformation));

    m_text = new QLabel(this);
    m_text->setObjectName("TipText");
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setMinimumSize(340, 150);
    m_text->setFont(QFont("Arial", 10));
    m_text->setStyleSheet("QLabel { color: black; background: white; padding: 10px; }");
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setStyleSheet("QFrame { background: white; }");
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(8, 8, 8, 8);
    frameLayout->addWidget(bulb);
    frameLayout->addWidget(m_text, 1);

    m_showAtStart = new QCheckBox("Show tip at startup", this);
    m_nextButton = new QPushButton("&Next Tip ", this);
    auto* close = new QPushButton("&Close", this);
    close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showAtStart);
    buttons->addStretch(1);
    buttons->addWidget(m_nextButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logo);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    // Only one may be open: a second one closes itself as soon as it runs.
    if (g_open) {
        // Queued so that the reject runs once exec has started the dialog's event loop; a reject
        // made before exec would not stop exec from showing the dialog.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    g_open = this;

    // The box shows the stored choice. Each click writes "1" or "0" at once, however the dialog is
    // closed afterwards.
    m_showAtStart->setChecked(ShowAtStartup());
    connect(m_showAtStart, &QCheckBox::clicked, this,
            [](bool checked) { Registry::SetString(kKey, kShowTip, checked ? "1" : "0"); });
    connect(m_nextButton, &QPushButton::clicked, this, &CTipDlg::NextTip);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    Connect(m_environment, m_connection, m_statement);
    CStatement count = CStatement::OpenOn(m_connection.Get());
    // A failed count query reads as zero, so it is handled like an empty table.
    m_count = static_cast<int>(count.ScalarInt("select count(*) from tips").value_or(0));
    if (m_count <= 0) {
        m_count = 0;
        m_nextButton->setEnabled(false);
        m_text->setText("There are no tips to show yet. New tips come with the next update of Korvel.");
        return;
    }
    QRandomGenerator random(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    // Example: with 7 tips the remainder is 0 to 6, and a 0 becomes 1. Tip 1 is then twice as
    // likely as each of tips 2 to 6, and tip 7 is never first.
    m_next = static_cast<int>(random.generate() % static_cast<quint32>(m_count));
    if (m_next == 0)
        m_next = 1; // the first tip shown is one of 1 to n - 1
    ShowTip(m_next);
}

CTipDlg::~CTipDlg() {
    if (g_open == this)
        g_open = nullptr;
    Disconnect(m_environment, m_connection, m_statement);
}

bool CTipDlg::ShowTipOfTheDay(QWidget* owner) {
    if (g_open)
        return false;
    // exec blocks until the dialog closes. The dialog lives on the stack, so its destructor frees
    // the slot and the handles right after.
    CTipDlg dialog(owner);
    dialog.exec();
    return true;
}

bool CTipDlg::OfferAtStart(QWidget* owner) {
    if (g_offeredAtStart || !ShowAtStartup())
        return false;
    g_offeredAtStart = true;
    return ShowTipOfTheDay(owner);
}

bool CTipDlg::ShowAtStartup() {
    // A missing value is written as "1", so the box starts ticked; any stored text other than "1"
    // reads as off.
    const std::optional<QString> value = Registry::GetString(kKey, kShowTip);
    if (!value) {
        Registry::SetString(kKey, kShowTip, "1");
        return true;
    }
    return *value == "1";
}

bool CTipDlg::IsOpen() {
    return g_open != nullptr;
}

QString CTipDlg::Text() const {
    return m_text->text();
}

void CTipDlg::NextTip() {
    if (m_count == 0)
        return;
    // Example with 3 tips: after tip 2, Next shows tip 3 and sets m_next to 0, so the press after
    // that shows tip 1.
    ++m_next;
    ShowTip(m_next);
    if (m_next >= m_count)
        m_next = 0; // after tip n comes tip 1
}

void CTipDlg::ShowTip(int tip) {
    // Recorded before the queries, so TipNumber names the requested tip even when its row is
    // missing and the text comes out empty.
    m_shown = tip;
    CStatement statement = CStatement::OpenOn(m_connection.Get());
    const QString where = QString(" from tips where tipid=%1").arg(tip);
    // A type of 99 picks the desktop heading; any other type, or a missing row, picks the other
    // heading.
    const bool desktop = statement.ScalarInt("select type" + where).value_or(0) == 99;
    QString text;
    if (statement.Execute("select tiptext" + where) && statement.Fetch())
        text = statement.Text(1).value_or(QString()).left(kTipLength);
    m_text->setText(QString(desktop ? "Desktop Tip:\n\n" : "Palm Tip:\n\n") + text);
}
