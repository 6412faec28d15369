pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// The start picture (imgHome) at the top of a start screen, in the box its screen chose for the
// display; as laid out here until the screen has chosen one.
Image {
    id: imgHome

    required property HomeView view
    readonly property real unit: App.scaleFactor

    objectName: "imgHome"
    Accessible.ignored: true
    anchors.top: parent.top
    anchors.horizontalCenter: parent.horizontalCenter
    width: view.homeImageWidth > 0 ? view.homeImageWidth * unit : parent.width
    height: view.homeImageHeight > 0 ? view.homeImageHeight * unit : parent.height * 0.6
    source: view.homeImageSource
    fillMode: view.homeImageCropped ? Image.PreserveAspectCrop : Image.PreserveAspectFit
    verticalAlignment: view.homeImageAlignedTop ? Image.AlignTop : Image.AlignVCenter
    clip: true
    smooth: true
    // Decoded off the interface thread, so that the screen's first frame does not wait for it; the
    // pictures are made for each display, so they are decoded at about the size they are shown.
    asynchronous: true
}
