/*
 * Constructs and destroys the report where QTimer is a complete type.
 */
#include "report/report.h"

#include <QTimer>

#include "report/template.h"

namespace talaba {

TrpReport::TrpReport() : prepared_(std::make_unique<TrpPageList>()) {}
TrpReport::~TrpReport() = default;

}  // namespace talaba
