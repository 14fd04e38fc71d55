/*
 * Keeps one table from lower-case format names to factories, which both lookup and registration go
 * through. Each lookup calls the factory, so callers get a filter of their own to configure.
 */
#include "app/export_formats.h"

#include <map>

#include "export/excel/xls_export.h"
#include "export/filter.h"
#include "export/pdf/pdf_export.h"
#include "export/rtf/rtf_export.h"

namespace talaba {
namespace {

// The table is built on the first call, so a format can be registered even during static
// initialisation.
std::map<QString, TrpExportFilterFactory>& Formats() {
  // One line per writer.
  static std::map<QString, TrpExportFilterFactory> formats = {
      {"pdf", [] { return std::make_unique<TrpPDFExport>(); }},
      {"rtf", [] { return std::make_unique<TrpRTFExport>(); }},
      {"xlsx", [] { return std::make_unique<TrpXLSExport>(); }},
  };
  return formats;
}

}  // namespace

std::unique_ptr<TrpCustomExportFilter> CreateExportFilter(const QString& format) {
  const auto it = Formats().find(format.toLower());
  return it == Formats().end() ? nullptr : it->second();
}

QStringList ExportFormatNames() {
  // The map is sorted by key, so messages list pdf, rtf, xlsx in that order.
  QStringList names;
  for (const auto& [name, factory] : Formats()) names << name;
  return names;
}

void RegisterExportFormat(const QString& name, TrpExportFilterFactory factory) {
  Formats()[name.toLower()] = std::move(factory);
}

}  // namespace talaba
