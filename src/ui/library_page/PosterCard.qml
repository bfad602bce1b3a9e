pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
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

    signal activated(string identity)

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: card.activated(card.identity)

    StandInPoster {
        id: poster
        width: card.width
        height: card.width * 3 / 2
        url: card.posterUrl ?? ""
        title: card.title
        icon: card.placeholder

        StandInRatingBadge {
            objectName: "ratingBadge"
            visible: card.rating !== undefined
            value: card.rating ?? 0
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 6
            anchors.rightMargin: 6
        }

        BusyIndicator {
            objectName: "pendingSpinner"
            visible: card.pending
            running: visible
            x: 8
            y: 8
            width: 16
            height: 16
            padding: 0
        }

        // Press feedback over the poster, within its rounded corners.
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Theme.onSurface
            opacity: clickArea.pressed ? 0.12 : (clickArea.containsMouse ? 0.06 : 0)
        }
    }

    Label {
        id: titleLabel
        anchors.top: poster.bottom
        anchors.topMargin: 8
        width: card.width
        text: card.title
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.pixelSize: 14
        font.weight: Font.Medium
        color: Theme.onSurface
    }

    Label {
        id: subtitleLabel
        anchors.top: titleLabel.bottom
        width: card.width
        text: card.subtitle
        elide: Text.ElideRight
        font.pixelSize: 12
        color: Theme.onSurfaceVariant
    }

    Row {
        anchors.top: subtitleLabel.bottom
        anchors.topMargin: 2
        spacing: 3
        visible: card.myRating !== undefined

        StandInSymbol {
            name: "star"
            size: 15
            color: "#FD6F10"
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            text: qsTr("My rating %1").arg(card.myRating ?? "")
            font.pixelSize: 12
            color: Theme.onSurface
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    MouseArea {
        id: clickArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.activated(card.identity)
    }
}
