#pragma once

#include <QStringView>

// The names cameras, phones, recorders and messengers give their videos, read by one scan of
// what the pattern
//   ^(img|dsc[nf]?|mvi|vid|pxl|gopr|gh\d\d|gx\d\d|dji|mah|clip|mov|rec|untitled|video|movie)[ _-]?\d{3,}
//   |^\d{8}[ _-]\d{4,6}|^\d{4}-\d{2}-\d{2}
//   |^(screen recording|skarminspelning|bildschirmaufnahme|screencast|screenshot|whatsapp video|signal-)
// (case-sensitive, for lower-case text) matches; the pattern cost as much as the rest of the test.
namespace vidarium {

bool isDeviceName(QStringView text); // lower-cased

// Every name the pattern can match is told by its first characters: this many.
inline constexpr qsizetype deviceNameReach = 24;

} // namespace vidarium
