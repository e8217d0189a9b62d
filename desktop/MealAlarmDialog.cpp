#include "MealAlarmDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CMealAlarmDialog::CMealAlarmDialog(const QString& alarmText, QWidget* parent)
    : QDialog(parent), m_time(new QPlainTextEdit(this)), m_list(new QListWidget(this)) {
    setWindowTitle("Meal Alarm");
    setWindowIcon(QIcon(":/korvel/IMAGE/ICON.PNG"));
    auto* layout = new QVBoxLayout(this);

    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(":/korvel/IMAGE/ALARM.JPG"));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);

    QStringList pieces = alarmText.split('\n');
    const QString time = pieces.takeLast();

    // The text line (1007): read-only, no caret. The heading lines its words up with tabs, so the tab
    // stops are those of a dialog's edit line (a few letters apart), not a page's.
    m_time->setObjectName("time");
    m_time->setReadOnly(true);
    m_time->setFocusPolicy(Qt::NoFocus);
    m_time->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_time->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_time->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_time->setTabStopDistance(6 * m_time->fontMetrics().averageCharWidth());
    m_time->setPlainText(QString(kTimeHeading) + time);
    m_time->setFixedHeight(m_time->fontMetrics().height() + 2 * (m_time->frameWidth() + 4));
    layout->addWidget(m_time);

    // The lines are indented with blanks to stand under the user's name, which only lines up in a font
    // whose blanks are as wide as letters.
    m_list->setObjectName("meals"); // the list (1008)
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->addItems(pieces);

    m_list->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    resize(460, 380);
}

QStringList CMealAlarmDialog::Lines() const {
    QStringList lines;
    for (int i = 0; i < m_list->count(); ++i)
        lines << m_list->item(i)->text();
    return lines;
}

QString CMealAlarmDialog::TimeLine() const {
    return m_time->toPlainText();
}
