// Rounding from real numbers to whole numbers, the same on every platform and rounding mode.
// Free functions, no state; halves go to the even neighbour; NaN gives 0 and huge values clamp.
#pragma once

#include <climits>
#include <cmath>

namespace vt {

namespace numbers_detail {

// x is already a whole number (or NaN / infinite); clamp into int.
inline int ClampToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= double(INT_MAX)) return INT_MAX;
  if (x <= double(INT_MIN)) return INT_MIN;
  return int(x);
}

// Whole number nearest x, halves to even. Done by hand so the result never depends on the
// floating-point rounding mode somebody else may have set.
inline double RoundHalfEven(double x) {
  if (!std::isfinite(x)) return x;
  double f = std::floor(x);
  double frac = x - f;  // exact: the fractional part of a double is a double
  if (frac > 0.5) return f + 1;
  if (frac < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

}  // namespace numbers_detail

inline int RoundToInt(double x) { return numbers_detail::ClampToInt(numbers_detail::RoundHalfEven(x)); }
inline int RoundToInt(float x) { return RoundToInt(double(x)); }

// Halves to even with a float result; NaN gives 0 so it never leaks into game state,
// infinities stay infinite.
inline float Round(float x) {
  if (std::isnan(x)) return 0.0f;
  return float(numbers_detail::RoundHalfEven(double(x)));
}

inline int FloorToInt(double x) { return numbers_detail::ClampToInt(std::floor(x)); }
inline int FloorToInt(float x) { return FloorToInt(double(x)); }
inline int CeilToInt(double x) { return numbers_detail::ClampToInt(std::ceil(x)); }
inline int CeilToInt(float x) { return CeilToInt(double(x)); }

}  // namespace vt
