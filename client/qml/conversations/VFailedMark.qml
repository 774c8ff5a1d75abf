import QtQuick 2.12

// The red mark of a failed send or download; a click tries again, while that is
// offered (a group the user is out of takes no resend: the mark only tells).
Image {
    id: failed

    property bool offered: true

    signal clicked()

    objectName: "failedMark"

    width: 20
    height: 20
    source: "qrc:/images/session_page/send_failed.png"

    MouseArea {
        anchors.fill: parent
        anchors.margins: -5
        enabled: failed.offered
        cursorShape: failed.offered ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: failed.clicked()
    }
}
