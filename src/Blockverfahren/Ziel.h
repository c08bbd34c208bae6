// A target region: the functions between PZ_ZIEL_ANFANG("avx2,...") and
// PZ_ZIEL_ENDE are compiled for that instruction set, in one place instead
// of an attribute on each. A method's file includes its intrinsics and the
// shared headers before the region, so that these stay compiled for every
// processor.
#pragma once

#define PZ_ZIEL_TEXT(x) #x
#if defined(__clang__)
#define PZ_ZIEL_ANFANG(ziel) \
  _Pragma(PZ_ZIEL_TEXT(clang attribute push(__attribute__((target(ziel))), apply_to = function)))
#define PZ_ZIEL_ENDE _Pragma("clang attribute pop")
#else
#define PZ_ZIEL_ANFANG(ziel) _Pragma("GCC push_options") _Pragma(PZ_ZIEL_TEXT(GCC target(ziel)))
#define PZ_ZIEL_ENDE _Pragma("GCC pop_options")
#endif
