/*
 * Shows a frameless, always-on-top splash that takes neither focus nor input, centred on the
 * primary screen, with a progress bar its own timer fills. Start creates and shows it; each
 * kStepMs tick calls Step, which moves the bar by tenths until the counter passes ten, then stops
 * the timer, emits finished and closes the window.
 */
#include "SplashDlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

CSplashDlg::CSplashDlg(const QString& version, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
      m_bar(new QProgressBar(this)) {
    // Closing deletes the splash, so the pointer Start returns must not be used once finished has
    // been emitted.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("splash");
    setStyleSheet("CSplashDlg { background: #336699; } QLabel { color: white; }");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* about = new QLabel(this);
    about->setPixmap(QPixmap(":/korvel/IMAGE/ABOUT.JPG"));
    layout->addWidget(about, 0, Qt::AlignHCenter);
    auto* text = new QLabel("Please wait Korvel starting.......", this);
    layout->addWidget(text);
    layout->addWidget(new QLabel("Version: " + version, this));
    auto* brand = new QLabel(this);
    brand->setPixmap(QPixmap(":/korvel/IMAGE/BRANDLOGO.JPG"));
    layout->addWidget(brand, 0, Qt::AlignRight);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);

    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, &CSplashDlg::Step);
    m_timer.start();
}

CSplashDlg* CSplashDlg::Start(const QString& version) {
    // No parent: the splash is a top-level window of its own.
    auto* splash = new CSplashDlg(version);
    splash->adjustSize();
    // adjustSize has run, so rect() has the laid-out size for centring; without a primary screen
    // the splash is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        splash->move(screen->geometry().center() - splash->rect().center());
    splash->show();
    return splash;
}

int CSplashDlg::Progress() const {
    return m_bar->value();
}

void CSplashDlg::Step() {
    // Each tick shows counter × 10 percent: at 10 the bar is full, and the tick at 11 ends the
    // splash.
    if (m_counter > 10) {
        m_timer.stop();
        emit finished();
        close();
        return;
    }
    m_bar->setValue(m_counter * 10);
    ++m_counter;
}
