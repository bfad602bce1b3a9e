pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import Vidarium

// The shell: the window's one page, on the surface, chosen from what start-up could open.
Rectangle {
    id: shell

    // Why the data could not be opened; empty when start-up opened it.
    required property string startFailure
    // The library, its status and settings as properties; null when start-up could not open the
    // data. Each page's view models make that page's edits.
    property Library library: null

    color: Theme.surface

    Material.theme: Material.Dark
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface

    // The page follows setupDone on every settings notification; a Repeater keeps its page (and
    // the page's view state) while the count stays, and makes a fresh one when it changes. (Qt
    // 6.4's Loader refuses bound components.)
    readonly property bool started: startFailure.length === 0 && library !== null
    readonly property bool setupDone: started && library.setupDone

    Repeater {
        model: shell.started && !shell.setupDone ? 1 : 0

        SetupPage {
            anchors.fill: parent
            library: shell.library
        }
    }

    Repeater {
        model: shell.setupDone ? 1 : 0

        LibraryPage {
            anchors.fill: parent
            library: shell.library
        }
    }

    // Made only on failure: a hidden page would still be read out by screen readers.
    Repeater {
        model: shell.startFailure.length > 0 ? 1 : 0

        StartFailurePage {
            anchors.fill: parent
            details: shell.startFailure
        }
    }
}
