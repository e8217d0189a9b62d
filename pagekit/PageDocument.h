#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>

// The element that fired a page event, as the page agent described it when the event happened.
// For a load the source is the document itself.
struct PageSource {
    enum class Kind { Document, Element };
    Kind kind = Kind::Document;
    QString tag;   // lower-case tag name ("input", "select", ...)
    QString type;  // lower-case type of an input ("image", "button", "hidden", ...)
    QString name;  // the element's name attribute
    QString id;    // the element's id
    QString value; // its value at the time of the event (a select's selected value)

    bool IsDocument() const { return kind == Kind::Document; }
    bool IsImageInput() const { return kind == Kind::Element && tag == "input" && type == "image"; }
};

// Whether an element's name is the wanted one: names match without regard to case, as every lookup of the
// page document does.
inline bool IsNamed(const QString& name, const char* wanted) {
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// A page read that got no answer. It ends the running operation: nothing more is written to the page or
// the database, and the host tells the user. A missing element is not this; it reads as no value.
class PageNotAnswering : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The shown page as the controllers see it. Every lookup by name finds the first element in document
// order whose name or id equals the text without regard to case. A missing element, or one of the wrong
// kind, makes a write do nothing and a read return no value (std::nullopt), which callers tell apart
// from an empty value.
class PageDocument {
public:
    virtual ~PageDocument() = default;

    virtual bool FindForm(const QString& id) = 0;

    virtual std::optional<QString> GetValue(const QString& name) = 0;
    virtual void SetValue(const QString& name, const QString& text) = 0;
    virtual std::optional<QString> GetAttribute(const QString& name, const QString& attribute) = 0;
    virtual void SetAttribute(const QString& name, const QString& attribute, const QString& text) = 0;
    virtual void SetCaption(const QString& name, const QString& text) = 0;
    virtual std::optional<QString> GetCaption(const QString& name) = 0;
    virtual void SetInnerHtml(const QString& name, const QString& html) = 0;
    virtual void SetInnerText(const QString& name, const QString& text) = 0;
    virtual void SetVisibility(const QString& name, const QString& visibility) = 0;
    virtual void SetDisabled(const QString& name, bool disabled) = 0;
    virtual void Click(const QString& name) = 0;
    virtual void Blur(const QString& name) = 0;

    virtual std::optional<int> OptionCount(const QString& name) = 0;
    virtual std::optional<int> SelectedIndex(const QString& name) = 0;
    virtual void ClearOptions(const QString& name) = 0;
    virtual void AppendOption(const QString& name, const QString& text, const QString& value) = 0;
    virtual void InsertOption(const QString& name, const QString& text, const QString& value, int index) = 0;
    // The same, with attributes on the option (page scripts regroup options by them, e.g. "muscle").
    virtual void InsertOptionWithAttributes(const QString& name, const QString& text, const QString& value, int index,
                                            const QList<std::pair<QString, QString>>& attributes) {
        Q_UNUSED(attributes);
        InsertOption(name, text, value, index);
    }
    virtual bool RemoveSelectedOption(const QString& name) = 0;
    virtual void SetImage(const QString& name, const QString& source, int width, int height) = 0;

    QString SourceName(const PageSource& source) const { return source.name; }
    std::optional<QString> SourceValue(const PageSource& source) const {
        if (source.tag != "select")
            return std::nullopt;
        return source.value;
    }

    // Sends the writes queued so far; reads do this by themselves.
    virtual void Flush() = 0;
    // Drops the writes queued so far (the operation that made them did not complete).
    virtual void Discard() {}
};
