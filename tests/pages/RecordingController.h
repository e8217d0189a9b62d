#pragma once

#include "PageTable.h"

#include <QStringList>
#include <functional>

// A controller that writes every operation it is asked for into a shared log as "<tag>:<operation>",
// so tests can check which operations ran, and in which order, across pages.
class RecordingController : public CReportTable {
public:
    RecordingController(QString tag, QStringList* log)
        : CReportTable("UserDB", ""), m_tag(std::move(tag)), m_log(log) {}

    std::function<void(PageDocument&)> onLoad;

    int Save(const PageSource& s, PageDocument&) override { return Note("Save", s), 0; }
    void Add(const PageSource& s, PageDocument&) override { Note("Add", s); }
    void Delete(const PageSource& s, PageDocument&) override { Note("Delete", s); }
    void First(const PageSource& s, PageDocument&) override { Note("First", s); }
    void SelectChanged(const PageSource& s, PageDocument& d) override {
        m_log->append(m_tag + ":SelectChanged:" + d.SourceName(s) + "=" + d.SourceValue(s).value_or("?"));
    }
    void Load(const PageSource& s, PageDocument& d) override {
        Note("Load", s);
        if (onLoad)
            onLoad(d);
    }
    void BeforeUnload(const PageSource& s, PageDocument&, int) override { Note("BeforeUnload", s); }
    void BackgroundChanged(const PageSource& s, PageDocument&) override { Note("BackgroundChanged", s); }
    void Browse(const PageSource& s, PageDocument&) override { Note("Browse:" + s.id, s); }

private:
    void Note(const QString& operation, const PageSource&) { m_log->append(m_tag + ":" + operation); }

    QString m_tag;
    QStringList* m_log;
};
