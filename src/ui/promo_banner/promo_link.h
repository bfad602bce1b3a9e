#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// Where the promo banner leads, as QML's singleton `PromoLink`: the build's address of the game's
// download page, opened in the user's browser.
class PromoLink final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    using QObject::QObject;

    QUrl url() const;
    // Hands the address to the desktop's URL opener; whether a browser came up is not looked at.
    Q_INVOKABLE void open() const;
};

} // namespace vidarium
