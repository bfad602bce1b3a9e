pragma ComponentBehavior: Bound

import QtQuick
import Vidarium

// The banner for the maker's word game: a click opens its download page in the browser.
Item {
    id: banner

    // The address a click opens.
    readonly property url url: PromoLink.url
    // The banner's picture; another only in tests.
    property url source: "qrc:/vidarium/images/tavlo_banner.webp"

    readonly property string toolTipText: "Tavlo – multiplayer word game. Free to play, no ads."

    implicitWidth: art.implicitWidth > 0 ? height * art.implicitWidth / art.implicitHeight : 0
    implicitHeight: 92

    // A stop of the Tab order like any link: Enter, Return or Space opens it.
    activeFocusOnTab: true
    Keys.onReturnPressed: PromoLink.open()
    Keys.onEnterPressed: PromoLink.open()
    Keys.onSpacePressed: PromoLink.open()

    Accessible.role: Accessible.Link
    Accessible.name: toolTipText
    Accessible.focusable: true
    Accessible.ignored: !visible
    Accessible.onPressAction: PromoLink.open()

    M3ToolTip {
        objectName: "bannerToolTip"
        // Below: the banner sits at the top of the window.
        y: banner.height + Space.tight
        text: banner.toolTipText
        visible: area.containsMouse || banner.activeFocus
    }

    // A click gives no focus here, so focus is the keyboard's.
    FocusRing {
        z: 1
        shown: banner.activeFocus
        shapeRadius: 10
    }

    // Its natural size, for fitting; the rounded corners are drawn below.
    Image {
        id: art

        visible: false
        source: banner.source
        onStatusChanged: canvas.requestPaint()
    }

    // Qt Quick has no rounded clip of an image without shader effects: the picture is drawn
    // through a rounded path instead, fitted inside and centred.
    Canvas {
        id: canvas

        objectName: "bannerArt"
        anchors.fill: parent
        Component.onCompleted: loadImage(banner.source)
        onImageLoaded: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const context = getContext("2d");
            context.reset();
            if (!isImageLoaded(banner.source) || art.implicitWidth <= 0 || art.implicitHeight <= 0)
                return;
            const scale = Math.min(width / art.implicitWidth, height / art.implicitHeight);
            const w = art.implicitWidth * scale;
            const h = art.implicitHeight * scale;
            const x = (width - w) / 2;
            const y = (height - h) / 2;
            context.beginPath();
            context.roundedRect(x, y, w, h, 10, 10);
            context.clip();
            context.drawImage(banner.source, x, y, w, h);
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: PromoLink.open()
    }
}
