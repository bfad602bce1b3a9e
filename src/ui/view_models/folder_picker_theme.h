#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// Qt draws its own folder picker where no desktop portal picks folders. It takes its Material
// colours from the style's defaults, not from the window it shows in, so it came up light on the
// dark window, with rows hard to read. `FolderPickerTheme.follow(dialog)` gives the picker of a
// FolderDialog (with its parentWindow set) the window's dark scheme; a native picker has none.
class FolderPickerTheme final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void follow(QObject *folderDialog) const;
};

} // namespace vidarium
