#include "app/cli_report.h"

#include "app/query_source.h"
#include "core/error.h"
#include "db/connection.h"
#include "db/data_source.h"
#include "db/dataset.h"
#include "report/template.h"
#include "report/ui/form4.h"

namespace talaba {

TVerbReport::TVerbReport() = default;
TVerbReport::~TVerbReport() = default;

void TVerbReport::Prepare(const QString& db, const QString& templateFile) {
  Report.LoadTemplate(templateFile.isEmpty() ? DefaultTemplateFile() : templateFile);
  // A report that holds its own data (the showcase) needs no database; one that reads the
  // student data set opens it.
  if (!Report.Template->DBDatasets.empty()) {
    connection_ = std::make_unique<TADOConnection>(ResolveDatabase(db), TADOConnection::TOpenMode::omExisting);
    query_ = std::make_unique<TADOQuery>(*connection_);
    query_->Open();
    source_ = std::make_unique<TDataSource>(query_.get());
    adapter_ = std::make_unique<TQuerySource>(source_.get());
    for (const TrpDBDataset& dataset : Report.Template->DBDatasets)
      Report.DataSources.insert(dataset.UserName, adapter_.get());
  }
  Report.SilentMode = TrpSilentMode::simSilent;  // the errors are raised below, once
  if (!Report.BuildPages(true)) throw Error(Report.Errors.join(u'\n'));
}

void TVerbReport::Load(const QString& preparedFile) { Report.LoadPreparedReport(preparedFile); }

}  // namespace talaba
