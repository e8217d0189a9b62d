/*
 * Lets the person at the setup pick the handheld user the handheld application is installed for.
 * Choose loads the install aide library from the setup folder, copies its user names into a list
 * and unloads it, and only then runs the modal dialog. The constructor fills the list, preselects
 * the first row and centres the dialog in the primary screen's work area, and SelectedUser reads
 * the current row back after exec returns. When the aide is missing or reports no users, EndSetup
 * shows the reason and ends the process instead of returning.
 */
#include "SelectUserDlg.h"

#include "GuiHost.h"
#include "SuiteLibrary.h"
#include "SuiteNames.h"
#include "suite/SuiteApi.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Length of the name buffer handed to PltGetUser; the call receives it through size, which is
// reset before each user.
constexpr int kUserNameSize = 100;

// Callers rely on this never returning: after the message the process ends with exit code -1.
[[noreturn]] void EndSetup(const QString& text, QMessageBox::Icon icon) {
    GuiHost::ShowMessage(text, QStringLiteral("Lumora Setup"), icon);
    std::exit(-1);
}

} // namespace

CSelectUserDlg::CSelectUserDlg(const QStringList& users, QWidget* parent) : QDialog(parent), m_list(new QListWidget) {
    setWindowTitle(QStringLiteral("Select User"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("For whom handheld application should be installed ?")));
    m_list->addItems(users);
    // Preselecting row 0 means OK without a click still yields a user; an empty list leaves no
    // current item.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    CentreInWorkArea();
}

QString CSelectUserDlg::SelectedUser() const {
    const QListWidgetItem* item = m_list->currentItem();
    // With no current item, which happens only for an empty list, the result is an empty string.
    return item ? item->text() : QString();
}

void CSelectUserDlg::CentreInWorkArea() {
    adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the dialog keeps the position Qt gives it.
    if (!screen)
        return;
    QRect area = screen->availableGeometry();
    // An empty available area falls back to the whole screen.
    if (area.isEmpty())
        area = screen->geometry();
    QRect frame = rect();
    frame.moveCenter(area.center());
    // Kept inside the work area, the top left corner winning when the dialog is larger.
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
    move(frame.topLeft());
}

std::optional<QString> CSelectUserDlg::Choose(const QString& setupFolder) {
    QStringList users;
    {
        CSuiteLibrary instAide;
        if (!instAide.Load(setupFolder, SuiteNames::kInstAideLibrary))
            EndSetup(QStringLiteral("InstAide.dll flie not found!!!"), QMessageBox::Critical);
        const auto userCount = instAide.Find<PltGetUserCountFn>("PltGetUserCount");
        const auto getUser = instAide.Find<PltGetUserFn>("PltGetUser");
        // Both functions must be found; a missing one counts as no users, which ends the setup
        // below.
        const int count = userCount && getUser ? userCount() : 0;
        if (count <= 0)
            EndSetup(QStringLiteral("Please install Palm Desktop first to run this setup"), QMessageBox::Information);
        for (int i = 0; i < count; ++i) {
            char name[kUserNameSize] = {};
            int size = kUserNameSize;
            // A user whose lookup fails is skipped, so the list may hold fewer names than count.
            if (getUser(i, name, &size) == 0)
                users << QString::fromLocal8Bit(name);
        }
    } // the install aide is unloaded before the dialog waits for the user
    CSelectUserDlg dialog(users);
    // Closing the dialog any other way than OK rejects it, and Choose then returns no value.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.SelectedUser();
}
