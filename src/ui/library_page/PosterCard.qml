pragma ComponentBehavior: Bound

import QtQuick
import Vidarium

// One title on the poster wall: its poster, badges, title, subtitle and personal rating; the
// whole card is one click target.
Item {
    id: card

    required property string title
    required property string subtitle
    required property var posterUrl
    required property var rating
    required property var myRating
    required property bool pending
    required property string placeholder
    required property string identity
    required property string accessibleName
    // -1 once the card's row is gone: the view may keep the card a while, out of sight.
    required property int index
    // What lies behind the card: the poster's corners are rounded by covering them in it.
    property color backdrop: Theme.surface
    // The wall's keyboard focus is on this card: a ring shows it.
    property bool keyboardFocus: false
    // Set while the card waits in the view's pool for reuse.
    property bool pooled: false

    signal activated(string identity)

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.ignored: index < 0 || pooled || !visible // Qt 6.4 lists hidden items too
    Accessible.onPressAction: card.activated(card.identity)

    Item {
        id: posterBox

        objectName: "posterBox"
        width: card.width
        height: card.width * 3 / 2

        Poster {
            anchors.fill: parent
            url: card.posterUrl ?? ""
            title: card.title
            icon: card.placeholder
        }

        // A ring in the backdrop's colour whose inner edge is the box rounded by 10: it hides the
        // image's corners without a layer or a mask per card, so a scrolling wall stays cheap.
        // Its width reaches the corners (10 × (√2 − 1) ≈ 4.2); the rest lies outside the box.
        Rectangle {
            objectName: "posterCorners"
            readonly property real ring: 5
            x: -ring
            y: -ring
            width: parent.width + 2 * ring
            height: parent.height + 2 * ring
            radius: 10 + ring
            color: "transparent"
            border.width: ring
            border.color: card.backdrop
        }

        RatingBadge {
            objectName: "ratingBadge"
            visible: card.rating !== undefined
            value: card.rating ?? 0
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 6
            anchors.rightMargin: 6
        }

        Spinner {
            objectName: "pendingSpinner"
            visible: card.pending
            x: 8
            y: 8
            width: 16
            height: 16
            stroke: 2
        }
    }

    PlainText {
        id: titleText

        anchors.top: posterBox.bottom
        anchors.topMargin: 8
        width: card.width
        text: card.title
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font: Type.titleSmall.font
        lineHeight: Type.titleSmall.lineHeight
        lineHeightMode: Text.FixedHeight
        color: Theme.onSurface
    }

    PlainText {
        id: subtitleText

        objectName: "subtitle"
        anchors.top: titleText.bottom
        width: card.width
        text: card.subtitle
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Type.bodySmall.font
        lineHeight: Type.bodySmall.lineHeight
        lineHeightMode: Text.FixedHeight
        color: Theme.onSurfaceVariant
    }

    Row {
        objectName: "myRatingRow"
        anchors.top: subtitleText.bottom
        anchors.topMargin: 2
        spacing: 3
        visible: card.myRating !== undefined

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "star"
            size: 15
            color: "#fd6f10"
        }

        PlainText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("My rating %1").arg(card.myRating ?? "")
            font: Type.bodySmall.font
            color: Theme.onSurface
        }
    }

    // Press and hover feedback over the whole card, within its rounded corners.
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.onSurface
        opacity: clickArea.pressed ? 0.12 : (clickArea.containsMouse ? 0.06 : 0)
    }

    MouseArea {
        id: clickArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.activated(card.identity)
    }

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -4
        radius: 14
        color: "transparent"
        border.width: 2
        border.color: Theme.primary
        visible: card.keyboardFocus
    }
}
