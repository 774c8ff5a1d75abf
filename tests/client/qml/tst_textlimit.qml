import QtQuick 2.12
import QtQuick.Window 2.12
import QtTest 1.12
import "qrc:/qml/commons"
import "qrc:/qml/conversations"
import "qrc:/qml/translator"

// The one length limit of the editors and the message input: whatever way the user
// brings text in (keys, Ctrl+V, the field's menu, a drop, an insert of the page) it
// holds; what the program gives stays whole.
Item {
    id: root

    width: 600
    height: 400

    readonly property int limit: 10
    readonly property string longText: "0123456789abcdefghij"

    // The single-line input of the editors, with its menu.
    VTextInput {
        id: line

        width: 300
        height: 30
        maximumLength: root.limit
    }

    // A plain multi-line field with the limit, as the introductions have it.
    TextEdit {
        id: plainEdit

        y: 40
        width: 300
        height: 60
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText

        function giveText(given) { plainLimit.give(given) }

        Keys.onPressed: plainLimit.keyPressed(event)

        VTextLimit {
            id: plainLimit

            field: plainEdit
            maximum: root.limit
        }
    }

    // The message input, rich text, with its menu.
    VTextArea {
        id: message

        y: 110
        width: 300
        height: 100
        textFormat: TextEdit.RichText
        maximumLength: root.limit
        canPasteImage: true
    }

    // Elsewhere in the window: the keyboard left the fields.
    Item {
        id: elsewhere

        y: 300
        width: 10
        height: 10
        activeFocusOnTab: true
    }

    SignalSpy { id: lineTooLong; target: line; signalName: "enteredTooLong" }
    SignalSpy { id: plainTooLong; target: plainLimit; signalName: "tooLong" }
    SignalSpy { id: messageTooLong; target: message; signalName: "enteredTooLong" }

    TestCase {
        name: "TextLimit"
        when: windowShown

        function fieldOf(kind) {
            return kind === "line" ? line : kind === "plain" ? plainEdit : message
        }

        function spyOf(kind) {
            return kind === "line" ? lineTooLong : kind === "plain" ? plainTooLong : messageTooLong
        }

        function plainOf(field) {
            return field.getText(0, field.length)
        }

        function focus(item) {
            tryVerify(function () {
                root.Window.window.requestActivate()
                item.forceActiveFocus()
                return item.activeFocus
            }, 5000)
        }

        // The visible entry of the field's menu that reads this.
        function menuEntry(field, text) {
            var menu = field._menu
            verify(menu !== null, "the field's menu")
            for (var i = 0; i < menu.count; ++i) {
                var entry = menu.itemAt(i)
                if (entry.visible && entry.text === text)
                    return entry
            }
            return null
        }

        // Each door the text comes in by, on each field that has it: what the field
        // then holds, and whether the user was told the text was too long.
        function test_theLimitHoldsWhateverWayTheTextComesIn_data() {
            var cut = root.longText.substring(0, root.limit)
            var all = ["line", "plain", "message"]
            var withMenu = ["line", "message"]
            // What the user pastes is the user's, whatever it equals: the given name cut
            // and pasted back behind "Dr. " takes the limit, an undo takes the paste back
            // whole, and a redo is the user's again. Only an undo gives given text back.
            var pastedBack = "Dr. " + cut.substring(0, root.limit - 4)
            var doors = [
                { door: "typed", kinds: all, held: cut, told: true },
                { door: "Ctrl+V", kinds: all, held: cut, told: true },
                { door: "the menu's Paste", kinds: withMenu, held: cut, told: true },
                { door: "a drop", kinds: ["message"], held: cut, told: true },
                { door: "the page's insert", kinds: ["message"], held: cut, told: true },
                { door: "given", kinds: all, held: root.longText, told: false },
                { door: "given, then typed at its end", kinds: ["line", "plain"], held: root.longText, told: false },
                { door: "given, cut, typed, pasted back", kinds: all, held: pastedBack, told: true },
                { door: "given, cut, typed, pasted back, Ctrl+Z", kinds: all, held: "Dr. ", told: false },
                { door: "given, cut, typed, pasted back, Ctrl+Z, Ctrl+Shift+Z", kinds: all, held: pastedBack,
                  told: false },
                { door: "given, a deletion, Ctrl+Z", kinds: all, held: root.longText, told: false },
                { door: "given, a deletion, the menu's Undo", kinds: withMenu, held: root.longText, told: false }
            ]
            var rows = []
            for (var d = 0; d < doors.length; ++d) {
                for (var k = 0; k < doors[d].kinds.length; ++k) {
                    rows.push({ tag: doors[d].kinds[k] + ", " + doors[d].door, kind: doors[d].kinds[k],
                                door: doors[d].door, held: doors[d].held, told: doors[d].told })
                }
            }
            return rows
        }

        // The field shows this text as given.
        function give(field, text) {
            if (field.giveText)
                field.giveText(text)
            else
                field.text = text
        }

        // The entry of the field's menu clicked, the menu opened by a right click.
        function clickMenuEntry(field, text) {
            mouseClick(field, 20, 10, Qt.RightButton)
            tryCompare(field._menu, "opened", true)
            verify(!field.activeFocus, "the menu has the keyboard")
            // Its entries stand on each other until a frame lays them out.
            waitForRendering(field._menu.contentItem)
            var entry = menuEntry(field, text)
            verify(entry !== null, text + " is offered")
            mouseClick(entry)
            tryCompare(field._menu, "visible", false)
        }

        function test_theLimitHoldsWhateverWayTheTextComesIn(data) {
            var field = fieldOf(data.kind)
            var spy = spyOf(data.kind)
            focus(elsewhere)
            field.text = ""
            vClipboard.setText(root.longText)
            spy.clear()
            if (data.door === "typed") {
                focus(field)
                for (var i = 0; i < root.longText.length; ++i)
                    keyClick(root.longText.charAt(i))
            } else if (data.door === "Ctrl+V") {
                focus(field)
                keyClick(Qt.Key_V, Qt.ControlModifier)
            } else if (data.door === "the menu's Paste") {
                focus(field)
                clickMenuEntry(field, VTr.paste)
            } else if (data.door === "a drop") {
                field.dropText(root.longText)
            } else if (data.door === "the page's insert") {
                field.insertAtCursor(root.longText)
            } else if (data.door.indexOf("given, cut") === 0) {
                // The name at its limit, as the profile editor shows it.
                give(field, root.longText.substring(0, root.limit))
                focus(field)
                field.selectAll()
                keyClick(Qt.Key_X, Qt.ControlModifier)
                compare(plainOf(field), "")
                keyClick("D")
                keyClick("r")
                keyClick(".")
                keyClick(Qt.Key_Space)
                keyClick(Qt.Key_V, Qt.ControlModifier)
                if (data.door.indexOf("Ctrl+Z") > 0)
                    keyClick(Qt.Key_Z, Qt.ControlModifier)
                if (data.door.indexOf("Ctrl+Shift+Z") > 0)
                    keyClick(Qt.Key_Z, Qt.ControlModifier | Qt.ShiftModifier)
            } else if (data.door.indexOf("given, a deletion") === 0) {
                give(field, root.longText)
                focus(field)
                field.cursorPosition = field.length
                keyClick(Qt.Key_Backspace)
                compare(plainOf(field), root.longText.substring(0, root.longText.length - 1))
                if (data.door.indexOf("Ctrl+Z") > 0)
                    keyClick(Qt.Key_Z, Qt.ControlModifier)
                else
                    clickMenuEntry(field, VTr.undo)
            } else {
                give(field, root.longText)
                if (data.door !== "given") {
                    focus(field)
                    field.cursorPosition = field.length
                    keyClick(Qt.Key_X)
                }
            }
            compare(plainOf(field), data.held)
            if (data.door === "the menu's Paste")
                tryVerify(function () { return field.activeFocus }, 2000, "the keyboard is back in the field")
            verify(spy.count > 0 || !data.told, "the user is told")
            if (data.told)
                compare(spy.signalArguments[spy.count - 1][0], true)
            // Given text put back by an undo is nothing the user brought.
            for (var s = 0; s < spy.count && data.door.indexOf("a deletion") > 0; ++s)
                compare(spy.signalArguments[s][0], false, "no tip for an undone deletion")
            focus(elsewhere)
            field.text = ""
        }

        // A text the program sets while the field has not the keyboard is given: an
        // editor opened with a long name keeps it whole, with or without giveText.
        function test_textSetWithoutTheKeyboardIsGiven_data() {
            return [
                { tag: "line", kind: "line" },
                { tag: "plain", kind: "plain" },
                { tag: "message", kind: "message" }
            ]
        }

        function test_textSetWithoutTheKeyboardIsGiven(data) {
            var field = fieldOf(data.kind)
            focus(elsewhere)
            field.text = root.longText
            compare(plainOf(field), root.longText)
            field.text = ""
        }

        // After the single-line input's menu, typing goes on in the input.
        function test_theKeyboardComesBackAfterTheMenu() {
            focus(line)
            line.text = ""
            keyClick(Qt.Key_A)
            mouseClick(line, 20, 10, Qt.RightButton)
            tryCompare(line._menu, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(line._menu, "visible", false)
            keyClick(Qt.Key_B)
            compare(line.text, "ab")
            focus(elsewhere)
            line.text = ""
        }
    }
}
