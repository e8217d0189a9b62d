/*
 * Turns a page event into a call on the controller that serves the page. Dispatch finds the page's
 * form from the load or click list of form ids and skips pages it does not serve. The start page
 * goes to its handler, and every other form goes to the controller that controllerFor returns.
 * Clicks then go to a record operation when the source is an image input, to a dialog for the
 * about and utilities names, or to a page operation found by the source's name in a table.
 */
#include "ExSetupSink.h"

#include "PageRules.h"
#include "PageTable.h"

namespace {

// Goes through the ids in list order and answers the first one the document has as a form, so the
// list's order decides when a page holds several; answers an empty string when none is found.
QString FormOf(PageDocument& document, const QStringList& ids) {
    for (const QString& id : ids)
        if (document.FindForm(id))
            return id;
    return {};
}

} // namespace

CExSetupSink::CExSetupSink(Targets targets) : m_targets(std::move(targets)) {}

void CExSetupSink::Dispatch(Event event, const PageSource& source, PageDocument& document) {
    const QString formId =
        FormOf(document, event == Event::Load ? PageRules::LoadFormIds() : PageRules::ClickFormIds());
    // No known form, or the weight sheet, which gets no controller events here.
    if (formId.isEmpty() || formId == "WeightSheet")
        return;
    // The start page has a handler, not a controller, and only its load reaches it; its clicks and
    // changes end here.
    if (formId == "start") {
        if (event == Event::Load && m_targets.startPage)
            m_targets.startPage(document);
        return;
    }
    // Without a lookup, or when it answers null for this form, the event is dropped.
    CPageTable* controller = m_targets.controllerFor ? m_targets.controllerFor(formId) : nullptr;
    if (!controller)
        return;
    switch (event) {
    case Event::Load:
        controller->Load(source, document);
        break;
    case Event::Change:
        controller->SelectChanged(source, document);
        break;
    case Event::Click:
        DispatchClick(*controller, source, document);
        break;
    }
}

namespace {

using Operation = void (*)(CPageTable&, const PageSource&, PageDocument&);
// The lambdas in the tables capture nothing, so each one converts to this plain function pointer.
struct Route {
    const char* name;
    Operation operation;
};

// Image inputs reach the record operations by their name.
const Route kImageRoutes[] = {
    {"Add", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.Add(s, d); }},
    {"Save", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.Save(s, d); }},
    {"First", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.First(s, d); }},
    {"Prev", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.Prev(s, d); }},
    {"Next", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.Next(s, d); }},
    {"Last", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.Last(s, d); }},
    {"Delete", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.Delete(s, d); }},
    {"Cancel", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.Cancel(s, d); }},
};

// Other elements reach the page operations by their name attribute.
const Route kNamedRoutes[] = {
    {"before_unload", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.BeforeUnload(s, d, 0); }},
    {"vc_msg", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.ShowMessage(s, d); }},
    {"bk_changed", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.BackgroundChanged(s, d); }},
    {"Browse", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.Browse(s, d); }},
    {"Show", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.Show(s, d); }},
    {"prevPage", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.PrevPage(s, d); }},
    {"nextPage", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.NextPage(s, d); }},
    {"DelImg", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.DelImg(s, d); }},
    {"CreateNewCycle", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.CreateNewCycle(s, d); }},
    {"View", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.View(s, d); }},
    {"Restore", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.Restore(s, d); }},
    {"copyusda", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.CopyUsda(s, d); }},
    {"blnUSDAButton", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.UsdaButton(s, d); }},
    {"radioSim", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.RadioSim(s, d); }},
    {"RemoveFromInterval", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.RemoveFromInterval(s, d); }},
    {"AddToInterval", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.AddToInterval(s, d); }},
    {"Export", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.Export(s, d); }},
    {"Import", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.Import(s, d); }},
    {"CancelImport", [](CPageTable& c, const PageSource& s, PageDocument& d) { c.Cancel(s, d); }},
};

// Runs the first route in table order whose name matches the source's name and answers true;
// answers false when none matches, which both callers ignore.
template <size_t N> bool RouteTo(const Route (&routes)[N], CPageTable& c, const PageSource& s, PageDocument& d) {
    for (const Route& route : routes) {
        if (IsNamed(s.name, route.name)) {
            route.operation(c, s, d);
            return true;
        }
    }
    return false;
}

} // namespace

void CExSetupSink::DispatchClick(CPageTable& c, const PageSource& source, PageDocument& document) {
    // A click whose source is the document itself has no element name to route.
    if (source.IsDocument())
        return;
    // Image inputs look only at the image table, so an image named "Export" reaches nothing, while
    // "Cancel" there and "CancelImport" below both run Cancel.
    if (source.IsImageInput()) {
        RouteTo(kImageRoutes, c, source, document);
        return;
    }
    // Reached only when the form has a controller, even though opening these dialogs never uses
    // it.
    if (IsNamed(source.name, "ab_dlg") || IsNamed(source.name, "utilities_dlg")) {
        if (m_targets.openModal)
            m_targets.openModal(IsNamed(source.name, "ab_dlg") ? Dialogs::Modal::About : Dialogs::Modal::Utilities);
        return;
    }
    RouteTo(kNamedRoutes, c, source, document);
}
