#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// A rating as its badge reads: the value with one decimal ("7.8"), after the source's name and a
// space when there is one ("IMDb 7.8"). The value is rounded as written in decimal, ties up:
// 8.25 and 7.85 give "8.3" and "7.9".
QString ratingText(double value, const QString &label = {});

// ratingText for QML, as the singleton `RatingText`: RatingText.of(8.8, "IMDb").
class RatingText final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString of(double value, const QString &label = {}) const { return ratingText(value, label); }
};

} // namespace vidarium
