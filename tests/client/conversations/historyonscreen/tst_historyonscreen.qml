import QtQuick 2.12
import QtTest 1.12
import VTranslator 1.0

// A new device against the local server, in the main window: a friend whose
// messages the first download did not bring is opened from the contacts tab and
// shows her newest messages from the server; scrolling up with the mouse wheel
// brings the older ones until none are left, and asks no more after that. Messages
// sent within one second and brought by two pages stand in the server's order, and a
// page of messages taken back (none of them shown) does not end the history. The
// steps run in order and build on each other.
Item {
    id: root

    width: 200
    height: 100

    readonly property string me: "230001@paging.test"
    readonly property string quinn: "230002@paging.test"
    readonly property string rhea: "230003@paging.test"
    readonly property string sam: "230004@paging.test"
    readonly property string tess: "230005@paging.test"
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

    // Texts named by a word and two digits, from..to.
    function numbered(word, from, to) {
        var all = []
        for (var i = from; i <= to; ++i)
            all.push(word + " " + (i < 10 ? "0" : "") + i)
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

        // Clicks the friend's row on the contacts tab, which opens the chat tab.
        function openFromContacts(account, shot) {
            var tab = findWhere(root.main.contentItem, function (item) {
                return item.tabIndex === 1 && item.name === "contact"
            })
            verify(tab !== null, "the contacts tab's icon")
            mouseClick(tab)
            var list = findWhere(root.main.contentItem, function (item) { return item.objectName === "friendList" })
            verify(list !== null)
            tryVerify(function () { return list.visible && list.count === 4 }, 10000, "every friend is listed")
            var row = null
            tryVerify(function () {
                list.forceLayout()
                row = findWhere(list.contentItem, function (item) { return item.account === account })
                return row !== null
            }, 10000, "the friend's row")
            wait(300)
            if (shot)
                verify(e2e.shot(shot))
            mouseClick(row)
            var chats = root.main.chatsPage
            tryVerify(function () { return chats.visible }, 10000, "the chat tab is shown")
            compare(sessionManager.currentSessionId, account)
            return chats
        }

        // Scrolls the chat up with the mouse wheel until the history ends, then to its top.
        function scrollToTheFirst(chats) {
            var view = chats.messageView
            for (var guard = 0; guard < 80 && !sessionManager.noMoreMsg; ++guard) {
                mouseWheel(view, view.width / 2, view.height / 2, 0, 480)
                wait(100)
                if (chats.callLoadMoreMsg)
                    tryCompare(chats, "callLoadMoreMsg", false, 30000)
            }
            verify(sessionManager.noMoreMsg, "the history ended")
            // The header that says so grows in above the first message.
            wait(400)
            for (var top = 0; top < 8 && !view.atTop; ++top) {
                mouseWheel(view, view.width / 2, view.height / 2, 0, 480)
                wait(100)
            }
            tryVerify(function () { return view.atTop }, 10000)
            // "No more messages" stands above the first message.
            tryCompare(view.headerItem, "height", 40)
            wait(500)
        }

        function test_1_herChatFromTheContactsShowsHerNewestMessages() {
            var asked = e2e.historyAnswers()
            var chats = openFromContacts(root.rhea, "02-contacts")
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
            scrollToTheFirst(chats)
            compare(contents(), rheaTexts(1, 100))
            compare(e2e.storedWith(root.rhea), 100)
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

        // Sam's 75 texts were sent within two seconds; the chat, empty, brings the
        // newest 60, and scrolling up the rest, stored after them.
        function test_3_textsOfOneSecondStandInTheServersOrder() {
            var chats = openFromContacts(root.sam, "")
            tryCompare(sessionManager, "itemCount", 30, 30000)
            compare(contents(), numbered("Sam", 46, 75))
            tryVerify(function () { return chats.messageView.atYEnd && !chats.isCurrentAccountLoading }, 10000)
            scrollToTheFirst(chats)
            compare(contents(), numbered("Sam", 1, 75))
            compare(e2e.storedWith(root.sam), 75)
            verify(e2e.shot("06-sam-in-the-servers-order"))
        }

        // Tess took back 60 messages, each recall after all of them: a page of the
        // server's holds only those, which the chat does not show; her 10 texts before
        // them still come, and the history ends above the first.
        function test_4_aPageOfRecalledMessagesDoesNotEndTheHistory() {
            var chats = openFromContacts(root.tess, "")
            tryCompare(sessionManager, "itemCount", 30, 30000)
            tryVerify(function () { return chats.messageView.atYEnd && !chats.isCurrentAccountLoading }, 10000)
            scrollToTheFirst(chats)
            var shown = contents()
            compare(shown.slice(0, 10), numbered("Tess", 1, 10))
            compare(shown.length, 70, "her texts and a notice for each message taken back")
            for (var i = 0; i < shown.length; ++i)
                verify(shown[i].indexOf("Tess gone") < 0, shown[i])
            compare(e2e.storedWith(root.tess), 130)
            verify(e2e.shot("07-tess-to-her-first"))
        }
    }
}
