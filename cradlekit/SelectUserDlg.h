#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QListWidget;

// Dialog 101, "Select User": which handheld user the handheld application is installed for.
class CSelectUserDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSelectUserDlg(const QStringList& users, QWidget* parent = nullptr);

    // The entry selected in the list (the first one unless the user picked another).
    QString SelectedUser() const;

    // Loads the install aide from setupFolder, lists its handheld users and lets the user choose one; no
    // value when the dialog was closed without OK. A missing install aide, or one that knows no handheld
    // user, means the setup cannot go on: the reason is shown and the process ends with exit code -1.
    static std::optional<QString> Choose(const QString& setupFolder);

private:
    void CentreInWorkArea();

    QListWidget* m_list;
};
