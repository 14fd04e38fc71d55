/*
 * Holds the file name rules the export filters share and the hook that opens a finished file.
 * Names are split at either kind of slash, and the opener is one replaceable function for the
 * whole process.
 */
#include "export/filter.h"

#include <QDesktopServices>
#include <QUrl>

#include "report/report.h"

namespace talaba {
namespace {

std::function<void(const QString&)>& Opener() {
  static std::function<void(const QString&)> opener;
  return opener;
}

// Report file names may come from the other platform, with "\" between folders.
qsizetype NamePartStart(const QString& path) {
  // With no separator both searches give -1, so the name starts at 0.
  return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
}

}  // namespace

TrpCustomExportFilter::TrpCustomExportFilter(QObject* parent) : QObject(parent) {}
TrpCustomExportFilter::~TrpCustomExportFilter() = default;

bool TrpCustomExportFilter::ResolveFileName() {
  if (FileName.isEmpty()) return false;
  // The joined name contains "/", so a second call leaves it alone.
  if (!FileName.contains(u'/') && !DefaultPath.isEmpty())
    FileName = DefaultPath.endsWith(u'/') ? DefaultPath + FileName : DefaultPath + u'/' + FileName;
  return true;
}

QString TrpCustomExportFilter::ProposedFileName() const {
  if (!FileName.isEmpty()) return FileName;
  const QString reportFile = Report ? Report->FileName : QString();
  // With DefaultExtension ".pdf", a report file "C:\docs\sales.trp" gives "sales.pdf".
  return ChangeFileExt(reportFile.mid(NamePartStart(reportFile)), DefaultExtension);
}

QString ChangeFileExt(const QString& fileName, const QString& extension) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  // A dot inside a folder name is no extension: in "dir.v2/report" the dot is at 3 and the name
  // starts at 7, so the extension is appended. A name without a dot gives -1 and ends here too.
  if (dot < NamePartStart(fileName)) return fileName + extension;
  return fileName.left(dot) + extension;
}

void OpenExportedFile(const QString& path) {
  if (Opener()) Opener()(path);
  else QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void SetExportedFileOpener(std::function<void(const QString&)> opener) { Opener() = std::move(opener); }

}  // namespace talaba
