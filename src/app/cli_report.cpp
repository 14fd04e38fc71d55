#include "app/cli_report.h"

#include "app/query_source.h"
#include "core/error.h"
#include "db/connection.h"
#include "db/data_source.h"
#include "db/dataset.h"
#include "report/ui/form4.h"

namespace talaba {

TVerbReport::TVerbReport() = default;
TVerbReport::~TVerbReport() = default;

void TVerbReport::Prepare(const QString& db, const QString& templateFile) {
  Report.LoadTemplate(templateFile.isEmpty() ? DefaultTemplateFile() : templateFile);
  connection_ = std::make_unique<TADOConnection>(ResolveDatabase(db), TADOConnection::TOpenMode::omExisting);
  query_ = std::make_unique<TADOQuery>(*connection_);
  query_->Open();
  source_ = std::make_unique<TDataSource>(query_.get());
  adapter_ = std::make_unique<TQuerySource>(source_.get());
  Report.DataSources.insert(QStringLiteral("rpDBDataset1"), adapter_.get());
  Report.SilentMode = TrpSilentMode::simSilent;  // the errors are raised below, once
  if (!Report.BuildPages(true)) throw Error(Report.Errors.join(u'\n'));
}

void TVerbReport::Load(const QString& preparedFile) { Report.LoadPreparedReport(preparedFile); }

}  // namespace talaba
