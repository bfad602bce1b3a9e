pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Vidarium

// One title on the poster wall: its poster, badges, title, subtitle and personal rating; the
// whole card is one click target.
T.ItemDelegate {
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
    // Some of the card lies inside the wall's viewport; the view also keeps cards beyond it.
    property bool inSight: true
    // The pending spinner's step of the beat its owner shares between all cards (eighths of a turn).
    property int waitStep: 0

    signal activated(string identity)

    // As high as what it shows, poster and texts, and a margin: its click target, press feedback and
    // ring cover that, not the blank the wall's cell keeps below it.
    padding: 0
    bottomPadding: Space.gap
    implicitWidth: 190
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true
    // Its click takes the focus, so that it comes back here when the dialog it opened closes; Tab
    // goes to the wall, not through each card.
    focusPolicy: Qt.ClickFocus
    onClicked: card.activated(card.identity)

    Accessible.name: accessibleName
    // Qt 6.4 lists hidden items too, and all those the view keeps, on screen or not.
    Accessible.ignored: index < 0 || pooled || !visible || !inSight
    Accessible.onPressAction: card.activated(card.identity)

    background: null

    // No style's content item is replaced here, so naming parts inside costs no deferral.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitHeight: myRatingRow.visible ? myRatingRow.y + myRatingRow.height : subtitleText.y + subtitleText.height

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
                radius: 10
                backdrop: card.backdrop
            }

            RatingBadge {
                objectName: "ratingBadge"
                visible: card.rating !== undefined
                value: card.rating ?? 0
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: Space.dense
                anchors.rightMargin: Space.dense
            }

            Spinner {
                objectName: "pendingSpinner"
                visible: card.pending
                x: Space.gap
                y: Space.gap
                width: 16
                height: 16
                stroke: 2
                running: false
                // Only a spinner in sight follows the beat: one out of it draws nothing anew.
                angle: visible && card.inSight ? card.waitStep * 45 : 0
            }
        }

        PlainText {
            id: titleText

            anchors.top: posterBox.bottom
            anchors.topMargin: Space.gap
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
            id: myRatingRow

            objectName: "myRatingRow"
            anchors.top: subtitleText.bottom
            anchors.topMargin: Space.lineGap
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

        // Press and hover feedback over the poster and texts, within its rounded corners, and over
        // the margin below them, which the content item leaves out. Keyboard focus shows by the
        // ring alone.
        StateLayer {
            anchors.fill: undefined
            width: card.width
            height: card.height
            radius: 10
            color: Theme.onSurface
            hovered: card.hovered
            pressed: card.pressed
        }

        Rectangle {
            objectName: "focusRing"
            x: -4
            y: -4
            width: card.width + 8
            height: card.height + 8
            radius: 14
            color: "transparent"
            border.width: 2
            border.color: Theme.primary
            visible: card.keyboardFocus
        }
    }

    // The hand shows over the whole card; the control itself takes the clicks.
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
