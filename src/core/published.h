#pragma once
// Published settings by name. Filters and other components declare their settings as Qt
// properties; the options dialogs, the command line (--set Name=Value) and the tests all set
// them through these functions, so they reach the same thing.

#include <QObject>
#include <QString>
#include <QStringList>

namespace talaba {

// Sets the property from its text form: Booleans take True/False (any case) or 1/0, enumerations
// and sets their member names ("gpPNG", "ePrint,eCopy"), numbers their decimal text. An unknown
// name or a value of the wrong form raises Error naming the setting.
void SetPublished(QObject& object, const QString& name, const QString& text);
QString GetPublished(const QObject& object, const QString& name);
QStringList PublishedNames(const QObject& object);

}  // namespace talaba
