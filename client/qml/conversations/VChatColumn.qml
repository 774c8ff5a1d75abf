import QtQuick 2.15
import QtQuick.Controls 2.13
import "../commons"
import "../popups"
import "../settings"
import "../translator"
import "VSessionPageLogic.js" as Logic
import "../VDialogTable.js" as DialogTable

// The chat column of the open conversation: the title area with the settings
// drawers (VChatTitleArea.qml), the message view with its paging and the menus on
// its messages (VChatMessageMenus.qml), and the input area (VChatInputArea.qml).
Item {
    id: chatColumn

    // The chat page: the open conversation, the player and the popups it keeps.
    property Item page: null
    // When the "@ me" banner comes up and where it points (VAtMeTracker).
    property var atMe: null
    readonly property alias messageView: sessionListView
    readonly property alias inputPane: inputPane
    readonly property alias bannerHost: atMeHost
    // Whether a conversation is open, and whether it is a group.
    readonly property bool hasConversation: page !== null && page.currentAccount !== ""
    readonly property bool isGroup: page !== null && page.isGroup
    // The view follows the end of its rows until the user scrolls away.
    property bool followsEnd: true
    onFollowsEndChanged: if (page) page.tellView()

    // Whether the view stands at the end of the rows it has: following it or there.
    // Whether that end is the conversation's newest the manager decides
    // (sessionManager.showsNewest): under a window around a mention it is not.
    function standsAtEnd() {
        return followsEnd || sessionListView.atYEnd
    }

    // Restarted on every switch of conversation: rows are being built, then the
    // view is placed at its end.
    function restartLoading() {
        _atMeId = -1
        delegateLoadingTimer.restart()
        positionAtEndTimer.restart()
    }

    // Whether holder is in a settings drawer that is in, or is one of its popups.
    function drawerHolds(holder) { return titlePart.item !== null && titlePart.item.drawerHolds(holder) }
    function toggleDrawer() {
        if (titlePart.item)
            titlePart.item.toggleDrawer()
    }

    // The view goes to its end once rows stop coming. A row added at the end of a view
    // that follows it takes the view there at once, so that it is drawn only there.
    function placeAtEndSoon(rowAdded) {
        if (rowAdded && followsEnd && !sessionListView.moving && !page.isCurrentAccountLoading) {
            _endTries = 0
            _placeAtEnd()
        }
        positionAtEndTimer.restart()
    }

    // ---- message view ----

    function positionViewAtEnd() {
        _atMeId = -1
        // Under a window around a mention the newest rows come back first.
        if (!sessionManager.holdsNewest)
            sessionManager.showNewest()
        // First, so that the view is placed over the rows it keeps.
        _releaseFarRows(true)
        _endTries = 0
        _placeAtEnd()
    }

    // Whether rows reach below the view. Read from the geometry itself: atYEnd is
    // brought up to date only after the change handlers have run.
    function _shortOfEnd() {
        var view = sessionListView
        return view.originY + view.contentHeight - view.height > view.contentY + 0.5
    }

    // Rows far from the screen have no item and only a guessed height: once those
    // near the end are built the end may have moved, and the view goes there again.
    property int _endTries: 0
    // While the view places itself, the rows it builds change its height: _placeAtEnd
    // looks again afterwards, the height's handler need not.
    property bool _placing: false
    function _placeAtEnd() {
        _placing = true
        sessionListView.positionViewAtEnd()
        _placing = false
        followsEnd = true
        if (_shortOfEnd() && _endTries++ < 10)
            Qt.callLater(_keepAtEnd)
    }
    function _keepAtEnd() {
        if (followsEnd && _shortOfEnd() && !sessionListView.moving)
            _placeAtEnd()
    }

    // At its end the view needs no row beyond what the screen and the cache above
    // it hold (a row is at least 24 high); paging reads older rows again.
    // The view lets go of the rows' delegates at once, before their items go.
    // While messages arrive, rows go a batch at a time (each release reads every
    // kept row), when the view is placed at its end, all at once.
    readonly property int releaseBatch: 20
    function _releaseFarRows(atOnce) {
        if (!hasConversation)
            return
        var keep = Math.ceil((sessionListView.height + sessionListView.cacheBuffer) / 24)
        if (sessionManager.releaseOlderRows(keep, atOnce ? 0 : releaseBatch) > 0)
            sessionListView.forceLayout()
    }

    // Under a window around a mention, the end of the view reached brings the next
    // newer rows; the view stays where it is.
    function _loadNewer() {
        if (hasConversation && sessionListView.atYEnd && !sessionManager.holdsNewest)
            sessionManager.loadNewerMsg()
    }

    // Keeps the message that stood at the top when older ones were asked for.
    function _placeAfterLoad() {
        var row = sessionManager.settlePage()
        if (row >= 0) {
            sessionListView.positionViewAtIndex(row, ListView.Beginning)
            Qt.callLater(_fillShortView)
        }
    }

    // The view at its top asks for the page above the rows it has.
    function _askOlderPage(evenEmpty) {
        var view = sessionListView
        if ((view.count === 0 && !evenEmpty) || !page || page.isCurrentAccountLoading)
            return
        if (view.count > 0)
            sessionManager.beginPage(Math.max(0, view.indexAt(20, view.contentY + 8)))
        // Not while the view is still moving there: rows added from within its own
        // change would be laid out mid-move.
        Qt.callLater(sessionManager.loadMoreMsg)
    }

    // Rows that do not fill the view leave nothing to scroll up with: it asks for
    // older ones until they fill it or the history ends.
    function _fillShortView() {
        var view = sessionListView
        if (!hasConversation || view.count === 0 || view.contentHeight > view.height
                || sessionManager.noMoreMsg || sessionManager.pageAwaited || page.isCurrentAccountLoading)
            return
        _askOlderPage()
    }

    // A failed message sent again stands at the end of the chat: the view goes there.
    function resend(id) {
        if (!sessionManager.maySend || !inputPane.maySpeak(page.actionSubject()))
            return
        sessionManager.repeatSendMsg(id)
        positionViewAtEnd()
    }

    function warningText() {
        return warningTip.text
    }

    function warn(text) {
        warningTip.text = ""
        warningTip.text = text
    }

    // ---- the menus on the messages ----

    function showMessageMenu(index, posX, posY, copyText) { messageMenus.showMessageMenu(index, posX, posY, copyText) }
    function showTranslationMenu(index, posX, posY, copyText) {
        messageMenus.showTranslationMenu(index, posX, posY, copyText)
    }
    function showFileOptions(posX, posY, filePath) { messageMenus.showFileOptions(posX, posY, filePath) }
    function showTranslationSwitchMenu(posX, posY, toTr, modelId) {
        messageMenus.showTranslationSwitchMenu(posX, posY, toTr, modelId)
    }

    // A translation asked for from the menu on the last message: keep it in sight.
    function translationArrived(index) {
        var menu = page.chatItemMenu
        if (menu === null || !menu.translating || menu.clickedIndex !== index
                || index !== sessionListView.count - 1)
            return
        positionAtEndTimer.restart()
        menu.translating = false
    }

    // Where the open conversation's last mention stands for the user: -1 above the
    // view, 1 below it, 0 in view; null when none is stored.
    function atMePlace() {
        var at = sessionManager.lastAtMessagePlace()
        if (at.row === undefined)
            return null
        if (at.row < 0)
            return at.side
        var view = sessionListView
        var shown = view.itemAtIndex(at.row)
        if (shown)
            return Logic.placeInView(shown.y, shown.y + shown.height, view.contentY,
                                     view.contentY + view.height)
        // Not built: it is far from the screen; the row in the middle tells the side.
        var middle = view.indexAt(view.width / 2, view.contentY + view.height / 2)
        return middle >= 0 && at.row > middle ? 1 : -1
    }

    function _gotoAtMe() {
        if (atMe)
            atMe.jumped()
        // Looked up before the flags are cleared: after a start only they tell where it is.
        var index = sessionManager.getToLastAtMessage()
        sessionManager.clearAtFlag(sessionManager.currentSessionId)
        if (index < 0)
            return
        var item = sessionManager.get(index)
        _atMeId = item ? item.id : -1
        _atMeTries = 0
        _placeAtMe()
    }

    // The mention the view was sent to, by message id (rows may be added above it),
    // until the user moves the view or it goes elsewhere. Rows near it had only
    // guessed heights when it was placed: once they are built it is placed again,
    // as the view's end is.
    property int _atMeId: -1
    property int _atMeTries: 0

    function _atMeRow() {
        if (_atMeId < 0)
            return -1
        for (var i = sessionListView.count - 1; i >= 0; --i) {
            var item = sessionManager.get(i)
            if (item && item.id === _atMeId)
                return i
        }
        return -1
    }

    function _atMeShortOfView(row) {
        var shown = sessionListView.itemAtIndex(row)
        if (!shown)
            return true
        var top = sessionListView.contentY
        return shown.y < top - 0.5 || shown.y + shown.height > top + sessionListView.height + 0.5
    }

    function _placeAtMe() {
        var row = _atMeRow()
        if (row < 0) {
            _atMeId = -1
            return
        }
        sessionListView.positionViewAtIndex(row, ListView.Contain)
        followsEnd = false
        if (_atMeShortOfView(row) && _atMeTries++ < 10)
            Qt.callLater(_keepAtMe)
    }

    function _keepAtMe() {
        if (_atMeId >= 0 && !sessionListView.moving && _atMeShortOfView(_atMeRow()))
            _placeAtMe()
    }

    Timer {
        id: positionAtEndTimer

        interval: 200
        onTriggered: {
            if (delegateLoadingTimer.running) {
                restart()
                return
            }
            chatColumn.positionViewAtEnd()
            page.isCurrentAccountLoading = false
            if (chatColumn.atMe)
                chatColumn.atMe.showWhenMentioned()
            Qt.callLater(chatColumn._fillShortView)
            refreshTimer.start()
        }
    }

    Timer {
        id: delegateLoadingTimer

        interval: 330
    }

    Timer {
        id: refreshTimer

        interval: 300
        onTriggered: {
            sessionManager.clearAtFlag(page.lastAccount)
            page.lastAccount = page.currentAccount
        }
    }

    Loader {
        id: titlePart

        width: parent.width
        height: VSettings.titleBarAreaHeight
        enabled: chatColumn.hasConversation
        Component.onCompleted: setSource(DialogTable.url("VChatTitleArea.qml"), {
            "page": Qt.binding(function () { return chatColumn.page }),
            "drawerHost": drawerHost
        })
    }

    Connections {
        target: titlePart.item
        ignoreUnknownSignals: true
        function onWarning(text) { chatColumn.warn(text) }
    }

    VChatMessageMenus {
        id: messageMenus

        page: chatColumn.page
        view: sessionListView
        onWarning: chatColumn.warn(text)
    }

    SplitView {
        id: chatSplit

        y: titlePart.height
        width: parent.width
        height: parent.height - y
        orientation: Qt.Vertical
        enabled: chatColumn.hasConversation

        handle: Rectangle {
            implicitHeight: 1
            color: "#E5E5E5"
        }

        // ---- messages ----
        Item {
            id: messageArea

            SplitView.preferredHeight: 330
            SplitView.minimumHeight: 230
            SplitView.fillHeight: true

            // Received bubbles are white: the view behind them is not.
            Rectangle {
                anchors.fill: parent
                color: "#F5F5F5"
            }

            // At its top the view scrolls no further: a turn up asks for the page above
            // again (its answer failed), in an empty chat for its first page.
            WheelHandler {
                target: null
                enabled: sessionListView.atTop && !sessionManager.pageAwaited && !sessionManager.noMoreMsg
                onWheel: if (event.angleDelta.y > 0) chatColumn._askOlderPage(true)
            }

            ListView {
                id: sessionListView

                function showTranslationSwitchMenu(posX, posY, toTr, modelId) {
                    chatColumn.showTranslationSwitchMenu(posX, posY, toTr, modelId)
                }

                anchors.fill: parent
                clip: true
                model: chatColumn.hasConversation ? sessionManager : null
                // Twice the view's own height: the rows near the screen, not the
                // whole conversation.
                cacheBuffer: Math.max(0, 2 * height)
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                activeFocusOnTab: true
                ScrollBar.vertical: ScrollBar {
                    onPressedChanged: if (pressed) chatColumn._atMeId = -1
                }

                header: Rectangle {
                    width: sessionListView.width
                    height: sessionManager.noMoreMsg ? 40 : 0
                    color: "transparent"
                    clip: true

                    Behavior on height {
                        NumberAnimation { duration: 300 }
                    }

                    Text {
                        anchors.centerIn: parent
                        text: "———————— " + VTr.nomoreMessages + " ————————"
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: "#BBBBBB"
                    }
                }

                delegate: VSessionDelegate {
                    width: sessionListView.width
                    player: page ? page.voicePlayer : null
                    menu: page ? page.chatItemMenu : null
                    view: sessionListView
                    pageLoading: page ? page.isCurrentAccountLoading : false
                    viewMoving: sessionListView.moving
                    canResend: sessionManager.maySend
                    onLoaded: delegateLoadingTimer.restart()
                    onRightClicked: chatColumn.showMessageMenu(index, mouseX, mouseY, copyText)
                    onTranslationRightClicked: chatColumn.showTranslationMenu(index, mouseX, mouseY,
                                                                                     copyText)
                    onFileOpenOptionsClicked: chatColumn.showFileOptions(mouseX, mouseY, filePath)
                    onTranslationUpdated: chatColumn.translationArrived(index)
                    onFileOpenFailed: chatColumn.warn(VTr.openFailed)
                    onResendClicked: chatColumn.resend(id)
                }

                // The banner is placed only while it waits for a mention.
                onContentYChanged: {
                    chatColumn.followsEnd = atYEnd
                    if (chatColumn.atMe && chatColumn.atMe.waiting)
                        chatColumn.atMe.place()
                }
                // A view that shows the newest messages goes where the end moved (rows
                // built or reused for another message, a picture loaded). Under a window
                // the end stays: newer rows come a page at a time.
                function _followEnd() {
                    if (!chatColumn._placing && sessionManager.showsNewest && chatColumn._shortOfEnd()
                            && !moving) {
                        chatColumn._endTries = 0
                        Qt.callLater(chatColumn._keepAtEnd)
                    }
                }
                // The same for a mention the banner sent the view to.
                function _followAtMe() {
                    if (chatColumn._atMeId >= 0 && !moving) {
                        chatColumn._atMeTries = 0
                        Qt.callLater(chatColumn._keepAtMe)
                    }
                }
                onContentHeightChanged: {
                    _followEnd()
                    _followAtMe()
                    if (chatColumn.atMe && chatColumn.atMe.waiting)
                        chatColumn.atMe.place()
                }
                onOriginYChanged: {
                    _followEnd()
                    _followAtMe()
                }
                onMovementStarted: chatColumn._atMeId = -1
                onAtYEndChanged: {
                    // A view that follows its end stands at its end whatever atYEnd says.
                    if (!page)
                        return
                    if (!chatColumn.followsEnd)
                        page.tellView()
                    if (atYEnd && !delegateLoadingTimer.running)
                        Qt.callLater(chatColumn._releaseFarRows)
                    if (atYEnd && !page.isCurrentAccountLoading && !sessionManager.holdsNewest)
                        Qt.callLater(chatColumn._loadNewer)
                }
                // At its top, also a pixel short of it: a wheel's flick may stop there,
                // where the view no longer scrolls (it rounds its origin and its bounds
                // apart) although it does not report its beginning.
                readonly property bool atTop: atYBeginning || contentY - originY < 1.5
                onAtTopChanged: if (atTop) chatColumn._askOlderPage()
                // A page arrives row by row: the view is placed once they all are in.
                onCountChanged: if (page && sessionManager.pageAwaited) Qt.callLater(chatColumn._placeAfterLoad)
            }

            // With a drawer showing, a click on the view only takes the focus.
            MouseArea {
                anchors.fill: parent
                visible: page !== null && page.drawerShowing
                onClicked: sessionListView.forceActiveFocus()
            }

            DropArea {
                id: messageDrop

                anchors.fill: parent
                enabled: chatColumn.hasConversation && sessionManager.maySend
                onDropped: {
                    if (drop.hasUrls) {
                        for (var i = 0; i < drop.urls.length; ++i)
                            page.sendFile(drop.urls[i])
                        drop.accept()
                    }
                }
            }

            Rectangle {
                anchors.fill: parent
                visible: messageDrop.containsDrag
                color: "#CCFFFFFF"
                border.color: "#00D091"

                Text {
                    anchors.centerIn: parent
                    text: VTr.dropToSend
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    color: "#333333"
                }
            }
        }

        VChatInputArea {
            id: inputPane

            SplitView.preferredHeight: 170
            SplitView.minimumHeight: 148
            SplitView.maximumHeight: 358
            page: chatColumn.page
            popupHost: chatColumn
        }
    }

    // The settings drawers slide in under the title area.
    Item {
        id: drawerHost

        y: titlePart.height
        width: parent.width
        height: parent.height - y
        clip: true
    }

    // "Someone @ me" slides in at the right edge of this strip.
    Item {
        id: atMeHost

        y: 60
        width: parent.width
        height: 36
        clip: true
    }

    // A forward from this chat: the view goes to its end; a target left out says why.
    Connections {
        target: vGlobal
        function onForwardFinished(refusal) {
            chatColumn.placeAtEndSoon()
            if (refusal !== "")
                chatColumn.warn(refusal)
        }
    }

    Connections {
        target: page ? page.atMeBanner : null
        ignoreUnknownSignals: true
        function onGotoAtMe() { chatColumn._gotoAtMe() }
    }

    VWarningTip {
        id: warningTip

        z: 10
    }

    // No conversation open: the greeting of the time of day.
    Rectangle {
        anchors.fill: parent
        visible: !chatColumn.hasConversation
        color: "#FFFFFF"

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel.accepted = true
        }

        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 20

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 144
                height: 144
                source: "qrc:/images/session_page/session_empty.png"
            }

            Text {
                width: parent.width
                text: page ? page.greeting : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 14
                color: "#999999"
            }
        }
    }
}
