#pragma once

#include <QList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <utility>

namespace vidarium {

// Runs work(begin, end) over [0, count) in chunks on the global thread pool and returns when every
// chunk is done; the calling thread takes part. For pure work on plain values only.
template <typename Work>
void parallelChunks(qsizetype count, qsizetype minimumChunk, Work &&work)
{
    const qsizetype threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    const qsizetype chunks = std::clamp<qsizetype>(count / std::max<qsizetype>(minimumChunk, 1), 1, threads * 2);
    if (chunks == 1) {
        work(qsizetype(0), count);
        return;
    }
    QList<std::pair<qsizetype, qsizetype>> ranges;
    ranges.reserve(chunks);
    for (qsizetype i = 0; i < chunks; ++i)
        ranges.append({count * i / chunks, count * (i + 1) / chunks});
    QtConcurrent::blockingMap(
        ranges, [&work](const std::pair<qsizetype, qsizetype> &range) { work(range.first, range.second); });
}

} // namespace vidarium
