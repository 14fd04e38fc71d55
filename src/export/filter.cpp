#include "export/filter.h"

namespace talaba {

TrpCustomExportFilter::TrpCustomExportFilter(QObject* parent) : QObject(parent) {}
TrpCustomExportFilter::~TrpCustomExportFilter() = default;

}  // namespace talaba
