#pragma once
// The spreadsheet program's enumeration codes that the workbook model understands.

namespace talaba::xl {

constexpr int kTrue = -1;  // an automation Boolean
constexpr int kFalse = 0;

// Horizontal and vertical alignment.
constexpr int xlGeneral = 1;
constexpr int xlLeft = -4131;
constexpr int xlRight = -4152;
constexpr int xlCenter = -4108;
constexpr int xlJustify = -4130;
constexpr int xlDistributed = -4117;
constexpr int xlTop = -4160;
constexpr int xlBottom = -4107;

// Text orientation besides the angles -90 ... 90.
constexpr int xlHorizontal = -4128;
constexpr int xlVertical = -4166;
constexpr int xlUpward = -4171;
constexpr int xlDownward = -4170;

// Border edges and line styles.
constexpr int xlEdgeLeft = 7;
constexpr int xlEdgeTop = 8;
constexpr int xlEdgeBottom = 9;
constexpr int xlEdgeRight = 10;
constexpr int xlInsideVertical = 11;
constexpr int xlInsideHorizontal = 12;
constexpr int xlContinuous = 1;
constexpr int xlDash = -4115;
constexpr int xlDot = -4118;
constexpr int xlDashDot = 4;
constexpr int xlDashDotDot = 5;
constexpr int xlDouble = -4119;
constexpr int xlSlantDashDot = 13;
constexpr int xlLineStyleNone = -4142;

// Page breaks, page orientation, file formats, access modes.
constexpr int xlPageBreakManual = -4135;
constexpr int xlPageBreakNone = -4142;
constexpr int xlPortrait = 1;
constexpr int xlLandscape = 2;
constexpr int xlWorkbookNormal = -4143;
constexpr int xlOpenXMLWorkbook = 51;
constexpr int xlNoChange = 1;
constexpr int xlExclusive = 3;

}  // namespace talaba::xl
