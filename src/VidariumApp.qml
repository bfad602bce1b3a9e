pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import Vidarium

// The shell: the window's one page, on the surface, chosen from what start-up could open.
Rectangle {
    id: shell

    // Why the data could not be opened; empty when start-up opened it.
    required property string startFailure
    // The library (its status and settings as properties) and its edits as tasks; null when
    // start-up could not open the data.
    property QtObject library: null
    property LibraryTasks tasks: null

    color: Theme.surface

    Material.theme: Material.Dark
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface

    // Side by side rather than in a Loader: Qt 6.4's Loader refuses bound components.
    LibraryPage {
        anchors.fill: parent
        visible: shell.startFailure.length === 0
        library: shell.library
        tasks: shell.tasks
    }

    StartFailurePage {
        anchors.fill: parent
        visible: shell.startFailure.length > 0
        details: shell.startFailure
    }
}
