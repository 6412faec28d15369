pragma ComponentBehavior: Bound
import QtQuick

// Turns what it covers to grey and darkens it, behind an open alert.
ShaderEffect {
    property var source
    fragmentShader: "qrc:/skins/shaders/tint.frag.qsb"
}
