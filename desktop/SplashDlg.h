#pragma once

#include <QTimer>
#include <QWidget>

class QProgressBar;

// The picture shown while the main window comes up. It fills its bar in ten steps of 50 ms and closes
// itself; it never holds the window up, and clicks pass through it.
class CSplashDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStepMs = 50;

    // `version`: the product's version, as the program gives it everywhere.
    explicit CSplashDlg(const QString& version, QWidget* parent = nullptr);

    // Shows the splash; it deletes itself when it is done.
    static CSplashDlg* Start(const QString& version);

    int Progress() const;

signals:
    void finished();

private:
    void Step();

    QProgressBar* m_bar;
    QTimer m_timer;
    int m_counter = 1;
};
