pragma ComponentBehavior: Bound

import QtQuick
import Vidarium

// A small turning arc for whatever waits: a button, a poster; the stroke is thinner than
// BusyIndicator's. Where many wait at once (the wall's pending cards), `running` is off and the
// owner steps `angle` of them all together: one slow shared beat instead of a redraw every frame
// for each of them.
Item {
    id: spinner

    property real stroke: 2
    property color color: Theme.primary
    property bool running: true
    // Where the arc stands while not running, in degrees.
    property real angle: 0

    Item {
        anchors.fill: parent

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.running && spinner.visible
        }

        Canvas {
            id: arc

            anchors.fill: parent
            rotation: spinner.running ? 0 : spinner.angle
            onPaint: {
                const context = getContext("2d");
                context.reset();
                context.lineWidth = spinner.stroke;
                context.lineCap = "round";
                context.strokeStyle = spinner.color;
                context.beginPath();
                context.arc(width / 2, height / 2, (Math.min(width, height) - spinner.stroke) / 2, 0, Math.PI * 1.5);
                context.stroke();
            }
        }
    }

    onColorChanged: arc.requestPaint()
    onStrokeChanged: arc.requestPaint()
}
