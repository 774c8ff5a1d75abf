import QtQuick 2.12
import QtTest 1.12
import VTranslator 1.0
import "qrc:/qml/conversations"
import "qrc:/qml/translator"

// A plain member's ban on speech that the sign-in learns, against the local server: the
// group was read with nothing banned, the member was signed out when the owner banned
// speech, and at the next sign-in the text, the sticker and the file are refused at
// once, with the tip and nothing sent; lifted while she reads, each goes out. The steps
// run in order and build on each other.
Item {
    id: root

    width: 1280
    height: 700

    readonly property string me: "100001@tesmo.local"
    readonly property string bob: "100002@tesmo.local"
    // Bob owns it; Alice is a plain member.
    readonly property string weekend: "300002@group.tesmo.local"
    readonly property var doors: ["text", "sticker", "file"]
    property var page: null

    // The main window's conversation page, made anew at each sign-in as the window is.
    Component {
        id: pageComponent

        VSessionListPage {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "GroupBanOnScreen"
        when: windowShown

        function rowOf(account) {
            for (var i = 0; i < sessionListManager.itemCount; ++i) {
                if (sessionListManager.getSessionAccount(i) === account)
                    return i
            }
            return -1
        }

        function makePage() {
            if (root.page !== null)
                root.page.destroy()
            root.page = pageComponent.createObject(root)
            verify(root.page !== null)
        }

        function open(account) {
            tryVerify(function () { return rowOf(account) >= 0 }, 30000, account)
            page.openRow(rowOf(account))
            compare(sessionManager.currentSessionId, account)
            tryCompare(page, "isCurrentAccountLoading", false, 10000)
        }

        // Sends through one door as a person would: a text typed and Return, a sticker
        // from the picker, a file as the chooser or a drop hands it over.
        function send(door, word) {
            page.warn("")
            if (door === "text") {
                var field = page.inputArea
                field.forceActiveFocus()
                field.clear()
                field.insert(0, word)
                keyClick(Qt.Key_Return)
            } else if (door === "sticker") {
                var picker = page.openEmojiPopup(findChild(page, "emojiButton"))
                verify(picker !== null)
                picker.choose(2, 7)
            } else {
                var path = e2e.textFile(word + ".txt")
                verify(path !== "")
                verify(page.sendFile("file://" + encodeURI(path)))
            }
        }

        function initTestCase() {
            vTranslator.setCurrentLanguage(VLanguage.EN_US)
            // The page stands for the main window, which tells vGlobal that it is active.
            vGlobal.setActive(true)
            verify(e2e.serverStarted())
            verify(e2e.login("13800000001", "123456"))
            compare(vConfig.currentAccount, root.me)
            makePage()
        }

        function cleanupTestCase() {
            if (root.page !== null)
                root.page.destroy()
        }

        function test_1_theGroupIsReadWithNothingBanned() {
            open(root.weekend)
            compare(e2e.storedBan(root.weekend), 0)
            var group = groupManager.getGroupEntity(root.weekend)
            verify(group !== null, "the group is read")
            compare(group.banall, 0)
            compare(groupManager.speechBan(root.weekend), 0)
            wait(300)
            verify(e2e.shot("01-nothing-banned"))
        }

        // The server signs her out; Bob bans speech while she is away, and nobody
        // online tells her.
        function test_2_signedOutWhileTheOwnerBansSpeech() {
            compare(e2e.command("kickout " + root.me), "kicked out " + root.me + "\n")
            tryVerify(function () { return e2e.kickOuts() === 1 }, 30000, "told of the kick-out")
            tryCompare(sessionListManager, "itemCount", 0, 10000)
            compare(groupManager.getGroupEntity(root.weekend), null)
            compare(e2e.command("groupnotify " + root.weekend + " banall 1"), "notified\n")
        }

        // The lists loaded when the login succeeded, before the sync stored the ban;
        // what the sync stored holds at once, without a restart.
        function test_3_theBanTheSignInLearnsHoldsAtOnce() {
            verify(e2e.login("13800000001", "123456"))
            makePage()
            compare(e2e.storedBan(root.weekend), 1, "the sign-in's sync stored the ban")
            open(root.weekend)
            var atServer = e2e.sends(root.weekend)
            var stored = e2e.storedSends(root.weekend)
            for (var i = 0; i < root.doors.length; ++i) {
                send(root.doors[i], "Banned " + root.doors[i])
                compare(page.warningText(), VTr.bannedSpeechAll, root.doors[i])
                compare(e2e.storedSends(root.weekend), stored, root.doors[i] + ": nothing is sent")
            }
            compare(page.inputArea.getText(0, page.inputArea.length), "Banned text", "the text stays typed")
            compare(e2e.sends(root.weekend), atServer, "nothing reached the server")
            // What the group shows follows the store too.
            var group = groupManager.getGroupEntity(root.weekend)
            verify(group !== null)
            compare(group.banall, 1, "the group in memory follows the store")
            wait(300)
            verify(e2e.shot("02-banned-at-sign-in"))
        }

        // Bob lifts the ban while she reads: each door goes out, and only what was sent
        // now reaches the server.
        function test_4_liftedLiveEachDoorGoesOut() {
            var atServer = e2e.sends(root.weekend)
            compare(e2e.command("groupnotify " + root.weekend + " banall 0"), "notified\n")
            tryVerify(function () { return e2e.storedBan(root.weekend) === 0 }, 30000, "the notice is stored")
            tryCompare(groupManager.getGroupEntity(root.weekend), "banall", 0, 10000)
            compare(groupManager.speechBan(root.weekend), 0)
            for (var i = 0; i < root.doors.length; ++i) {
                send(root.doors[i], "Allowed " + root.doors[i])
                compare(page.warningText(), "", root.doors[i])
                var expected = atServer + i + 1
                tryVerify(function () { return e2e.sends(root.weekend) === expected }, 30000,
                          root.doors[i] + " reaches the server")
            }
            wait(300)
            verify(e2e.shot("03-lifted"))
        }
    }
}
