pragma ComponentBehavior: Bound

import QtQuick
import Vidarium

// A small turning arc for whatever waits: a button, a poster; the stroke is thinner than
// BusyIndicator's.
Canvas {
    id: spinner

    property real stroke: 2
    property color color: Theme.primary

    onColorChanged: requestPaint()
    onStrokeChanged: requestPaint()
    onPaint: {
        const context = getContext("2d");
        context.reset();
        context.lineWidth = stroke;
        context.lineCap = "round";
        context.strokeStyle = color;
        context.beginPath();
        context.arc(width / 2, height / 2, (Math.min(width, height) - stroke) / 2, 0, Math.PI * 1.5);
        context.stroke();
    }

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: spinner.visible
    }
}
