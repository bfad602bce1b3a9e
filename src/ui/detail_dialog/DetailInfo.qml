pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Vidarium

// What the title's info says: the ratings, the user's stars and the summary; without info, why
// there is none.
ColumnLayout {
    id: info

    required property DetailDialogModel details

    Layout.fillWidth: true
    spacing: 0

    PlainLabel {
        objectName: "withoutInfo"
        visible: !info.details.hasInfo
        Layout.fillWidth: true
        text: info.details.withoutInfoText
        wrapMode: Text.Wrap
        font: Type.bodyMedium.font
        color: Theme.onSurfaceVariant
    }

    ColumnLayout {
        objectName: "infoBlock"
        visible: info.details.hasInfo
        Layout.fillWidth: true
        spacing: 0

        WrapFlow {
            objectName: "ratings"
            visible: info.details.ratings.length > 0
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            columnSpacing: Space.gap
            rowSpacing: Space.gap

            Repeater {
                model: info.details.ratings

                RatingBadge {
                    required property var modelData

                    label: modelData.label
                    value: modelData.value
                    Accessible.role: Accessible.StaticText
                    Accessible.name: RatingText.of(value, label)
                }
            }
        }
        PlainLabel {
            objectName: "noRating"
            visible: info.details.ratings.length === 0
            text: qsTr("No rating available")
            font: Type.bodySmall.font
            color: Theme.onSurfaceVariant
        }

        SectionLabel {
            Layout.topMargin: Space.inset
            text: qsTr("My rating")
            Accessible.ignored: true // the stars carry it as their name
        }
        StarRating {
            objectName: "myRating"
            Layout.topMargin: Space.tight
            size: 26
            value: info.details.myRating
            onChanged: rating => info.details.rate(rating)
        }
        // Why an edit failed, such as a rating not saved (the stars show the stored one).
        AlertText {
            objectName: "detailProblem"
            Layout.fillWidth: true
            Layout.topMargin: Space.tight
            text: info.details.problem
            font: Type.bodySmall.font
            color: Theme.error
        }

        SectionLabel {
            visible: info.details.summary.length > 0
            Layout.topMargin: Space.inset
            text: qsTr("Summary")
        }
        PlainLabel {
            objectName: "summary"
            visible: info.details.summary.length > 0
            Layout.fillWidth: true
            Layout.topMargin: Space.tight
            text: info.details.summary
            wrapMode: Text.Wrap
            font: Type.bodyLarge.font
            color: Theme.onSurface
        }
    }
}
