#pragma once

#include "PageDocument.h"

#include <QJsonArray>
#include <QSet>
#include <QVariant>
#include <functional>

class QWebEnginePage;

// PageDocument over the page agent. Writes are queued and go to the page in order, as one batch,
// with the next read, click or blur, or when the host flushes at the end of an operation. Reads wait
// for the page's answer in a nested event loop that leaves user input alone; a read that gets no answer
// throws PageNotAnswering, so the operation ends instead of going on with a made-up value.
class WebPageDocument : public PageDocument {
public:
    explicit WebPageDocument(QWebEnginePage* page);

    bool FindForm(const QString& id) override;
    std::optional<QString> GetValue(const QString& name) override;
    void SetValue(const QString& name, const QString& text) override;
    std::optional<QString> GetAttribute(const QString& name, const QString& attribute) override;
    void SetAttribute(const QString& name, const QString& attribute, const QString& text) override;
    void SetCaption(const QString& name, const QString& text) override;
    std::optional<QString> GetCaption(const QString& name) override;
    void SetInnerHtml(const QString& name, const QString& html) override;
    void SetInnerText(const QString& name, const QString& text) override;
    void SetVisibility(const QString& name, const QString& visibility) override;
    void SetDisabled(const QString& name, bool disabled) override;
    void Click(const QString& name) override;
    void Blur(const QString& name) override;
    std::optional<int> OptionCount(const QString& name) override;
    std::optional<int> SelectedIndex(const QString& name) override;
    void ClearOptions(const QString& name) override;
    void AppendOption(const QString& name, const QString& text, const QString& value) override;
    void InsertOption(const QString& name, const QString& text, const QString& value, int index) override;
    void InsertOptionWithAttributes(const QString& name, const QString& text, const QString& value, int index,
                                    const QList<std::pair<QString, QString>>& attributes) override;
    bool RemoveSelectedOption(const QString& name) override;
    void SetImage(const QString& name, const QString& source, int width, int height) override;
    void Flush() override;
    void Discard() override;

    // Lets the page take real input (mouse and keys); the agent holds it off until the page is filled.
    void OpenInput();

    // Runs an agent call after the queued writes and waits for its answer (invalid on time-out).
    // `world` is the agent's own world unless a caller (a test) asks for the page's.
    QVariant Call(const QString& expression, quint32 world = kAgentWorld);
    static constexpr quint32 kAgentWorld = 1; // QWebEngineScript::ApplicationWorld
    static constexpr quint32 kPageWorld = 0;  // QWebEngineScript::MainWorld
    // True while a call waits for its answer: nothing may leave the page then, or the answer is lost.
    bool InCall() const { return m_callsOpen > 0; }
    // Runs when the last open call has its answer.
    std::function<void()> onCallsDone;
    // How long a read waits before it gives up (tests shorten it to force a time-out).
    void SetReadTimeout(int ms) { m_readTimeoutMs = ms; }
    // Calls that got no answer since the view was made (a healthy bridge has none).
    int UnansweredReads() const { return m_unanswered; }
    // A new page was hooked up: queued writes belonged to the old one, and so did its forms
    // (ids and names, lower case, as the hook-up found them).
    void Reset(const QSet<QString>& forms);

private:
    struct Answer {
        bool answered = false;
        QVariant value;
    };
    Answer Ask(const QString& expression, quint32 world);
    void Queue(QJsonArray op);
    QVariant Read(QJsonArray op);
    std::optional<QString> ReadText(QJsonArray op);
    std::optional<int> ReadInt(QJsonArray op);
    QString TakeBatch();

    QWebEnginePage* m_page;
    QJsonArray m_pending;
    QSet<QString> m_forms; // the forms of the shown page
    int m_callsOpen = 0;
    int m_readTimeoutMs = 10000;
    int m_unanswered = 0;
};
