import QtQuick 2.12
import QtQuick.Window 2.12
import "VOwnedPopup.js" as OwnedPopup
import "../VDialogTable.js" as DialogTable

// A single-line input. What the user brings past maximumLength (typed, pasted, or
// through the input's menu) is cut and reported with enteredTooLong(true); text the
// program sets is never cut, and a text given longer than the limit stays whole
// while the user edits it.
TextInput {
    id: textInput

    property string placeholderText: ""
    // Replaces TextInput's own limit, which would refuse input silently.
    property int maximumLength: 10
    property var _menu: null
    // The input's own menu is up: the keyboard is with it, and comes back after.
    readonly property bool menuShowing: _menu !== null && _menu.visible

    signal enteredTooLong(bool isTooLong)

    // Shows this text whole, as given, whatever its length, with an undo history of
    // its own.
    function giveText(given) {
        limit.give(given)
    }

    // Whether the keyboard is with the input or its own menu.
    function holdsKeyboard(item) {
        if (item === textInput)
            return true
        if (!menuShowing)
            return false
        for (var up = item; up; up = up.parent) {
            if (up === _menu.contentItem.parent)
                return true
        }
        return false
    }

    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: activeFocus ? 17 : 16
    selectByMouse: true
    // The selection stays while the input's own menu has the keyboard, for its Cut,
    // Copy, Delete and Paste to act on.
    persistentSelection: menuShowing
    selectionColor: "#3385FF"
    selectedTextColor: "white"
    clip: true

    VTextLimit {
        id: limit

        field: textInput
        maximum: textInput.maximumLength
        onTooLong: textInput.enteredTooLong(isTooLong)
    }

    Keys.onPressed: limit.keyPressed(event)

    function pasteFromClipboard() {
        limit.edit(function () {
            if (selectedText !== "")
                remove(selectionStart, selectionEnd)
            insert(cursorPosition, vClipboard.text())
        })
    }

    function _openMenu(x, y) {
        if (!_menu)
            _menu = OwnedPopup.create(textInput, DialogTable.url("VInputAreaMenu.qml"))
        if (!_menu)
            return
        var hasSelection = selectedText !== ""
        _menu.undoVisible = canUndo
        _menu.redoVisible = canRedo
        _menu.cutVisible = hasSelection
        _menu.copyVisible = hasSelection
        _menu.delVisible = hasSelection
        _menu.pasteVisible = vClipboard.hasText()
        _menu.selectAllVisible = text !== ""
        _menu.openAt(x, y)
    }

    Connections {
        target: textInput._menu

        function onUndoTriggered() { limit.undo() }
        function onRedoTriggered() { limit.redo() }
        function onCutTriggered() { limit.edit(function () { textInput.cut() }) }
        function onCopyTriggered() { textInput.copy() }
        function onPasteTriggered() { textInput.pasteFromClipboard() }
        function onDelTriggered() {
            limit.edit(function () { textInput.remove(textInput.selectionStart, textInput.selectionEnd) })
        }
        function onSelectAllTriggered() { textInput.selectAll() }
        // The keyboard comes back to the input, unless something else took it meanwhile.
        function onClosed() {
            var holder = textInput.Window.activeFocusItem
            if (textInput.visible && (holder === null || holder === textInput.Window.contentItem))
                textInput.forceActiveFocus()
        }
    }

    Text {
        anchors.fill: parent
        verticalAlignment: Text.AlignVCenter
        text: textInput.placeholderText
        textFormat: Text.PlainText
        font: textInput.font
        color: "#D0D0D0"
        elide: Text.ElideRight
        opacity: textInput.text === "" && !textInput.activeFocus ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation { duration: 200 }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        cursorShape: Qt.IBeamCursor
        onClicked: {
            textInput.forceActiveFocus()
            if (textInput.selectedText === "")
                textInput.cursorPosition = textInput.positionAt(mouse.x, mouse.y)
            textInput._openMenu(mouse.x, mouse.y)
        }
    }
}
