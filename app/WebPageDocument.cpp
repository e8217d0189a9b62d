/*
 * Sends document operations to the page agent as JSON arrays, such as ["setValue", name, text],
 * collected in a pending batch. Each batch goes out as one call to window.__korvel.run in the
 * agent's script world. Writes only queue. Click, blur and opening input send the batch at once. A
 * read appends its own operation to the batch and waits in Ask for the agent's answer. Reset must
 * be called when a new page is hooked up, so that writes and the form list left from the old page
 * are dropped.
 */
#include "WebPageDocument.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <memory>

WebPageDocument::WebPageDocument(QWebEnginePage* page) : m_page(page) {}

void WebPageDocument::Reset(const QSet<QString>& forms) {
    // The old page's queued writes are dropped, not sent.
    m_pending = QJsonArray();
    m_forms = forms;
}

void WebPageDocument::Queue(QJsonArray op) {
    m_pending.append(op);
}

// The result is the compact JSON of the whole queue, e.g.
// [["setValue","name","Anna"],["getValue","name"]]. Taking it empties the queue.
QString WebPageDocument::TakeBatch() {
    const QString batch = QString::fromUtf8(QJsonDocument(m_pending).toJson(QJsonDocument::Compact));
    m_pending = QJsonArray();
    return batch;
}

void WebPageDocument::Discard() {
    m_pending = QJsonArray();
}

void WebPageDocument::OpenInput() {
    Queue({"openInput"});
    Flush();
}

void WebPageDocument::Flush() {
    // With nothing queued, no script call is made.
    if (m_pending.isEmpty())
        return;
    // Fire and forget: no answer is awaited, so a failure on the page side is not seen here.
    m_page->runJavaScript("window.__korvel.run(" + TakeBatch() + ")", QWebEngineScript::ApplicationWorld);
}

QVariant WebPageDocument::Call(const QString& expression, quint32 world) {
    const Answer answer = Ask(expression, world);
    // A time-out yields an invalid QVariant. Unlike Read, Call never throws.
    return answer.answered ? answer.value : QVariant();
}

WebPageDocument::Answer WebPageDocument::Ask(const QString& expression, quint32 world) {
    // Queued writes go out before the expression itself is sent.
    Flush();
    // The answer may come after the wait has given up (a page that went away answers late, or never):
    // it then lands in this shared state, not in a finished call's frame.
    struct Pending {
        QVariant answer;
        bool answered = false;
        QPointer<QEventLoop> loop;
    };
    // The callback holds the shared state, so a late answer writes into live memory after this
    // call has returned.
    auto pending = std::make_shared<Pending>();
    QEventLoop loop;
    pending->loop = &loop;
    ++m_callsOpen;
    m_page->runJavaScript(expression, world, [pending](const QVariant& result) {
        pending->answer = result;
        pending->answered = true;
        if (pending->loop)
            pending->loop->quit();
    });
    // If the answer has already arrived, no wait is started.
    if (!pending->answered) {
        // The timer belongs to the loop and ends the wait after m_readTimeoutMs (10000 ms unless
        // changed).
        QTimer::singleShot(m_readTimeoutMs, &loop, &QEventLoop::quit);
        // Other events keep running and user input waits. Other calls can therefore start inside
        // this wait, which is why open calls are counted.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Clearing the loop pointer stops a late answer from quitting a loop that is gone.
    pending->loop = nullptr;
    if (!pending->answered) {
        ++m_unanswered;
        qWarning("the page did not answer in time: %s", qPrintable(expression.left(80)));
    }
    // onCallsDone runs only when the outermost waiting call finishes, which is when the count
    // falls back to zero.
    if (--m_callsOpen == 0 && onCallsDone)
        onCallsDone();
    return {pending->answered, pending->answer};
}

QVariant WebPageDocument::Read(QJsonArray op) {
    // Used only in the error text: the element name, or the operation name for a one-item
    // operation.
    const QString element = op.size() > 1 ? op.at(1).toString() : op.at(0).toString();
    Queue(std::move(op));
    // The read rides in the same batch, behind the queued writes, so it sees their effect with a
    // single round trip.
    const Answer answer = Ask("window.__korvel.run(" + TakeBatch() + ")", kAgentWorld);
    if (!answer.answered) {
        // Writes queued while the call waited are dropped as well, before the throw ends the
        // operation.
        m_pending = QJsonArray();
        throw PageNotAnswering(QString("the page did not answer when \"%1\" was read").arg(element).toStdString());
    }
    return answer.value;
}

std::optional<QString> WebPageDocument::ReadText(QJsonArray op) {
    const QVariant value = Read(std::move(op));
    // A null answer becomes nullopt. Any other value is converted, so a non-numeric value read
    // through ReadInt gives 0.
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

std::optional<int> WebPageDocument::ReadInt(QJsonArray op) {
    const QVariant value = Read(std::move(op));
    if (value.isNull())
        return std::nullopt;
    return value.toInt();
}

bool WebPageDocument::FindForm(const QString& id) {
    // The hook-up listed the page's forms; pages never add or remove one afterwards.
    return m_forms.contains(id.toLower());
}

std::optional<QString> WebPageDocument::GetValue(const QString& name) {
    return ReadText({"getValue", name});
}

void WebPageDocument::SetValue(const QString& name, const QString& text) {
    Queue({"setValue", name, text});
}

std::optional<QString> WebPageDocument::GetAttribute(const QString& name, const QString& attribute) {
    return ReadText({"getAttribute", name, attribute});
}

void WebPageDocument::SetAttribute(const QString& name, const QString& attribute, const QString& text) {
    Queue({"setAttribute", name, attribute, text});
}

void WebPageDocument::SetCaption(const QString& name, const QString& text) {
    Queue({"setCaption", name, text});
}

std::optional<QString> WebPageDocument::GetCaption(const QString& name) {
    return ReadText({"getCaption", name});
}

void WebPageDocument::SetInnerHtml(const QString& name, const QString& html) {
    Queue({"setInnerHtml", name, html});
}

void WebPageDocument::SetInnerText(const QString& name, const QString& text) {
    Queue({"setInnerText", name, text});
}

void WebPageDocument::SetVisibility(const QString& name, const QString& visibility) {
    Queue({"setVisibility", name, visibility});
}

void WebPageDocument::SetDisabled(const QString& name, bool disabled) {
    Queue({"setDisabled", name, disabled});
}

void WebPageDocument::Click(const QString& name) {
    // The batch is sent right away so the click happens now, after the writes queued before it.
    Queue({"click", name});
    Flush();
}

void WebPageDocument::Blur(const QString& name) {
    Queue({"blur", name});
    Flush();
}

std::optional<int> WebPageDocument::OptionCount(const QString& name) {
    return ReadInt({"optionCount", name});
}

std::optional<int> WebPageDocument::SelectedIndex(const QString& name) {
    return ReadInt({"selectedIndex", name});
}

void WebPageDocument::ClearOptions(const QString& name) {
    Queue({"clearOptions", name});
}

void WebPageDocument::AppendOption(const QString& name, const QString& text, const QString& value) {
    Queue({"appendOption", name, text, value});
}

void WebPageDocument::InsertOption(const QString& name, const QString& text, const QString& value, int index) {
    Queue({"insertOption", name, text, value, index});
}

void WebPageDocument::InsertOptionWithAttributes(const QString& name, const QString& text, const QString& value,
                                                 int index, const QList<std::pair<QString, QString>>& attributes) {
    QJsonObject extra;
    // A repeated attribute name keeps only its last value.
    for (const auto& [attribute, attributeValue] : attributes)
        extra.insert(attribute, attributeValue);
    // Shares the "insertOption" operation with InsertOption, with the attributes added as a sixth
    // element.
    Queue({"insertOption", name, text, value, index, extra});
}

bool WebPageDocument::RemoveSelectedOption(const QString& name) {
    // The page's answer is taken as a boolean. A time-out throws before this point.
    return Read({"removeSelected", name}).toBool();
}

void WebPageDocument::SetImage(const QString& name, const QString& source, int width, int height) {
    Queue({"setImage", name, source, width, height});
}
