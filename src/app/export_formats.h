#pragma once
// The export formats of the command line: a name ("pdf", "rtf", "xlsx") and the filter that
// writes it. Each writer adds its line to the table in export_formats.cpp.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace talaba {

class TrpCustomExportFilter;

using TrpExportFilterFactory = std::function<std::unique_ptr<TrpCustomExportFilter>()>;

// A new filter for the format (letters in any case), or null for an unknown format.
std::unique_ptr<TrpCustomExportFilter> CreateExportFilter(const QString& format);
QStringList ExportFormatNames();
// Adds or replaces a format at run time (tests register small filters of their own).
void RegisterExportFormat(const QString& name, TrpExportFilterFactory factory);

}  // namespace talaba
