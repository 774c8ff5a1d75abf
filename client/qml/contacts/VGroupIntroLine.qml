import QtQuick 2.12
import "../commons"
import "../translator"

// The group's introduction in the settings, with its in-place edit (Ctrl+Return
// starts a new line). The user brings it up to 60 characters; an introduction given
// longer stays whole, and one left as it was opened is no change.
Item {
    id: intro

    readonly property int maximum: 60
    property bool canEdit: false
    // The introduction as shown (the last one sent, before the server answers).
    property string shownInfo: ""
    // The in-place edit: open or not, what it holds and what it was opened with.
    property alias editing: introEdit.visible
    readonly property alias inputText: introInput.text
    property string openedWith: ""

    // The edit lost the focus, or Return ended it (then editReturned follows).
    signal editEnded()
    signal editReturned()
    signal waring(string waringInfo)

    height: introEdit.visible ? introEdit.height : introLine.height

    Text {
        id: introLine

        objectName: "introLine"
        width: parent.width - 25
        visible: !introEdit.visible
        text: VTr.introduction + ": " + (intro.shownInfo !== "" ? vGlobal.isolate(intro.shownInfo)
                                                                : VTr.lazyGroupManager)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: "#666666"
    }

    Image {
        objectName: "introPencil"
        anchors.right: parent.right
        y: 2
        width: 16
        height: 16
        visible: intro.canEdit && !introEdit.visible
        source: "qrc:/images/session_page/group_info_edit.png"

        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: {
                intro.openedWith = intro.shownInfo
                introInput.text = intro.shownInfo
                introEdit.visible = true
                introInput.forceActiveFocus()
                introInput.selectAll()
            }
        }
    }

    Rectangle {
        id: introEdit

        width: parent.width
        height: 60
        visible: false
        radius: 3
        color: "#F5F6F7"

        TextEdit {
            id: introInput

            objectName: "introInput"
            anchors.fill: parent
            anchors.margins: 5
            anchors.bottomMargin: 16
            font.pixelSize: 13
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            selectByMouse: true
            onActiveFocusChanged: if (!activeFocus) intro.editEnded()

            VTextLimit {
                field: introInput
                maximum: intro.maximum
                onTooLong: {
                    if (isTooLong)
                        intro.waring(VTr.enteredTooLong)
                    else if (introInput.activeFocus && introInput.length < intro.maximum)
                        intro.waring("")
                }
            }
            Keys.onReturnPressed: {
                if (event.modifiers & Qt.ControlModifier) {
                    insert(cursorPosition, "\n")
                    return
                }
                intro.editEnded()
                intro.editReturned()
            }
        }

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 2
            text: introInput.length + "/" + intro.maximum
            font.pixelSize: 11
            color: introInput.length >= intro.maximum ? "#F7334B" : "#999999"
        }
    }
}
