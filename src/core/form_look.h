#pragma once
// The look every window of the program shares: Tahoma 8 point (11 pixels at 96 per inch) where
// Tahoma is installed, else the system's sans face; the button face colour as background.

#include <QColor>
#include <QFont>

namespace talaba {

QFont FormFont();
QColor FormFaceColor();  // clBtnFace, resolved through the application palette

}  // namespace talaba
