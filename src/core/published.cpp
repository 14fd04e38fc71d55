#include "core/published.h"

#include <QMetaEnum>
#include <QMetaProperty>

#include "core/error.h"

namespace talaba {
namespace {

QMetaProperty Find(const QObject& object, const QString& name) {
  const QMetaObject* meta = object.metaObject();
  const int index = meta->indexOfProperty(name.toLatin1().constData());
  if (index < 0 || name == QLatin1String("objectName"))
    throw Error(QStringLiteral("unknown setting '%1' of %2").arg(name, QString::fromLatin1(meta->className())));
  return meta->property(index);
}

QVariant Parse(const QMetaProperty& property, const QString& name, const QString& text) {
  auto bad = [&] { return Error(QStringLiteral("'%1' is not a valid value of %2").arg(text, name)); };
  if (property.isEnumType()) {
    const QMetaEnum e = property.enumerator();
    bool ok = false;
    const int value = property.isFlagType() ? e.keysToValue(text.toLatin1().replace(',', '|').constData(), &ok)
                                            : e.keyToValue(text.toLatin1().constData(), &ok);
    if (!ok && !(property.isFlagType() && text.trimmed().isEmpty())) throw bad();
    return ok ? value : 0;
  }
  switch (property.metaType().id()) {
    case QMetaType::Bool: {
      const QString t = text.trimmed().toLower();
      if (t == QLatin1String("true") || t == QLatin1String("1")) return true;
      if (t == QLatin1String("false") || t == QLatin1String("0")) return false;
      throw bad();
    }
    case QMetaType::Int: {
      bool ok = false;
      const int v = text.trimmed().toInt(&ok);
      if (!ok) throw bad();
      return v;
    }
    case QMetaType::UInt: {
      bool ok = false;
      const uint v = text.trimmed().toUInt(&ok, 0);
      if (!ok) throw bad();
      return v;
    }
    case QMetaType::Double: {
      bool ok = false;
      const double v = text.trimmed().toDouble(&ok);
      if (!ok) throw bad();
      return v;
    }
    default:
      return text;
  }
}

}  // namespace

void SetPublished(QObject& object, const QString& name, const QString& text) {
  const QMetaProperty property = Find(object, name);
  if (!property.isWritable()) throw Error(QStringLiteral("setting '%1' cannot be changed").arg(name));
  if (!property.write(&object, Parse(property, name, text)))
    throw Error(QStringLiteral("'%1' is not a valid value of %2").arg(text, name));
}

QString GetPublished(const QObject& object, const QString& name) {
  const QMetaProperty property = Find(object, name);
  const QVariant value = property.read(&object);
  if (property.isEnumType()) {
    const QMetaEnum e = property.enumerator();
    return property.isFlagType() ? QString::fromLatin1(e.valueToKeys(value.toInt())).replace('|', ',')
                                 : QString::fromLatin1(e.valueToKey(value.toInt()));
  }
  if (property.metaType().id() == QMetaType::Bool) return value.toBool() ? "True" : "False";
  return value.toString();
}

QStringList PublishedNames(const QObject& object) {
  QStringList names;
  const QMetaObject* meta = object.metaObject();
  for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
    names << QString::fromLatin1(meta->property(i).name());
  return names;
}

}  // namespace talaba
