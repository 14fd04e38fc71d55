#include "report/report.h"

namespace talaba {

TrpReport::TrpReport() : prepared_(std::make_unique<TrpPageList>()) {}
TrpReport::~TrpReport() = default;

}  // namespace talaba
