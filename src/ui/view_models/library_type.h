#pragma once

#include "library/library.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// The one Library as QML sees it: a type of its own, so that pages and dialogs declare
// `required property Library library`, and uncreatable, since start-up owns it. Declared here, as
// the core knows nothing of QML.
struct LibraryQmlType {
    Q_GADGET
    QML_FOREIGN(vidarium::Library)
    QML_NAMED_ELEMENT(Library)
    QML_UNCREATABLE("The Library comes from start-up, which owns it.")
};

} // namespace vidarium
