#pragma once

#include <QStringList>

namespace vidarium::bench {

// A deterministic mix of the paths people keep: release names, episodes in every supported style,
// anime, DVD and Blu-ray structures, camera and phone clips, screen recordings, deep folders.
QStringList pathCorpus(int count);

} // namespace vidarium::bench
