/*
 * Finds fields and data sets by linear search; names must match exactly, case included, and the
 * first match wins.
 */
#include "report/template.h"

namespace talaba {

QString TrpDBDataset::FieldOf(const QString& alias) const {
  for (const TrpFieldAlias& a : FieldAliases)
    if (a.Alias == alias) return a.Field;
  return alias;
}

// The pointer leads into DBDatasets, so adding an element there can invalidate it.
const TrpDBDataset* TrpTemplate::FindDBDataset(const QString& userName) const {
  for (const TrpDBDataset& d : DBDatasets)
    if (d.UserName == userName) return &d;
  return nullptr;
}

const TrpInlineDataset* TrpTemplate::FindInlineDataset(const QString& userName) const {
  for (const TrpInlineDataset& d : InlineDatasets)
    if (d.UserName == userName) return &d;
  return nullptr;
}

}  // namespace talaba
