/*
 * Builds the report window and joins its parts. The constructor loads the template, registers the
 * data source, connects report and preview through callbacks in both directions, and gives the
 * three export filters their stored settings. Showing, printing and exporting then all work on the
 * same report object, so they share its prepared pages.
 */
#include "report/ui/form4.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

#include "core/error.h"
#include "core/form_look.h"
#include "core/published.h"
#include "report/template_reader.h"
#include "export/excel/xls_export.h"
#include "export/export_loop.h"
#include "export/pdf/pdf_export.h"
#include "export/rtf/rtf_export.h"
#include "report/ui/preview.h"
#include "report/ui/printing.h"
#include "report/ui/ui_hooks.h"

namespace talaba {
namespace {

// The settings the report window stores on its three filters; the others keep the filter's own
// defaults.
struct StoredSetting {
  const char* name;
  const char* value;
};
constexpr StoredSetting kPdfSettings[] = {
    {"UseFileCache", "True"}, {"ShowProgress", "True"},     {"OverwritePrompt", "False"},
    {"DataOnly", "False"},    {"PrintOptimized", "False"},  {"Outline", "False"},
    {"Background", "False"},  {"HTMLTags", "True"},         {"Quality", "95"},
    {"Author", "Talaba"},     {"Subject", "Talaba PDF export"}, {"ProtectionFlags", "ePrint,eModify,eCopy,eAnnot"},
    {"HideToolbar", "False"}, {"HideMenubar", "False"},     {"HideWindowUI", "False"},
    {"FitWindow", "False"},   {"CenterWindow", "False"},    {"PrintScaling", "False"},
    {"CheckboxAsShape", "False"},
};
constexpr StoredSetting kRtfSettings[] = {
    {"UseFileCache", "True"}, {"ShowProgress", "True"},  {"OverwritePrompt", "False"},
    {"DataOnly", "False"},    {"PictureType", "gpPNG"},  {"Wysiwyg", "True"},
    {"Creator", "Talaba"},    {"SuppressPageHeadersFooters", "False"}, {"HeaderFooterMode", "hfText"},
    {"AutoSize", "False"},
};
constexpr StoredSetting kXlsSettings[] = {
    {"UseFileCache", "True"}, {"ShowProgress", "True"}, {"OverwritePrompt", "False"},
    {"DataOnly", "False"},    {"ExportEMF", "True"},    {"AsText", "False"},
    {"Background", "True"},   {"FastExport", "True"},   {"PageBreaks", "True"},
    {"EmptyLines", "True"},   {"SuppressPageHeadersFooters", "False"},
};

// The array size N is deduced, so a row added to a table is applied without a count to maintain.
// Rows are set from top to bottom; names are read as Latin-1 and values as UTF-8.
template <size_t N>
void Store(QObject& filter, const char* name, const StoredSetting (&settings)[N]) {
  filter.setObjectName(QString::fromLatin1(name));
  for (const StoredSetting& s : settings)
    SetPublished(filter, QString::fromLatin1(s.name), QString::fromUtf8(s.value));
}

}  // namespace

QString DefaultTemplateFile() {
  // The student report ships inside the program; TALABA_TEMPLATE_DIR may hold an edited copy.
  const QString name = QStringLiteral("students.xml");
  const QString folder = qEnvironmentVariable("TALABA_TEMPLATE_DIR");
  // The folder wins only if it holds a file of that name; an unset variable or a missing file
  // leads to the built-in template. Only existence is tested, so a damaged copy is still chosen.
  if (!folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(name))) return QDir(folder).filePath(name);
  return BuiltInTemplate(name);
}

// report_data is kept as a plain pointer and is not deleted here; the caller owns it and must keep
// it alive while the report reads from it. Qt::Window makes this a window of its own even when it
// has a parent.
TForm4::TForm4(TrpDataSource* report_data, QWidget* parent, const QString& template_file)
    : QWidget(parent, Qt::Window), rpDBDataset1(report_data) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(QStringLiteral("Form4"));
  setFont(FormFont());
  QPalette face = palette();
  face.setColor(QPalette::Window, FormFaceColor());
  setPalette(face);
  setAutoFillBackground(true);
  setGeometry(236, 159, 979, 563);
  InstallReportUiHooks();

  rpReport1.LoadTemplate(template_file.isEmpty() ? DefaultTemplateFile() : template_file);
  rpReport1.DataSources.insert(QStringLiteral("rpDBDataset1"), rpDBDataset1);
  rpReport1.ShowMessage = [](const QString& caption, const QString& text) { ShowErrorBox(caption, text); };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  rpPreview1 = new TrpPreview(this);
  layout->addWidget(rpPreview1);
  rpPreview1->SetReport(&rpReport1);
  // The preview asks for the file name and these callbacks do the work, so the preview needs no
  // knowledge of how the report stores its pages.
  rpPreview1->SavePrepared = [this](const QString& path) { rpReport1.SavePreparedReport(path); };
  rpPreview1->LoadPrepared = [this](const QString& path) { rpReport1.LoadPreparedReport(path); };
  rpReport1.PreviewAttach = [this] { rpPreview1->Reset(); };
  // The page number is not needed: PagesChanged compares page counts and so finds by itself what
  // was added.
  rpReport1.PagePrepared = [this](int) { rpPreview1->PagesChanged(); };
  rpReport1.OutlineVisible = false;

  rpPDFExport1 = new TrpPDFExport(this);
  Store(*rpPDFExport1, "rpPDFExport1", kPdfSettings);
  rpRTFExport1 = new TrpRTFExport(this);
  Store(*rpRTFExport1, "rpRTFExport1", kRtfSettings);
  rpXLSExport1 = new TrpXLSExport(this);
  Store(*rpXLSExport1, "rpXLSExport1", kXlsSettings);
}

TForm4::~TForm4() = default;

void TForm4::ShowReport() { rpReport1.ShowReport(true); }

// A hidden window is not handed over as parent. The talaba:: prefix is required here and in
// ExportPages, because the member function hides the free function of the same name.
void TForm4::PrintPages() { talaba::PrintPages(rpReport1, isVisible() ? this : nullptr); }

bool TForm4::ExportPages(TrpCustomExportFilter& filter) { return talaba::ExportPages(rpReport1, filter); }

}  // namespace talaba
