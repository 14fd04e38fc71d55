#pragma once
// The character set of a font face, as the exports name it (0 ANSI, 204 Russian, ...): the one
// the system locale picks when the face's OS/2 code page ranges support it, 0 otherwise; none
// when no outline font stands for the face. The text module provides it (cached by face name).
//
// Declared here until the text module's function lands on main; then this header includes the
// text module's and the placeholder in matrix_pending_links.cpp goes away.

#include <QString>
#include <optional>

namespace talaba {

std::optional<int> FaceCharset(const QString& faceName);

}  // namespace talaba
