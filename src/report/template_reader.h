#pragma once
// Reads report templates: XML files with the report settings, the data set components and the
// pages with their bands and views (templates/students.xml shows the format). A damaged or
// unknown template is refused with an Error naming the file, the line and the fault.

#include <QByteArray>
#include <QString>
#include <memory>

#include "report/template.h"

namespace talaba {

std::unique_ptr<TrpTemplate> LoadTemplate(const QString& fileName);
// The path of a template that ships inside the program ("students.xml", "showcase.xml").
QString BuiltInTemplate(const QString& name);
// Reads a template from bytes; fileName names it in messages, and pictures given by file are
// looked for beside it.
std::unique_ptr<TrpTemplate> ReadTemplate(const QByteArray& xml, const QString& fileName);

}  // namespace talaba
