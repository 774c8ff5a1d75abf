import QtQuick 2.12
import "../commons"
import "../translator"

// The head of the group settings: the avatar (a new one from a local picture),
// the name with the member count and its in-place rename, the main group and the
// join code with its remaining time.
Row {
    id: header

    property bool canEdit: false
    // The account is in the group: the join code shows (not for a group the account
    // is out of).
    property bool inGroup: true
    property string groupid: ""
    // What holds the rename: the keyboard going outside it cancels the rename.
    property Item panel: null
    // The name shown and the member count after it.
    property string name: ""
    property int count: 0
    // The main group of a child group, empty for none.
    property string parentName: ""
    // The join code's remaining time as shown.
    property string countdown: ""
    // The in-place rename: open or not, and what it was opened with.
    readonly property alias editing: rename.editing
    readonly property alias openedWith: rename.openedWith
    readonly property alias titleField: titleInput
    readonly property alias titleText: titleText.text
    readonly property alias codeText: codeLine.text

    // The avatar or "Upload" under it was clicked by someone who may change it.
    signal logoClicked()
    // The user ended the rename with this name; by Return, editReturned follows.
    signal editEnded(string name)
    signal editReturned()
    signal waring(string waringInfo)

    function cancelEdit() {
        rename.cancel()
    }

    // Whether the rename's field, or its own menu, has the keyboard.
    function holdsKeyboard(item) {
        return rename.holdsKeyboard(item)
    }

    spacing: 15

    Column {
        spacing: 4

        VRoundImage {
            width: 60
            height: 60
            source: groupManager.groupIcon

            VOfficialIndicatorTesmo {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                visible: {
                    var group = header.groupid !== "" ? groupManager.getGroupEntity(header.groupid) : null
                    return group !== null && group.title === 1
                }
            }

            MouseArea {
                anchors.fill: parent
                enabled: header.canEdit
                cursorShape: Qt.PointingHandCursor
                onClicked: header.logoClicked()
            }
        }

        Text {
            objectName: "localUpload"
            width: 60
            visible: header.canEdit
            horizontalAlignment: Text.AlignHCenter
            text: VTr.localUpload
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: "#03C087"

            MouseArea {
                anchors.fill: parent
                anchors.margins: -3
                cursorShape: Qt.PointingHandCursor
                onClicked: header.logoClicked()
            }
        }
    }

    Column {
        width: parent.width - 75
        spacing: 6

        Item {
            width: parent.width
            height: 28

            Text {
                id: titleText

                objectName: "groupTitle"
                width: parent.width - 25
                anchors.verticalCenter: parent.verticalCenter
                visible: !titleEdit.visible
                text: vGlobal.isolate(header.name) + "(" + header.count + ")"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.pixelSize: 16
                color: "#333333"
            }

            Image {
                objectName: "renamePencil"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                visible: header.canEdit && !titleEdit.visible
                source: "qrc:/images/session_page/group_info_edit.png"

                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    onClicked: rename.begin(groupManager.groupname)
                }
            }

            Rectangle {
                id: titleEdit

                anchors.fill: parent
                visible: rename.editing
                radius: 3
                color: "#F5F6F7"

                VInPlaceEdit {
                    id: rename

                    field: titleInput
                    panel: header.panel
                    onFinished: header.editEnded(text)
                    onEndedByKey: header.editReturned()
                }

                VTextInput {
                    id: titleInput

                    objectName: "titleInput"
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 45
                    font.pixelSize: 14
                    maximumLength: 30
                    onEnteredTooLong: header.waring(isTooLong ? VTr.enteredTooLong : "")
                    Keys.onReturnPressed: {
                        if (!(event.modifiers & Qt.ControlModifier))
                            rename.returnPressed()
                    }
                    Keys.onEscapePressed: rename.escapePressed()
                    // Escape cancels the rename before the window's own Escape.
                    Keys.onShortcutOverride: event.accepted = event.key === Qt.Key_Escape
                }

                Text {
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    text: titleInput.length + "/30"
                    font.pixelSize: 11
                    color: titleInput.length >= 30 ? "#F7334B" : "#999999"
                }
            }
        }

        Text {
            objectName: "mainGroupLine"
            width: parent.width
            visible: header.parentName !== ""
            text: VTr.mainGroup + ": " + vGlobal.isolate(header.parentName)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            font.pixelSize: 12
            color: "#999999"
        }

        Text {
            id: codeLine

            objectName: "codeLine"
            width: parent.width
            visible: header.inGroup && groupManager.code !== "" && groupManager.countdown > 0
            text: visible ? VTr.groupCode + ": " + groupManager.code + "（" + VTr.timeLeft + " "
                            + header.countdown + "）" : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            color: "#999999"
        }
    }
}
