import QtQuick 2.12
import "../commons"
import "../translator"

// The own nickname in the group, in the settings, with its in-place edit: typing
// stops at 10 characters, a nickname given longer stays whole.
Item {
    id: nick

    // The own nickname as shown (the last one sent, before the server answers).
    property string shownNick: ""
    // What holds the edit: the keyboard going outside it cancels the edit.
    property Item panel: null
    // The in-place edit: open or not, its field and what it was opened with.
    readonly property alias editing: edit.editing
    readonly property alias field: nickInput
    readonly property alias openedWith: edit.openedWith

    // The user ended the edit with this text; by a key, editReturned follows.
    signal editEnded(string text)
    signal editReturned()
    signal waring(string waringInfo)

    function cancelEdit() {
        edit.cancel()
    }

    // Whether the edit's field, or its own menu, has the keyboard.
    function holdsKeyboard(item) {
        return edit.holdsKeyboard(item)
    }

    height: 40

    VInPlaceEdit {
        id: edit

        field: nickInput
        panel: nick.panel
        onFinished: nick.editEnded(text)
        onEndedByKey: nick.editReturned()
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: VTr.nickInGroup
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: "#333333"
    }

    Text {
        objectName: "nickLine"
        anchors.right: nickPencil.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, 150)
        visible: !nick.editing
        text: vGlobal.isolate(nick.shownNick)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
        font.pixelSize: 13
        color: "#999999"
    }

    Image {
        id: nickPencil

        objectName: "nickPencil"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        visible: !nick.editing
        source: "qrc:/images/session_page/group_info_edit.png"

        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: edit.begin(nick.shownNick)
        }
    }

    Rectangle {
        id: nickEdit

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 180
        height: 28
        visible: nick.editing
        radius: 3
        color: "#F5F6F7"

        VTextInput {
            id: nickInput

            objectName: "nickInput"
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 40
            font.pixelSize: 13
            maximumLength: 10
            onEnteredTooLong: nick.waring(isTooLong ? VTr.enteredTooLong : "")
            Keys.onReturnPressed: edit.returnPressed()
            Keys.onEscapePressed: edit.escapePressed()
            // Escape cancels the edit before the window's own Escape.
            Keys.onShortcutOverride: event.accepted = event.key === Qt.Key_Escape
        }

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: nickInput.length + "/10"
            font.pixelSize: 11
            color: nickInput.length >= 10 ? "#F7334B" : "#999999"
        }
    }
}
