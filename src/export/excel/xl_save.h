#pragma once
// Writes the workbook model as an Office Open XML workbook with libxlsxwriter, in its
// constant-memory mode: rows go out in order and are not kept by the library, so a sheet of
// half a million cells costs the library little more than one row. The file is written beside
// the target under a temporary name and renamed over it only when complete, so a failed save
// leaves an existing file as it was. Failures raise Error with the reason.

#include <QString>

namespace talaba {

class XlWorkbook;

void SaveXlWorkbook(const XlWorkbook& book, const QString& fileName);

}  // namespace talaba
