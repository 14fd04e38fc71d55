#pragma once
// The export filter contract: every export format is a filter that the export loop drives page
// by page and object by object. Published settings are Qt properties, so the options dialogs,
// the command line (--set Name=Value) and the tests set them by name.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

namespace talaba {

class TrpComponent;
class TrpReport;
class TrpReportPage;

class TrpCustomExportFilter : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool ExportNotPrintable MEMBER ExportNotPrintable)
  Q_PROPERTY(QString FileName MEMBER FileName)
  Q_PROPERTY(bool ShowDialog MEMBER ShowDialog)
  Q_PROPERTY(bool UseFileCache MEMBER UseFileCache)
  Q_PROPERTY(QString DefaultPath MEMBER DefaultPath)
  Q_PROPERTY(bool ShowProgress MEMBER ShowProgress)
  Q_PROPERTY(bool OverwritePrompt MEMBER OverwritePrompt)
  Q_PROPERTY(bool DataOnly MEMBER DataOnly)
  Q_PROPERTY(QString PageNumbers MEMBER PageNumbers)

 public:
  explicit TrpCustomExportFilter(QObject* parent = nullptr);
  ~TrpCustomExportFilter() override;

  // The seven operations, in slot order.
  virtual QString Description() const { return QString(); }
  virtual int ShowOptionsDialog() { return 1; }  // 1 is OK, 2 is Cancel
  virtual bool BeginExport() { return true; }
  virtual void WriteObject(TrpComponent& object) = 0;
  virtual void EndExport() {}
  virtual void EndPage(TrpReportPage& page, int index) { (void)page; (void)index; }
  virtual void BeginPage(TrpReportPage& page, int index) { (void)page; (void)index; }

  bool CurrentPageOnly = false;
  bool ExportNotPrintable = false;
  QString FileName;
  QString PageNumbers;
  TrpReport* Report = nullptr;
  bool ShowDialog = true;
  bool UseFileCache = true;
  QString DefaultPath;
  bool ShowProgress = true;
  QString DefaultExtension;
  QString FileTypeFilter;
  bool SuppressPageHeadersFooters = false;
  bool OverwritePrompt = false;
  std::function<void(TrpCustomExportFilter&)> OnBeginExport;
  QDateTime CreationTime;
  bool DataOnly = false;
};

}  // namespace talaba
