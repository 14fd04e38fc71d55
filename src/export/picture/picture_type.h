#pragma once
// The picture forms that exports embed. The numeric value (0 to 5) is what settings store.
//
// The enumeration lives in its own small meta-object namespace so that published settings can
// name it: a property must be declared with the qualified type,
//   Q_PROPERTY(talaba::picture_types::TrpPictureType PictureType MEMBER PictureType)
// (the short alias talaba::TrpPictureType does not let Qt find the member names).

#include <QObject>

namespace talaba {
namespace picture_types {
Q_NAMESPACE

enum class TrpPictureType { gpPNG, gpBMP, gpEMF, gpWMF, gpJPG, gpGIF };
Q_ENUM_NS(TrpPictureType)

}  // namespace picture_types

using picture_types::TrpPictureType;

}  // namespace talaba
