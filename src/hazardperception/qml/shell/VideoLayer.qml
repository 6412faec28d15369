pragma ComponentBehavior: Bound
import QtMultimedia

// The hardware video layer, which the video stage puts behind everything else in the scene when a
// video is about to play. The stage puts the playing video on it and gives it the video's
// rectangle, always in the video's own aspect ratio: hence stretched.
VideoOutput {
    objectName: "stageVideo"
    fillMode: VideoOutput.Stretch
    width: 0
    height: 0
}
