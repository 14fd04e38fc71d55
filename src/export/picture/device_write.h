#pragma once
// Writing finished bytes to the caller's device; a short write is an error, not a silent loss.

#include <QIODevice>

#include "core/error.h"

namespace talaba {

inline void WriteAll(QIODevice& target, const QByteArray& bytes) {
  if (target.write(bytes) != bytes.size())
    throw Error(QStringLiteral("cannot write the picture: %1").arg(target.errorString()));
}

}  // namespace talaba
