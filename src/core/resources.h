#pragma once
// The report engine's resource texts: the English texts of the export dialogs and messages,
// looked up by key ("8700" gives "Export to PDF").

#include <QString>

namespace talaba {

// The text of a key; an unknown key gives the key itself, so a missing text shows up plainly.
QString ResourceText(const QString& key);
bool HasResourceText(const QString& key);

}  // namespace talaba
