#pragma once
// The student report prepared outside the windows, for the command-line verbs: the template
// (the built-in student report unless another is named), the database when the template reads
// one, and the prepared pages. A run with errors raises Error with the error list.

#include <QString>
#include <memory>

#include "report/report.h"

namespace talaba {

class TADOConnection;
class TADOQuery;
class TDataSource;
class TQuerySource;

class TPreparedReport {
 public:
  // db_option: --db as given (empty: the setting or the default file); template_path: --template.
  TPreparedReport(const QString& db_option, const QString& template_path);
  ~TPreparedReport();

  TrpReport& Report() { return report_; }

 private:
  std::unique_ptr<TADOConnection> connection_;
  std::unique_ptr<TADOQuery> query_;
  std::unique_ptr<TDataSource> source_;
  std::unique_ptr<TQuerySource> data_;
  TrpReport report_;
};

}  // namespace talaba
