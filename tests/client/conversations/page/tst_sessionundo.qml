import QtQuick 2.12
import QtQuick.Window 2.12
import QtTest 1.12
import "qrc:/qml/translator"

// One input field serves every conversation of the chat page, each with its own text
// and undo: after a switch, a removal by the row's remove mark or a draft restored,
// Ctrl+Z, Ctrl+Shift+Z and the input menu's Undo bring nothing of another
// conversation in, and what is typed in the conversation open is undone as before.
// Over the real managers and the engine test double, keys typed where the keyboard is.
Item {
    id: root

    width: 1100
    height: 720

    readonly property string me: "1000@tesmo.x"
    readonly property string ann: "2000@tesmo.x"
    readonly property string bob: "3000@tesmo.x"
    readonly property string cleo: "4000@tesmo.x"

    Component {
        id: pageComponent

        Loader {
            anchors.fill: parent
            source: "qrc:/qml/conversations/VSessionListPage.qml"
        }
    }

    TestCase {
        name: "SessionUndo"
        when: windowShown

        property var page: null
        property var field: null

        function pad(n) { return n < 10 ? "0" + n : String(n) }

        function stamp(msAgo) {
            var d = new Date(Date.now() - msAgo)
            return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) + " "
                    + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":" + pad(d.getSeconds())
        }

        function q(text) { return "'" + String(text).replace(/'/g, "''") + "'" }

        function store(from, account, content, msAgo) {
            verify(pageFixture.exec("insert into nq_message(msgtype,fromuser,fromgroup,touser,totype,content,remark,"
                                    + "sendflag,sendstate,seeflag,sendtime,localpath) values(0," + q(from)
                                    + ",''," + q(from === me ? account : me) + ",0," + q(content) + ",'',"
                                    + (from === me ? 1 : 0) + ",1,1," + q(stamp(msAgo)) + ",'')"))
            verify(pageFixture.exec("insert or replace into nq_messagenew(account,msgid) values(" + q(account)
                                    + "," + pageFixture.lastId() + ")"))
        }

        // Three friends' conversations, newest first: Cleo, Bob, Ann.
        function start() {
            store(ann, ann, "hello from Ann", 300000)
            store(bob, bob, "hello from Bob", 200000)
            store(cleo, cleo, "hello from Cleo", 100000)
            pageFixture.loadLists()
            tryCompare(sessionListManager, "itemCount", 3)
            var holder = createTemporaryObject(pageComponent, root)
            tryCompare(holder, "status", Loader.Ready)
            page = holder.item
            field = page.inputArea
            verify(field)
            root.Window.window.requestActivate()
        }

        function rowOf(account) {
            for (var i = 0; i < sessionListManager.itemCount; ++i) {
                if (sessionListManager.getSessionAccount(i) === account)
                    return i
            }
            return -1
        }

        function open(account) {
            page.openRow(rowOf(account))
            compare(page.currentAccount, account)
            tryCompare(page, "isCurrentAccountLoading", false, 5000)
            fieldHasTheKeyboard()
        }

        function fieldHasTheKeyboard() {
            tryVerify(function () { return root.Window.window.active && field.activeFocus }, 5000,
                      "the input field has the keyboard; it is with " + pageFixture.focusWindowName())
        }

        function typed(text) {
            fieldHasTheKeyboard()
            verify(pageFixture.typeIntoFocusWindow(text))
        }

        // The visible entry of the input menu that reads this; null when not offered.
        function menuEntry(text) {
            var menu = field._menu
            for (var i = 0; i < menu.count; ++i) {
                var entry = menu.itemAt(i)
                if (entry.visible && entry.text === text)
                    return entry
            }
            return null
        }

        // Undo or redo by a door: a key, or the menu's entry when the menu offers it.
        function act(door) {
            if (door === "Ctrl+Z") {
                keyClick(Qt.Key_Z, Qt.ControlModifier)
            } else if (door === "Ctrl+Shift+Z") {
                keyClick(Qt.Key_Z, Qt.ControlModifier | Qt.ShiftModifier)
            } else {
                mouseClick(field, 20, 10, Qt.RightButton)
                tryCompare(field._menu, "opened", true)
                // Its entries stand on each other until a frame lays them out.
                waitForRendering(field._menu.contentItem)
                var undo = menuEntry(VTr.undo)
                if (undo !== null)
                    mouseClick(undo)
                else
                    field._menu.close()
                tryCompare(field._menu, "visible", false)
            }
            fieldHasTheKeyboard()
        }

        // Leaves `text` in the open conversation's undo history as the door reaches it:
        // in the field for an undo, undone (for a redo) otherwise.
        function leaveInHistory(text, door) {
            typed(text)
            if (door === "Ctrl+Shift+Z") {
                keyClick(Qt.Key_Z, Qt.ControlModifier)
                compare(page.fieldPlain(), "")
            }
        }

        function init() {
            verify(pageFixture.start(me))
        }

        function test_undoKeepsToItsConversation_data() {
            var rows = []
            var situations = ["a switch", "a removal by the row's remove mark", "a draft restored"]
            var doors = ["Ctrl+Z", "Ctrl+Shift+Z", "the menu's Undo"]
            for (var s = 0; s < situations.length; ++s) {
                for (var d = 0; d < doors.length; ++d)
                    rows.push({ tag: "after " + situations[s] + ", " + doors[d], situation: situations[s],
                                door: doors[d] })
            }
            return rows
        }

        function test_undoKeepsToItsConversation(data) {
            start()
            var other = "typedforanother"
            var own = ""
            if (data.situation === "a switch") {
                open(ann)
                leaveInHistory(other, data.door)
                open(bob)
            } else if (data.situation === "a removal by the row's remove mark") {
                open(bob)
                open(ann)
                leaveInHistory(other, data.door)
                page.removeRowAt(rowOf(ann))
                verify(page.currentAccount !== ann && page.currentAccount !== "")
                tryCompare(page, "isCurrentAccountLoading", false, 5000)
                fieldHasTheKeyboard()
            } else {
                open(ann)
                own = "annsdraft"
                typed(own)
                open(bob)
                leaveInHistory(other, data.door)
                open(ann)
            }
            compare(page.fieldPlain(), own, "the field opens with the conversation's own text")

            act(data.door)
            compare(page.fieldPlain(), own, "nothing of another conversation comes in")

            // What is typed here is undone as before, back to the conversation's own text.
            field.cursorPosition = field.length
            typed("mine")
            compare(page.fieldPlain(), own + "mine")
            act(data.door === "Ctrl+Shift+Z" ? "Ctrl+Z" : data.door)
            compare(page.fieldPlain(), own)
            if (data.door === "Ctrl+Shift+Z") {
                act(data.door)
                compare(page.fieldPlain(), own + "mine")
            }
        }
    }
}
