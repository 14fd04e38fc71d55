#pragma once
// What the export loop does to a text object before a filter sees it: the highlight font, the
// total pages and copy number, the page macros and the width of an auto-width text.

#include <QHash>
#include <QString>
#include <QVariant>

namespace talaba {

class TrpCustomMemoView;

// Replaces "[TOTALPAGES#]" by the total pages and "[COPYNAME#]" by the global variable
// "CopyName<copy number>" (empty when there is none), letters in any case, when the object
// allows expressions.
void ResolvePageMacros(TrpCustomMemoView& memo, const QHash<QString, QVariant>& globals);

// The whole step: highlight font, TotalPages, CopyNo 1, the macros, and AutoWidth (the text
// measured once through the shared layout at scale 1, which sets Width).
void PrepareMemoForExport(TrpCustomMemoView& memo, int totalPages, const QHash<QString, QVariant>& globals);

}  // namespace talaba
