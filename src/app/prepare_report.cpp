#include "app/prepare_report.h"

#include "app/query_source.h"
#include "core/error.h"
#include "db/connection.h"
#include "db/data_source.h"
#include "db/dataset.h"
#include "report/template.h"
#include "report/template_reader.h"

namespace talaba {

TPreparedReport::TPreparedReport(const QString& db_option, const QString& template_path) {
  report_.LoadTemplate(template_path.isEmpty() ? BuiltInTemplate(QStringLiteral("students.xml")) : template_path);
  // The database is opened only for a template that reads it; the application has one data set,
  // the main window's query, and every database data set of the template reads it.
  if (!report_.Template->DBDatasets.empty()) {
    connection_ = std::make_unique<TADOConnection>(ResolveDatabase(db_option), TADOConnection::TOpenMode::omExisting);
    query_ = std::make_unique<TADOQuery>(*connection_);
    query_->SetSQL(QStringLiteral("select *from Talaba"));
    query_->Open();
    source_ = std::make_unique<TDataSource>(query_.get());
    data_ = std::make_unique<TQuerySource>(source_.get());
    for (const TrpDBDataset& ds : report_.Template->DBDatasets) report_.DataSources.insert(ds.UserName, data_.get());
  }
  report_.SilentMode = TrpSilentMode::simSilent;
  if (!report_.BuildPages()) throw Error(report_.Errors.join(QLatin1Char('\n')));
}

TPreparedReport::~TPreparedReport() = default;

}  // namespace talaba
