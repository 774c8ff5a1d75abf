import QtQuick 2.12
import QtTest 1.12

// The forward dialog over the real managers and the engine test double: it offers
// only groups the account may send to. A group it left (told live) or holds as left
// in the store is not listed and cannot be chosen; one left while the dialog is open
// goes from the list and from the choice, and nothing is forwarded to it.
Item {
    id: root

    width: 800
    height: 600

    readonly property string me: "1000@tesmo.x"
    readonly property string peer: "2000@tesmo.x"
    readonly property string stays: "71@group.tesmo.x"
    readonly property string leftBefore: "72@group.tesmo.x"
    readonly property string leftWhileOpen: "73@group.tesmo.x"
    readonly property string storedLeft: "74@group.tesmo.x"

    TestCase {
        name: "ForwardPicker"
        when: windowShown

        function q(text) { return "'" + String(text).replace(/'/g, "''") + "'" }

        function storeGroup(groupid, name, state) {
            verify(pageFixture.exec("insert into nq_group(groupid,groupname,usercount,groupstate) values("
                                    + q(groupid) + "," + q(name) + ",3," + state + ")"))
        }

        // The account leaves the group; its row stays until the user took note.
        function leave(groupid) {
            groupManager.leaveGroup(groupid)
            tryVerify(function () { return !groupManager.isMember(groupid) }, 5000)
        }

        function findByName(item, name) {
            if (item.objectName === name)
                return item
            var kids = item.children || []
            for (var i = 0; i < kids.length; ++i) {
                var found = findByName(kids[i], name)
                if (found)
                    return found
            }
            return null
        }

        // The groups the list shows, sorted.
        function shownGroups(list) {
            var view = list.children[0]
            var shown = []
            var rows = view.contentItem.children
            for (var i = 0; i < rows.length; ++i) {
                var row = rows[i]
                if (row.entry !== undefined && row.entry !== null && row.visible && row.height > 0)
                    shown.push(row.entry.groupid)
            }
            return shown.sort()
        }

        function entryOf(groupid) {
            for (var row = 0; row < groupManager.itemCount; ++row) {
                if (groupManager.get(row).groupid === groupid)
                    return groupManager.get(row)
            }
            return null
        }

        function test_onlyGroupsThatTakeASend() {
            verify(pageFixture.start(me))
            storeGroup(stays, "Stays", 0)
            storeGroup(leftBefore, "Left before", 0)
            storeGroup(leftWhileOpen, "Left while open", 0)
            storeGroup(storedLeft, "Stored left", 1)
            verify(pageFixture.exec("insert into nq_message(msgtype,fromuser,touser,totype,content,sendflag,"
                                    + "sendstate,seeflag,sendtime) values(0," + q(peer) + "," + q(me)
                                    + ",0,'forward me',0,1,1,'2026-01-01 10:00:00')"))
            var source = pageFixture.lastId()
            pageFixture.loadLists()
            sessionManager.entrySession(peer, 0)
            compare(sessionManager.itemCount, 1)
            // Left while the program runs: known at once, before the store says so.
            leave(leftBefore)
            verify(groupManager.getGroupEntity(leftBefore) !== null)

            var component = Qt.createComponent("qrc:/qml/conversations/VForwardPopupWindow.qml")
            compare(component.status, Component.Ready, component.errorString())
            var dialog = createTemporaryObject(component, root)
            dialog.open(source, "forward me", 0)
            var list = findByName(dialog.contentItem, "forwardGroups")
            verify(list !== null)
            // Laid out: the list builds the rows it has room for.
            tryVerify(function () { return list.width > 0 && list.height > 200 }, 5000)
            waitForRendering(list)
            compare(shownGroups(list), [stays, leftWhileOpen].sort())
            compare(list.offeredCount, 2)

            verify(dialog.toggle(entryOf(stays)))
            verify(dialog.toggle(entryOf(leftWhileOpen)))
            compare(dialog.selectedCount, 2)
            leave(leftWhileOpen)
            tryVerify(function () { return shownGroups(list).length === 1 }, 5000)
            compare(shownGroups(list), [stays])
            compare(list.offeredCount, 1)
            compare(dialog.selectedCount, 1)
            verify(!groupManager.getGroupEntity(leftWhileOpen).selected)

            pageFixture.resetCalls()
            dialog.accept()
            tryVerify(function () { return pageFixture.calls("FwSendMsg").length === 1 }, 5000)
            verify(pageFixture.calls("FwSendMsg")[0].indexOf(stays) >= 0, pageFixture.calls("FwSendMsg")[0])
            wait(100)
            compare(pageFixture.calls("FwSendMsg").length, 1)

            // With every group left, the list shows its empty picture.
            leave(stays)
            dialog.open(source, "forward me", 0)
            tryCompare(list, "offeredCount", 0)
            compare(shownGroups(list), [])
            dialog.close()
        }
    }
}
