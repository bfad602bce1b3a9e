#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// A file size as the screens show it: "1.5 GB" from 1024³ bytes up (one decimal), "700 MB" from
// 1024² up, else "12 KB"; to the nearest, ties up, "." as the decimal point, no grouping. A size
// below 0 reads as 0.
QString formatSize(qint64 bytes);

// formatSize for QML, as the singleton `SizeFormat`: SizeFormat.formatSize(file.size).
class SizeFormat final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString formatSize(qint64 bytes) const { return vidarium::formatSize(bytes); }
};

} // namespace vidarium
