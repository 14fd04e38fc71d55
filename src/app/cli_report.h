#pragma once
// The student report for the command-line verbs: prepared from the database as the report
// window prepares it (the same template, data set and engine), or loaded from a prepared file.

#include <QString>
#include <memory>

#include "report/report.h"

namespace talaba {

class TADOConnection;
class TADOQuery;
class TDataSource;
class TQuerySource;

class TVerbReport {
 public:
  TVerbReport();
  ~TVerbReport();

  // Opens the database (a file path or a postgresql:// URL; empty: the setting or the default
  // file) and prepares the template (empty: the student report). Raises Error with the
  // engine's messages when the run fails.
  void Prepare(const QString& db, const QString& templateFile);
  // Loads a prepared report file (*.tpr).
  void Load(const QString& preparedFile);

  TrpReport Report;

 private:
  std::unique_ptr<TADOConnection> connection_;
  std::unique_ptr<TADOQuery> query_;
  std::unique_ptr<TDataSource> source_;
  std::unique_ptr<TQuerySource> adapter_;
};

}  // namespace talaba
