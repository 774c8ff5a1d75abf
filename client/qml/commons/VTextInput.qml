import QtQuick 2.12
import "VOwnedPopup.js" as OwnedPopup
import "VTextLimit.js" as TextLimit
import "../VDialogTable.js" as DialogTable

// A single-line input. Typing past maximumLength cuts what was just typed and
// reports enteredTooLong(true); text set without the focus is never cut, and a text
// given longer than the limit stays whole while the user edits it.
TextInput {
    id: textInput

    property string placeholderText: ""
    // Replaces TextInput's own limit, which would refuse input silently.
    property int maximumLength: 10
    property var _menu: null
    // What the input keeps of the text it was given (the limit's record), the length
    // before the latest change, and whether the input is cutting its own surplus.
    property var _given: TextLimit.begin("")
    property int _lengthBefore: 0
    property bool _cutting: false

    signal enteredTooLong(bool isTooLong)

    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: activeFocus ? 17 : 16
    selectByMouse: true
    selectionColor: "#3385FF"
    selectedTextColor: "white"
    clip: true

    Component.onCompleted: {
        _given = TextLimit.begin(text)
        _lengthBefore = length
    }
    // What the input holds when the user starts is given.
    onActiveFocusChanged: _given = TextLimit.begin(text)
    // A text replaced by one as long (a paste over a selection) changes no length.
    onTextChanged: {
        if (_cutting)
            return
        var cut = null
        if (activeFocus)
            cut = TextLimit.follow(_given, text, maximumLength)
        else
            _given = TextLimit.begin(text)
        if (cut !== null) {
            enteredTooLong(true)
            _cutting = true
            remove(cut.start, cut.end)
            _cutting = false
        } else if (length !== _lengthBefore && !(activeFocus && maximumLength > 0 && length === maximumLength)) {
            enteredTooLong(false)
        }
        _lengthBefore = length
    }

    function pasteFromClipboard() {
        if (selectedText !== "")
            remove(selectionStart, selectionEnd)
        insert(cursorPosition, vClipboard.text())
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
        _menu.popup(x, y)
    }

    Connections {
        target: textInput._menu

        function onUndoTriggered() { textInput.undo() }
        function onRedoTriggered() { textInput.redo() }
        function onCutTriggered() { textInput.cut() }
        function onCopyTriggered() { textInput.copy() }
        function onPasteTriggered() { textInput.pasteFromClipboard() }
        function onDelTriggered() { textInput.remove(textInput.selectionStart, textInput.selectionEnd) }
        function onSelectAllTriggered() { textInput.selectAll() }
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
