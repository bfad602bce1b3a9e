#include "store/record_texts.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace vidarium {

QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString TextPool::get(std::string_view utf8)
{
    if (utf8.size() > 24)
        return toQString(utf8);
    const auto it = m_pool.find(utf8);
    if (it != m_pool.end())
        return it->second;
    QString made = toQString(utf8);
    if (m_pool.size() < 4096)
        m_pool.emplace(std::string(utf8), made);
    return made;
}

std::size_t SharedTexts::add(std::string_view utf8)
{
    Q_ASSERT(m_count < capacity);
    m_utf8[m_count] = utf8;
    return m_count++;
}

void SharedTexts::make()
{
    // UTF-8 never takes fewer bytes than UTF-16 takes units, so the bytes bound the room; each
    // text ends with the terminator QString keeps after its data.
    qsizetype room = 0;
    for (std::size_t i = 0; i < m_count; ++i) {
        if (!m_utf8[i].empty())
            room += static_cast<qsizetype>(m_utf8[i].size()) + 1;
    }
    if (room == 0)
        return;
    auto [header, begin] = QTypedArrayData<char16_t>::allocate(room);
    Q_CHECK_PTR(header);
    char16_t *out = begin;
    bool first = true;
    for (std::size_t i = 0; i < m_count; ++i) {
        const std::string_view utf8 = m_utf8[i];
        if (utf8.empty())
            continue;
        char16_t *const start = out;
        if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            for (const char c : utf8)
                *out++ = static_cast<char16_t>(c);
        } else {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            out = reinterpret_cast<char16_t *>(decoder.appendToBuffer(
                reinterpret_cast<QChar *>(out), QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size()))));
        }
        const qsizetype length = out - start;
        *out++ = u'\0';
        // Every slice holds a reference of its own; the block goes with the last of them.
        if (!first)
            header->ref();
        first = false;
        m_made[i] = QString(QString::DataPointer(header, start, length));
    }
}

QString SharedTexts::take(std::size_t index)
{
    return std::move(m_made[index]);
}

} // namespace vidarium
