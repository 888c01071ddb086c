/*
 * Multiplies before a single division, in 64 bits so that the product cannot overflow, and lets
 * each conversion choose only how that division rounds; a dpi of zero or less returns the input
 * unchanged.
 */
#include "platform/ui/screen_scale.h"

namespace platform::scale {

namespace {

long long FloorDivide(long long numerator, long long denominator) {
  long long quotient = numerator / denominator;
  // Division truncates toward zero, so an inexact negative quotient is one too high: -96 / 144
  // gives 0 and becomes -1.
  if (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) --quotient;
  return quotient;
}

// Rounded to the nearest, halves away from zero.
long long RoundDivide(long long numerator, long long denominator) {
  const long long half = denominator / 2;
  return numerator >= 0 ? FloorDivide(numerator + half, denominator)
                        : -FloorDivide(-numerator + half, denominator);
}

bool Valid(int dpi) { return dpi > 0; }

}  // namespace

int ToScreen(int logical, int dpi) {
  if (!Valid(dpi)) return logical;
  return static_cast<int>(RoundDivide(static_cast<long long>(logical) * dpi, kLayoutDpi));
}

int FromScreen(int pixels, int dpi) {
  if (!Valid(dpi)) return pixels;
  return static_cast<int>(RoundDivide(static_cast<long long>(pixels) * kLayoutDpi, dpi));
}

int FromScreenCeil(int pixels, int dpi) {
  if (!Valid(dpi)) return pixels;
  // Negating before and after the floor makes a ceiling: 10 pixels at 144 dpi give -960 / 144,
  // floored to -7, so 7.
  return static_cast<int>(-FloorDivide(-static_cast<long long>(pixels) * kLayoutDpi, dpi));
}

int PointFromScreen(int pixels, int dpi) {
  if (!Valid(dpi)) return pixels;
  return static_cast<int>(FloorDivide(static_cast<long long>(pixels) * kLayoutDpi, dpi));
}

}  // namespace platform::scale
