#pragma once

#include "Odbc.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// "Korvel Tip of the day": a random tip of the `tips` table, the next one on demand, and the choice
// whether it shows at start. Only one is open at a time; it reads the tips on a connection of its own.
class CTipDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kKey = "Software\\Microsoft\\windows\\CurrentVersion\\LumoraKey15";
    static constexpr const char* kShowTip = "ShowTip";

    explicit CTipDlg(QWidget* owner = nullptr);
    ~CTipDlg() override;

    // The one way to open the dialog, for the tray's "Ti&p of the Day..." and for the start: modal,
    // unless a tip dialog is already open. True when it was shown.
    static bool ShowTipOfTheDay(QWidget* owner);
    // After the first page of a run: the dialog once, when "Show tip at startup" is ticked.
    static bool OfferAtStart(QWidget* owner);
    // The `ShowTip` value as a yes or no; the first read creates it as "1".
    static bool ShowAtStartup();
    static bool IsOpen();

    // The tip shown (1 to the count), 0 when there is none; its text as the dialog shows it.
    int TipNumber() const { return m_shown; }
    QString Text() const;
    void NextTip();

private:
    void ShowTip(int tip);

    EnvHandle m_environment;
    ConnectionHandle m_connection;
    StatementHandle m_statement;
    int m_count = 0;
    int m_next = 0; // k: the tip shown, or 0 once the last one was shown
    int m_shown = 0;
    QLabel* m_text;
    QPushButton* m_nextButton;
    QCheckBox* m_showAtStart;
};
