#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// File names and command lines reach us as bytes. A name is kept exactly: a leading U+FEFF is part
// of it (the usual decoders drop it as a byte-order mark), and a name that is not UTF-8 is told
// apart instead of being quietly changed into one that names nothing on disk.
namespace vidarium::platform {

// The text of UTF-8 bytes, a leading U+FEFF kept; nothing when they are not valid UTF-8.
std::optional<QString> strictUtf8(QByteArrayView bytes);

// The same, with every byte that does not decode replaced by U+FFFD.
QString lenientUtf8(QByteArrayView bytes);

// For people: what decodes as itself, every byte that does not as \xNN.
QString readableBytes(QByteArrayView bytes);

} // namespace vidarium::platform
