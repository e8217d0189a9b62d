#pragma once

#include "DataImport.h"
#include "PageTable.h"

#include <memory>

// The Export / Import page. Export writes every user's data (or one user's) into a folder; import reads CSV
// files, shows per kind and per user what is new, changed and unchanged, and writes only when the user then
// clicks Import. The long work reports its progress on the page between its steps, so the window keeps
// drawing while it runs.
class CExchangeSheet : public CReportTable {
public:
    CExchangeSheet();

    void Load(const PageSource& source, PageDocument& document) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;
    void Export(const PageSource& source, PageDocument& document) override;
    // Chooses the file to import, then previews it.
    void Browse(const PageSource& source, PageDocument& document) override;
    // Previews the file or folder the page names.
    void Show(const PageSource& source, PageDocument& document) override;
    void Import(const PageSource& source, PageDocument& document) override;
    void Cancel(const PageSource& source, PageDocument& document) override;

private:
    void Preview(PageDocument& document, const QString& path);
    // Forgets the previewed import and empties the preview.
    void EndPreview(PageDocument& document);
    void ShowProgress(PageDocument& document, const QString& what, int done, int total);

    std::unique_ptr<Exchange::CDataImport> m_import;
};
