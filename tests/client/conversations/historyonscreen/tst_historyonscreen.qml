import QtQuick 2.12
import QtTest 1.12
import VTranslator 1.0

// A new device against the local server, in the main window: a friend whose
// messages the first download did not bring is opened from the contacts tab and
// shows her newest messages from the server; scrolling up with the mouse wheel
// brings the older ones until none are left, and asks no more after that. The
// steps run in order and build on each other.
Item {
    id: root

    width: 200
    height: 100

    readonly property string me: "230001@paging.test"
    readonly property string quinn: "230002@paging.test"
    readonly property string rhea: "230003@paging.test"
    property var main: null

    function findWhere(item, test) {
        if (!item)
            return null
        if (test(item))
            return item
        var kids = item.children || []
        for (var i = 0; i < kids.length; ++i) {
            var found = findWhere(kids[i], test)
            if (found)
                return found
        }
        return null
    }

    // The content of each message of the open chat, oldest first.
    function contents() {
        var all = []
        for (var i = 0; i < sessionManager.itemCount; ++i)
            all.push(sessionManager.get(i).content)
        return all
    }

    // Rhea's texts from..to, as the world numbers them.
    function rheaTexts(from, to) {
        var all = []
        for (var i = from; i <= to; ++i)
            all.push("Rhea " + (i < 10 ? "00" : i < 100 ? "0" : "") + i)
        return all
    }

    TestCase {
        name: "HistoryOnScreen"
        when: windowShown

        // A window shown lays out its content a moment later; clicks wait for it.
        function laidOut(window) {
            tryVerify(function () { return window.visible && window.contentItem.height === window.height })
            wait(50)
        }

        function initTestCase() {
            vTranslator.setCurrentLanguage(VLanguage.EN_US)
            verify(e2e.serverStarted())
            verify(e2e.login("13900000301", "301301"))
            compare(vConfig.currentAccount, root.me)
            // The first download: the newest 30 of all peers, every one Quinn's.
            compare(e2e.storedWith(root.quinn), 30)
            compare(e2e.storedWith(root.rhea), 0)
            var component = Qt.createComponent("qrc:/qml/VIndexPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            root.main = component.createObject(null)
            verify(root.main !== null)
            root.main.x = 0
            root.main.y = 0
            root.main.show()
            root.main.requestActivate()
            laidOut(root.main)
            contactsManager.initData()
            sessionListManager.initData()
            wait(300)
            verify(e2e.shot("01-new-device"))
        }

        function cleanupTestCase() {
            if (root.main !== null)
                root.main.destroy()
        }

        function test_1_herChatFromTheContactsShowsHerNewestMessages() {
            var tab = findWhere(root.main.contentItem, function (item) {
                return item.tabIndex === 1 && item.name === "contact"
            })
            verify(tab !== null, "the contacts tab's icon")
            mouseClick(tab)
            var list = findWhere(root.main.contentItem, function (item) { return item.objectName === "friendList" })
            verify(list !== null)
            tryVerify(function () { return list.visible && list.count === 2 }, 10000, "both friends are listed")
            var row = null
            tryVerify(function () {
                list.forceLayout()
                row = findWhere(list.contentItem, function (item) { return item.account === root.rhea })
                return row !== null
            }, 10000, "Rhea's row")
            wait(300)
            verify(e2e.shot("02-contacts"))
            var asked = e2e.historyAnswers()
            mouseClick(row)
            var chats = root.main.chatsPage
            tryVerify(function () { return chats.visible }, 10000, "the chat tab is shown")
            compare(sessionManager.currentSessionId, root.rhea)
            tryCompare(sessionManager, "itemCount", 30, 30000)
            compare(e2e.historyAnswers(), asked + 1)
            compare(contents(), rheaTexts(71, 100))
            compare(e2e.storedWith(root.rhea), 60)
            verify(!sessionManager.noMoreMsg)
            // The view stands at her newest message, and her row in the list shows it.
            var view = chats.messageView
            tryVerify(function () { return view.atYEnd && !chats.isCurrentAccountLoading }, 10000)
            var listRow = null
            for (var i = 0; i < sessionListManager.itemCount; ++i) {
                if (sessionListManager.getSessionAccount(i) === root.rhea)
                    listRow = sessionListManager.get(i)
            }
            verify(listRow !== null)
            compare(listRow.content, "Rhea 100")
            compare(e2e.historyAnswers(), asked + 1)
            wait(300)
            verify(e2e.shot("03-her-newest-messages"))
        }

        function test_2_scrollingUpBringsTheOlderOnesUntilNoneAreLeft() {
            var chats = root.main.chatsPage
            var view = chats.messageView
            for (var guard = 0; guard < 80 && !sessionManager.noMoreMsg; ++guard) {
                mouseWheel(view, view.width / 2, view.height / 2, 0, 480)
                wait(100)
                if (chats.callLoadMoreMsg)
                    tryCompare(chats, "callLoadMoreMsg", false, 30000)
            }
            verify(sessionManager.noMoreMsg, "the history ended")
            compare(contents(), rheaTexts(1, 100))
            compare(e2e.storedWith(root.rhea), 100)
            for (var top = 0; top < 8 && !view.atTop; ++top) {
                mouseWheel(view, view.width / 2, view.height / 2, 0, 480)
                wait(100)
            }
            tryVerify(function () { return view.atTop }, 10000)
            wait(500)
            verify(e2e.shot("04-no-more-messages"))

            // Down and up again: the server is asked nothing more.
            var answers = e2e.historyAnswers()
            for (var round = 0; round < 3; ++round) {
                for (var down = 0; down < 4; ++down) {
                    mouseWheel(view, view.width / 2, view.height / 2, 0, -480)
                    wait(50)
                }
                for (var up = 0; up < 8 && !view.atTop; ++up) {
                    mouseWheel(view, view.width / 2, view.height / 2, 0, 480)
                    wait(50)
                }
                tryVerify(function () { return view.atTop }, 10000)
                wait(300)
            }
            wait(1000)
            compare(e2e.historyAnswers(), answers)
            compare(sessionManager.itemCount, 100)
            verify(sessionManager.noMoreMsg)
            verify(e2e.shot("05-asked-no-more"))
        }
    }
}
