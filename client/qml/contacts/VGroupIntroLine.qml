import QtQuick 2.12
import "../commons"
import "../translator"

// The group's introduction in the settings, with its in-place edit (Ctrl+Return
// starts a new line). The user brings it up to 60 characters; an introduction given
// longer stays whole, and one left as it was opened is no change. The editor grows
// with its text up to a height and scrolls beyond it, its counter below it.
Item {
    id: intro

    readonly property int maximum: 60
    readonly property int lowest: 60
    readonly property int tallest: 120
    property bool canEdit: false
    // The introduction as shown (the last one sent, before the server answers).
    property string shownInfo: ""
    // What holds the edit: the keyboard going outside it cancels the edit.
    property Item panel: null
    // The in-place edit: open or not, its field and what it was opened with.
    readonly property alias editing: edit.editing
    readonly property alias field: introInput
    readonly property alias openedWith: edit.openedWith

    // The user ended the edit with this text; by a key, editReturned follows.
    signal editEnded(string text)
    signal editReturned()
    signal waring(string waringInfo)

    function cancelEdit() {
        edit.cancel()
    }

    // Whether the edit's field has the keyboard.
    function holdsKeyboard(item) {
        return edit.holdsKeyboard(item)
    }

    height: editing ? counter.y + counter.height : introLine.height

    VInPlaceEdit {
        id: edit

        field: introInput
        panel: intro.panel
        onFinished: intro.editEnded(text)
        onEndedByKey: intro.editReturned()
    }

    Text {
        id: introLine

        objectName: "introLine"
        width: parent.width - 25
        visible: !intro.editing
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
        visible: intro.canEdit && !intro.editing
        source: "qrc:/images/session_page/group_info_edit.png"

        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: edit.begin(intro.shownInfo)
        }
    }

    Rectangle {
        id: introEdit

        objectName: "introEdit"
        width: parent.width
        height: Math.max(intro.lowest, Math.min(intro.tallest, introInput.contentHeight + 2 * introFlick.anchors.margins))
        visible: intro.editing
        radius: 3
        color: "#F5F6F7"

        Flickable {
            id: introFlick

            objectName: "introFlick"
            anchors.fill: parent
            anchors.margins: 5
            contentWidth: width
            contentHeight: introInput.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            // The line being edited stays in view.
            function keepInView(rect) {
                if (rect.y < contentY)
                    contentY = rect.y
                else if (rect.y + rect.height > contentY + height)
                    contentY = rect.y + rect.height - height
            }

            TextEdit {
                id: introInput

                objectName: "introInput"
                width: introFlick.width
                font.pixelSize: 13
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                selectByMouse: true
                onCursorRectangleChanged: introFlick.keepInView(cursorRectangle)

                function giveText(given) {
                    introLimit.give(given)
                }

                function holdsKeyboard(item) {
                    return item === introInput
                }

                VTextLimit {
                    id: introLimit

                    field: introInput
                    maximum: intro.maximum
                    onTooLong: intro.waring(isTooLong ? VTr.enteredTooLong : "")
                }

                Keys.onReturnPressed: {
                    if (event.modifiers & Qt.ControlModifier)
                        insert(cursorPosition, "\n")
                    else
                        edit.returnPressed()
                }
                Keys.onEscapePressed: edit.escapePressed()
                Keys.onPressed: introLimit.keyPressed(event)
                // Escape cancels the edit before the window's own Escape.
                Keys.onShortcutOverride: event.accepted = event.key === Qt.Key_Escape
            }
        }
    }

    Text {
        id: counter

        objectName: "introCounter"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.top: introEdit.bottom
        anchors.topMargin: 2
        visible: intro.editing
        text: introInput.length + "/" + intro.maximum
        font.pixelSize: 11
        color: introInput.length >= intro.maximum ? "#F7334B" : "#999999"
    }
}
