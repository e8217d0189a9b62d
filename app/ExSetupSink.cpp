#include "ExSetupSink.h"

#include "PageRules.h"
#include "PageTable.h"

namespace {

QString FormOf(PageDocument& document, const QStringList& ids)
{
    for (const QString& id : ids)
        if (document.FindForm(id))
            return id;
    return {};
}

bool Is(const QString& name, const char* wanted) { return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0; }

} // namespace

CExSetupSink::CExSetupSink(Targets targets) : m_targets(std::move(targets)) {}

void CExSetupSink::Dispatch(Event event, const PageSource& source, PageDocument& document)
{
    const QString formId = FormOf(document, event == Event::Load ? PageRules::LoadFormIds() : PageRules::ClickFormIds());
    if (formId.isEmpty() || formId == "WeightSheet")
        return;
    if (formId == "start") {
        if (event == Event::Load && m_targets.startPage)
            m_targets.startPage(document);
        return;
    }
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

void CExSetupSink::DispatchClick(CPageTable& c, const PageSource& source, PageDocument& document)
{
    if (source.IsDocument())
        return;
    const QString& name = source.name;
    if (source.IsImageInput()) {
        if (Is(name, "Add")) c.Add(source, document);
        else if (Is(name, "Save")) c.Save(source, document);
        else if (Is(name, "First")) c.First(source, document);
        else if (Is(name, "Prev")) c.Prev(source, document);
        else if (Is(name, "Next")) c.Next(source, document);
        else if (Is(name, "Last")) c.Last(source, document);
        else if (Is(name, "Delete")) c.Delete(source, document);
        else if (Is(name, "Cancel")) c.Cancel(source, document);
        return;
    }
    if (Is(name, "before_unload")) c.BeforeUnload(source, document, 0);
    else if (Is(name, "vc_msg")) c.ShowMessage(source, document);
    else if (Is(name, "ab_dlg")) { if (m_targets.openModal) m_targets.openModal(Dialogs::Modal::About); }
    else if (Is(name, "utilities_dlg")) { if (m_targets.openModal) m_targets.openModal(Dialogs::Modal::Utilities); }
    else if (Is(name, "bk_changed")) c.BackgroundChanged(source, document);
    else if (Is(name, "Browse")) c.Browse(source, document);
    else if (Is(name, "Show")) c.Show(source, document);
    else if (Is(name, "prevPage")) c.PrevPage(source, document);
    else if (Is(name, "nextPage")) c.NextPage(source, document);
    else if (Is(name, "DelImg")) c.DelImg(source, document);
    else if (Is(name, "CreateNewCycle")) c.CreateNewCycle(source, document);
    else if (Is(name, "View")) c.View(source, document);
    else if (Is(name, "Restore")) c.Restore(source, document);
    else if (Is(name, "copyusda")) c.CopyUsda(source, document);
    else if (Is(name, "blnUSDAButton")) c.UsdaButton(source, document);
    else if (Is(name, "radioSim")) c.RadioSim(source, document);
    else if (Is(name, "RemoveFromInterval")) c.RemoveFromInterval(source, document);
    else if (Is(name, "AddToInterval")) c.AddToInterval(source, document);
}
