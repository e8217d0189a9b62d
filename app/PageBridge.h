#pragma once

#include <QObject>
#include <QString>

// The object the page agent reaches over the web channel. It only hands the event on: running a
// controller inside the channel's slot would stall every page read the controller makes.
class PageBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void pageEvent(const QString& json) { emit eventArrived(json); }

signals:
    void eventArrived(const QString& json);
};
