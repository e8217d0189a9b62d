#pragma once

#include "Dialogs.h"
#include "PageDocument.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

#include <stdexcept>

// An in-memory page: named selects with their options, values and disabled flags, enough for the
// cursor's page helpers. Names are matched without regard to case, as on a real page; an element that
// is not there gives no value, as on a real page.
class FakePage : public PageDocument {
public:
    struct Option {
        QString text;
        QString value;
    };

    void AddSelect(const QString& name) { m_selects.insert(name.toLower(), {}); }
    void AddInput(const QString& name, const QString& value = {}) { m_values.insert(name.toLower(), value); }
    QList<Option> Options(const QString& name) const { return m_selects.value(name.toLower()); }
    QStringList OptionTexts(const QString& name) const {
        QStringList texts;
        for (const Option& o : Options(name))
            texts << o.text;
        return texts;
    }
    QStringList OptionValues(const QString& name) const {
        QStringList values;
        for (const Option& o : Options(name))
            values << o.value;
        return values;
    }
    // Tells a disabled element from one never touched (which has no entry).
    std::optional<bool> Disabled(const QString& name) const {
        if (!m_disabled.contains(name.toLower()))
            return std::nullopt;
        return m_disabled.value(name.toLower());
    }

    // Each read of a real page is a round trip to it.
    int optionCountReads = 0;

    bool FindForm(const QString&) override { return true; }
    std::optional<QString> GetValue(const QString& name) override {
        const QString key = name.toLower();
        if (m_values.contains(key))
            return m_values.value(key);
        return std::nullopt;
    }
    void SetValue(const QString& name, const QString& text) override {
        if (m_values.contains(name.toLower()))
            m_values[name.toLower()] = text;
    }
    // Attributes exist once something set them, as on a page whose elements carry them.
    std::optional<QString> GetAttribute(const QString& name, const QString& attribute) override {
        const QString key = name.toLower() + '\n' + attribute.toLower();
        if (m_attributes.contains(key))
            return m_attributes.value(key);
        return std::nullopt;
    }
    void SetAttribute(const QString& name, const QString& attribute, const QString& text) override {
        m_attributes[name.toLower() + '\n' + attribute.toLower()] = text;
    }
    void SetCaption(const QString&, const QString&) override {}
    std::optional<QString> GetCaption(const QString&) override { return std::nullopt; }
    void SetInnerHtml(const QString&, const QString&) override {}
    void SetInnerText(const QString&, const QString&) override {}
    void SetVisibility(const QString&, const QString&) override {}
    void SetDisabled(const QString& name, bool disabled) override { m_disabled[name.toLower()] = disabled; }
    void Click(const QString&) override {}
    void Blur(const QString&) override {}
    std::optional<int> OptionCount(const QString& name) override {
        ++optionCountReads;
        if (!m_selects.contains(name.toLower()))
            return std::nullopt;
        return int(m_selects.value(name.toLower()).size());
    }
    std::optional<int> SelectedIndex(const QString&) override { return std::nullopt; }
    void ClearOptions(const QString& name) override {
        if (m_selects.contains(name.toLower()))
            m_selects[name.toLower()].clear();
    }
    void AppendOption(const QString& name, const QString& text, const QString& value) override {
        if (m_selects.contains(name.toLower()))
            m_selects[name.toLower()].append({text, value});
    }
    // As the browser does: an index past the end appends.
    void InsertOption(const QString& name, const QString& text, const QString& value, int index) override {
        if (!m_selects.contains(name.toLower()))
            return;
        auto& options = m_selects[name.toLower()];
        options.insert(qBound(0, index, int(options.size())), {text, value});
    }
    bool RemoveSelectedOption(const QString&) override { return false; }
    void SetImage(const QString&, const QString&, int, int) override {}
    void Flush() override {}

private:
    QMap<QString, QList<Option>> m_selects;
    QMap<QString, QString> m_values;
    QMap<QString, bool> m_disabled;
    QMap<QString, QString> m_attributes;
};

// Records every box; answers OK / Yes. Tests check what was shown.
class RecordingDialogs : public Dialogs {
public:
    struct Box {
        QString text;
        QString caption;
        Icon icon;
    };
    QList<Box> boxes;

    Answer Message(QWidget*, const QString& text, const QString& caption, Icon icon, Buttons buttons) override {
        boxes.append({text, caption, icon});
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    }
    QString OpenFile(QWidget*, const QString&, const QString&) override { return {}; }
    bool StartViewer(const QString&) override { return false; }
    void RunModal(QWidget*, Modal) override {}
    PrintChoice ChoosePrint(QWidget*) override { return {}; }
    void MealAlarm(QWidget*, const QString&) override {}
};
