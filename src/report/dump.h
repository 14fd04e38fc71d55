#pragma once
// A readable, stable listing of prepared pages: for every page its number, size and margins,
// for every band its class, name and box, for every object its class, name, absolute box (from
// the paper's top-left corner, as exporters see it) and text. Command-line tests compare it.

#include <QString>
#include <QTextStream>

#include "report/prepared_pages.h"

namespace talaba {

void DumpPreparedPages(const TrpPreparedPages& pages, QTextStream& out);
QString DumpPreparedPages(const TrpPreparedPages& pages);

}  // namespace talaba
