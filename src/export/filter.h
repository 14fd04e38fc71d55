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
  Q_PROPERTY(QDateTime CreationTime MEMBER CreationTime)
  Q_PROPERTY(bool DataOnly MEMBER DataOnly)
  // Not published settings, but reachable by name for --pages and the tests.
  Q_PROPERTY(QString PageNumbers MEMBER PageNumbers)
  Q_PROPERTY(bool CurrentPageOnly MEMBER CurrentPageOnly)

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

  // The output file rule every BeginExport starts with: False when FileName is empty; a file
  // name without a folder is put into DefaultPath when that is set.
  bool ResolveFileName();
  // The name the save dialog proposes: FileName, or else the report's own file name reduced to
  // its name part with DefaultExtension (just the extension for a report without a file name).
  QString ProposedFileName() const;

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
  QString FileTypeFilter;  // "Adobe PDF file (*.pdf)|*.pdf": description and pattern
  bool SuppressPageHeadersFooters = false;
  bool OverwritePrompt = false;
  std::function<void(TrpCustomExportFilter&)> OnBeginExport;
  QDateTime CreationTime;
  bool DataOnly = false;
};

// Opens a written file with the desktop's default program (OpenAfterExport). Tests and the
// command line may replace the opener; an empty function restores the desktop one.
void OpenExportedFile(const QString& path);
void SetExportedFileOpener(std::function<void(const QString&)> opener);

// Text with a file name's extension replaced (or added, when it has none): "a.trp" -> "a.pdf".
QString ChangeFileExt(const QString& fileName, const QString& extension);

}  // namespace talaba
