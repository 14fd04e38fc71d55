#pragma once
// A report template as the engine reads it: the report settings, the data set components, the
// data pages and the report pages with their bands and views. Templates are data files
// (template_reader.h, template_writer.h); the engine prepares pages from them (engine.h).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "report/objects.h"
#include "report/report.h"

namespace talaba {

struct TrpPreviewOptions {
  QStringList Buttons;  // member names: pbPrint, pbLoad, ...
  double Zoom = 1;
  bool OutlineVisible = false;
  double OutlineWidth = 120;
  bool ThumbnailVisible = false;
};

struct TrpPrintOptions {
  QString Printer = QStringLiteral("Default");
  int PrintOnSheet = 0;
};

struct TrpReportOptions {
  QString Name;           // the report's descriptive name: the title of exported documents
  double CreateDate = 0;  // days since 30 December 1899
  double LastChange = 0;
};

// One entry of the report's Datasets list.
struct TrpDatasetItem {
  QString DataSet;      // the component's name
  QString DataSetName;  // the name by which the template refers to it
};

struct TrpVariable {
  QString Name;
  QString Value;
};

struct TrpReportSettings {
  QString Name = QStringLiteral("rpReport1");
  QString Version = QStringLiteral("1.0");
  bool DotMatrixReport = false;
  QString IniFile;
  QString Preview;  // the preview control that shows the prepared pages
  TrpPreviewOptions PreviewOptions;
  TrpPrintOptions PrintOptions;
  TrpReportOptions ReportOptions;
  QString ScriptLanguage = QStringLiteral("PascalScript");
  QStringList ScriptText;
  std::vector<TrpDatasetItem> Datasets;
  std::vector<TrpVariable> Variables;
  QString Style;
  bool OldStyleProgress = false;
  bool ShowProgress = true;
  bool DoublePass = false;
  bool PrintIfEmpty = true;
  TrpSilentMode SilentMode = TrpSilentMode::simMessageBoxes;
};

struct TrpFieldAlias {
  QString Alias;
  QString Field;
};

// A data set component that reads a data source of the application (the main window's query).
struct TrpDBDataset {
  QString Name;
  QString UserName;
  QString DataSource;  // "Form.Component" of the data source it reads
  bool CloseDataSource = false;
  bool BCDToCurrency = false;
  std::vector<TrpFieldAlias> FieldAliases;  // empty: every field under its own name

  // The underlying field of an alias; the alias itself when it is not listed.
  QString FieldOf(const QString& alias) const;
};

enum class TrpFieldType : std::uint8_t { ftString, ftInteger, ftFloat, ftDate, ftDateTime, ftBoolean };

// A data set held in the template itself, for reports that need no database.
struct TrpInlineDataset {
  QString Name;
  QString UserName;
  QStringList FieldNames;
  std::vector<TrpFieldType> FieldTypes;
  std::vector<std::vector<QVariant>> Rows;
};

class TrpTemplate {
 public:
  QString FileName;  // where it was loaded from; used in messages
  TrpReportSettings Settings;
  std::vector<TrpDBDataset> DBDatasets;
  std::vector<TrpInlineDataset> InlineDatasets;
  std::vector<std::unique_ptr<TrpDataPage>> DataPages;
  std::vector<std::unique_ptr<TrpReportPage>> Pages;

  const TrpDBDataset* FindDBDataset(const QString& userName) const;
  const TrpInlineDataset* FindInlineDataset(const QString& userName) const;
};

}  // namespace talaba
