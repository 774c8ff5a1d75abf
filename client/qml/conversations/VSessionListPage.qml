import QtQuick 2.12
import QtQuick.Controls 2.13
import QtQuick.Window 2.12
import QtMultimedia 5.12
import VFileSaveDialog 1.0
import "../commons"
import "../popups"
import "../settings"
import "../translator"
import "VSessionPageLogic.js" as Logic
import "../VDialogTable.js" as DialogTable

// The chat tab: the conversation list at the left, the open conversation at the
// right (title, messages, input). The page holds no messages itself; it drives
// "sessionListManager" and "sessionManager" and keeps the one voice player of the
// tab. The conversation list (VSessionListColumn.qml), the conversation switch with
// the drafts (VConversationSwitch.qml), the "@ me" banner's tracker (VAtMeTracker.qml)
// and the chat column (VChatColumn.qml, with its input area VChatInputArea.qml) do
// their work through the state kept here.
Item {
    id: sessionListPage

    property string currentAccount: ""
    property string currentName: ""
    property string currentIcon: ""
    property string currentUid: ""
    property string currentSummery: ""
    property int currentTotype: -1
    property int currentGroupTitle: 0
    property int currentChampFlag: 0
    property string lastAccount: ""
    property bool isCurrentAccountLoading: false
    readonly property bool sessionListViewMoving: chatColumn.messageView.moving
    property var popup: null

    // Made by name when first needed; they belong to the message components.
    property var chatItemMenu: null
    property var inputArea: chatColumn.inputPane.field
    property var translationSwitchPopup: null
    property var atSomebodyPopup: null
    property var fileOpenOptionsMenu: null
    property var groupSettingsDrawer: null
    property var singleChatDrawer: null
    property var screenshot: null
    property var atMeBanner: null

    // Row last clicked with the left button or whose remove mark was clicked.
    property int clickedIndex: -1
    // Paging of the message view, kept by the manager that holds the rows.
    readonly property int lastLoadMoreMsgIndex: sessionManager.pageTopRow
    readonly property bool callLoadMoreMsg: sessionManager.pageAwaited
    // Sync switch of the input area.
    property bool syncChecked: false
    // fromid of the last complete member search, for the next page of results.
    property int atSearchFromId: 0
    // Mute states the group settings drawer changed, by account.
    property var muteOverrides: ({})
    property date now: new Date()
    // The open group that stopped taking sends while this page was hidden: its alert comes
    // once what showed the page is done, unless a conversation opened on the way dropped it.
    property string notMemberPending: ""

    readonly property var listMenu: listPart.item ? listPart.item.menu : null
    readonly property alias messageView: chatColumn.messageView
    readonly property alias voicePlayer: globalQMLMediaPlayer

    readonly property bool isGroup: currentTotype === 1
    readonly property bool drawerShowing: (groupSettingsDrawer !== null && groupSettingsDrawer.visible)
                                          || (singleChatDrawer !== null && singleChatDrawer.visible)
    readonly property string greeting: {
        switch (Logic.greetingIndex(now.getHours())) {
        case 0: return VTr.emptyTipMorning
        case 1: return VTr.emptyTipAfternoon
        case 2: return VTr.emptyTipEvening
        default: return VTr.emptyTipMiddleNight
        }
    }

    anchors.fill: parent

    // Makes a popup or part of the page from the dialog table; a file that is not
    // there or does not load is an error, and gives null.
    function make(file, parentObject, properties) {
        var path = DialogTable.url(file)
        if (path === "")
            return null
        var component = Qt.createComponent(path)
        if (component.status !== Component.Ready) {
            console.error("cannot load", file + ":", component.errorString().trim())
            return null
        }
        var made = component.createObject(parentObject, properties || {})
        if (made === null)
            console.error("cannot make", file)
        return made
    }

    // ---- drafts, opening, switching and removing, done by the conversation switch ----

    function draftOf(account) { return conversationSwitch.draftOf(account) }
    function draftPlainText(html) { return conversationSwitch.draftPlainText(html) }
    function rowDraftText(account) { return conversationSwitch.rowDraftText(account) }
    function forgetDraft(account) { conversationSwitch.forgetDraft(account) }
    function rowOfAccount(account) { return conversationSwitch.rowOfAccount(account) }
    function openRow(index) { conversationSwitch.openRow(index) }
    function openSession(account, isGroup) { conversationSwitch.openFromOutside(account, isGroup) }
    function openSessionWithNameAndIcon(account, isGroup, name, icon) {
        conversationSwitch.openFromOutside(account, isGroup, name, icon)
    }
    function afterCreateGroupChatSuccessed(groupid, groupname, parentid) { openSession(groupid, true) }
    function removeGroup(groupid) { conversationSwitch.removeGroup(groupid) }
    function removeSession(account) { conversationSwitch.removeSession(account) }
    function removeRowAt(index) { conversationSwitch.removeRowAt(index) }

    // ---- the input field ----

    function fieldHtml() {
        return inputArea ? String(inputArea.text) : ""
    }

    // Plain text of the field; inserted pictures count as a character.
    function fieldPlain() {
        return inputArea ? String(inputArea.getText(0, inputArea.length)) : ""
    }

    function fieldClear() {
        if (inputArea)
            inputArea.clear()
    }

    // The one way the keyboard comes to the chat page's input. Called bare when the page
    // itself gives it (a conversation opened, text put into the field); with `ended`
    // when what held the keyboard went: "popup" (a menu, a picker or a drawer of the
    // page, the alert) or "window" (the emoji picker or the capture, windows of their
    // own). While the page is shown the input takes the keyboard; after an end, only
    // when nothing else took it meanwhile (a popup still open, a field outside the
    // chat column). A hidden page takes nothing: shown again, it asks once more. After
    // a window, without a window manager nobody hands this window the keyboard back,
    // nor when it was hidden and shown again, so it asks for it (activation waits
    // until it is mapped).
    function keyboardBack(ended) {
        var window = Window.window
        if (ended === "window" && window && window.visible && !window.active)
            window.requestActivate()
        if (!inputArea || currentAccount === "" || !visible)
            return
        // The alert holds the keys while it shows; its going calls this again.
        if (vGlobal.alertMessageShowing)
            return
        if (ended !== undefined && _keyboardTakenMeanwhile(window ? window.activeFocusItem : null))
            return
        // A conversation that takes no text has no input to give it to: the messages
        // take it, where a key sends nothing.
        if (!sessionManager.maySendTo(currentAccount, currentTotype)) {
            chatColumn.messageView.forceActiveFocus()
            return
        }
        inputArea.forceActiveFocus()
    }

    // Whether the keyboard went to something shown other than the chat column (a drawer
    // in it counts), the tab or window holding the page, or what is gone.
    function _keyboardTakenMeanwhile(holder) {
        if (!holder || !holder.visible)
            return false
        for (var item = holder; item; item = item.parent) {
            if (item === chatColumn)
                return chatColumn.drawerHolds(holder)
        }
        for (var up = sessionListPage; up; up = up.parent) {
            if (up === holder)
                return false
        }
        return true
    }

    // The open conversation, as what an action beginning now is for.
    function actionSubject() { return Logic.actionSubject(currentAccount, currentTotype, currentName) }

    function fieldInsert(html) {
        if (!inputArea)
            return
        // What the user puts in through the page (an emoji, a line break, a recalled
        // text taken back) counts against the field's limit.
        inputArea.insertAtCursor(html)
        keyboardBack()
    }

    readonly property bool sendEnabled: inputArea !== null && inputArea !== undefined
                                        && /\S/.test(inputArea.length >= 0 ? fieldPlain() : "")

    // Tells the manager what this page shows: whether it is on screen and whether its
    // view stands at its end. From these, the rows it holds and the window's activity
    // the manager decides whether the view shows the newest messages and whether the
    // user sees them, which reads the conversation and keeps the sound and the alert
    // away. Only the page on screen speaks.
    function tellView() {
        if (!visible)
            return
        sessionManager.viewAtEnd = currentAccount !== "" && !isCurrentAccountLoading
                && chatColumn.standsAtEnd()
        sessionManager.chatPageShown = true
    }

    onVisibleChanged: {
        if (!visible) {
            sessionManager.chatPageShown = false
            return
        }
        tellView()
        if (sessionManager.showsNewest)
            chatColumn.placeAtEndSoon()
        if (notMemberPending !== "")
            Qt.callLater(_raiseHeldAlert)
        // The tab shown gives the keyboard back to what had it here; what went while
        // the page was hidden (a drawer, a menu) gives it to the input.
        Qt.callLater(keyboardBack, "popup")
    }
    onIsCurrentAccountLoadingChanged: tellView()

    Component.onDestruction: {
        if (visible)
            sessionManager.chatPageShown = false
    }

    // ---- the chat column's operations, offered by the page ----

    function positionViewAtEnd() { chatColumn.positionViewAtEnd() }
    function warningText() { return chatColumn.warningText() }
    function warn(text) { chatColumn.warn(text) }
    function showMessageMenu(index, posX, posY, copyText) { chatColumn.showMessageMenu(index, posX, posY, copyText) }
    function showTranslationMenu(index, posX, posY, copyText) {
        chatColumn.showTranslationMenu(index, posX, posY, copyText)
    }
    function translationArrived(index) { chatColumn.translationArrived(index) }
    function showFileOptions(posX, posY, filePath) { chatColumn.showFileOptions(posX, posY, filePath) }
    function showTranslationSwitchMenu(posX, posY, toTr, modelId) {
        chatColumn.showTranslationSwitchMenu(posX, posY, toTr, modelId)
    }
    function toggleDrawer() { chatColumn.toggleDrawer() }
    function sendMessage() { return chatColumn.inputPane.sendMessage() }
    function isLocalUrl(url) { return chatColumn.inputPane.isLocalUrl(url) }
    function sendFile(url) { return chatColumn.inputPane.sendFile(url) }
    function sendPicture(url) { chatColumn.inputPane.sendPicture(url) }
    function sendFileOnly(url) { chatColumn.inputPane.sendFileOnly(url) }
    function returnPressed() { chatColumn.inputPane.returnPressed() }
    function showAtSomebody() { chatColumn.inputPane.showAtSomebody() }
    function needAtSomebody(somebody) { chatColumn.inputPane.needAtSomebody(somebody) }
    function closeAtSomebody() { chatColumn.inputPane.closeAtSomebody() }
    function openEmojiPopup(button) { return chatColumn.inputPane.openEmojiPopup(button) }
    function startScreenshot(hideWindow) { chatColumn.inputPane.startScreenshot(hideWindow) }
    function toggleSync() { chatColumn.inputPane.toggleSync() }
    function openSyncTargets() { chatColumn.inputPane.openSyncTargets() }

    // "Save as..." of the message menu.
    function saveAsFromMenu() {
        if (chatItemMenu === null)
            return
        fileSaveDialog.title = VTr.saveAs
        fileSaveDialog.filename = chatItemMenu.fileName
        fileSaveDialog.nameFilters = [VTr.allFiles + " (*)"]
        fileSaveDialog.sourcePath = chatItemMenu.localpath
        fileSaveDialog.open()
    }

    function _raiseHeldAlert() {
        if (notMemberPending !== "" && notMemberPending === currentAccount && visible)
            vGlobal.notGroupMember(currentAccount, currentName)
        notMemberPending = ""
    }

    MediaPlayer {
        id: globalQMLMediaPlayer

        // Local id of the voice message loaded into the player.
        property int modelId: -1

        function sourceModelId() { return modelId }
    }

    VFileSaveDialog {
        id: fileSaveDialog

        property string sourcePath: ""

        onAccepted: saveAs(sourcePath, VSettings.urlToLocalFile(String(fileUrl)))
        onSaveAsResult: sessionListPage.warn(successed ? VTr.fileSaveFinished : VTr.fileSaveFailed)
    }

    VConversationSwitch {
        id: conversationSwitch

        page: sessionListPage
        list: listPart.item
        column: chatColumn
        atMe: atMeTracker
    }

    VAtMeTracker {
        id: atMeTracker

        banner: sessionListPage.atMeBanner
        column: chatColumn
        openRow: sessionListPage._openRowItem
        loading: sessionListPage.isCurrentAccountLoading
        openAccount: sessionListPage.currentAccount
    }

    // Keeps the row times right across midnight.
    Timer {
        interval: 60000
        repeat: true
        running: true
        onTriggered: sessionListPage.now = new Date()
    }

    Component.onCompleted: {
        if (visible)
            tellView()
        chatItemMenu = make("VChatItemMenu.qml", sessionListPage, { "player": globalQMLMediaPlayer })
        atMeBanner = make("VAlertSomeoneAtMe.qml", chatColumn.bannerHost)
    }

    Connections {
        target: vGlobal
        // The group left, or known to be out of, goes, whatever conversation is open
        // by the time the answer came.
        function onLeaveGroupSuccessed(groupid) {
            sessionListPage.removeGroup(groupid)
        }
        function onNotGroupMemberKnown(groupid) {
            sessionListPage.removeGroup(groupid)
        }
        function onPositionToUnReadSession() {
            var index = sessionListManager.getNextUnReadIndex()
            if (index >= 0 && listPart.item)
                listPart.item.positionViewAtIndex(index, ListView.Beginning)
        }
        function onAddGroupMembersSuccessed() { sessionListPage.keyboardBack("popup") }
        function onDeleteGroupMembersSuccessed() { sessionListPage.keyboardBack("popup") }
        function onAlertMessageShowingChanged() {
            if (!vGlobal.alertMessageShowing)
                Qt.callLater(sessionListPage.keyboardBack, "popup")
        }
    }

    Connections {
        target: sessionManager
        function onListViewToEnd() {
            if (sessionManager.showsNewest)
                chatColumn.placeAtEndSoon(true)
        }
        function onDestroyGroupNotify(groupid) {
            if (groupid !== sessionListPage.currentAccount)
                return
            groupManager.removeData(groupid)
            if (!groupAdminManager.isOwner(vConfig.currentAccount))
                vGlobal.disbandGroupNotifyMember()
            else
                vGlobal.disbandGroupSuccessed()
            sessionListPage.removeSession(groupid)
        }
        // Removed from the open group, or it was dissolved: the alert says so at once
        // where the user sees the chat, else once the chat is shown again.
        function onSendingEnded(account) {
            if (account !== sessionListPage.currentAccount)
                return
            if (sessionListPage.visible)
                vGlobal.notGroupMember(account, sessionListPage.currentName)
            else
                sessionListPage.notMemberPending = account
        }
        // The server refused the recall (the user's role changed, say): say so.
        function onRecallMsgNotify(state) {
            if (state !== 0)
                sessionListPage.warn(VTr.recallFailed)
        }
        function onAtMsgNotify(account, name, logo, atFlag) {
            if (atFlag > 0)
                vGlobal.showDesktopAtMessage(name, atFlag === 1 ? VTr.atMe : VTr.atAll, account)
        }
        function onNeedReloadMsg(account) {
            if (account !== sessionListPage.currentAccount)
                return
            sessionManager.resetStatus()
            sessionManager.loadMoreMsg()
        }
        // The manager has shown what the answer brought by now.
        function onDownloadHistoryFinished(success) {
            Qt.callLater(sessionManager.endPageWhenNothingCame)
        }
    }

    Connections {
        target: sessionListManager
        function onItemCountChanged() { sessionListPage._findOpenRowItem() }
        function onDataComplete() {
            sessionListPage._findOpenRowItem()
            if (sessionListPage.currentAccount !== "" && !sessionListPage.isGroup)
                conversationSwitch.refreshCurrentPerson()
        }
    }

    Connections {
        target: groupManager
        // The next page of the @ search of the open group; an answer for a group the
        // user has left the chat of pages nothing.
        function onSearchMembersResult(result, fromid, groupid) {
            if (result === 0 && groupid === sessionManager.currentSessionId)
                sessionListPage.atSearchFromId = fromid
        }
        // A muted conversation adds nothing to the chat tab's badge: count again.
        function onMuteResult(result) { sessionManager.updateUnReadMsgCount() }
    }

    Connections {
        target: sessionListPage.chatItemMenu
        ignoreUnknownSignals: true
        function onSaveAsTriggered() { sessionListPage.saveAsFromMenu() }
        // A closed menu keeps no keyboard: the input takes it back.
        function onClosed() { sessionListPage.keyboardBack("popup") }
    }

    Connections {
        target: sessionListPage.fileOpenOptionsMenu
        ignoreUnknownSignals: true
        function onClosed() { sessionListPage.keyboardBack("popup") }
    }

    Connections {
        target: sessionListPage.translationSwitchPopup
        ignoreUnknownSignals: true
        function onClosed() { sessionListPage.keyboardBack("popup") }
    }

    // The open row's at-flag brings the "@ me" banner up.
    property var _openRowItem: null

    // Found again whenever the rows change: a rebuild makes new items.
    function _findOpenRowItem() {
        var row = rowOfAccount(currentAccount)
        _openRowItem = row >= 0 ? sessionListManager.get(row) : null
    }

    onCurrentAccountChanged: _findOpenRowItem()


    // What the user does with the rows of the list.
    Connections {
        target: listPart.item
        ignoreUnknownSignals: true
        function onRowClicked(index) { sessionListPage.openRow(index) }
        function onOpenRowToEnd() { sessionListPage.positionViewAtEnd() }
        function onRemoveClicked(index) { sessionListPage.removeRowAt(index) }
        function onDeleteChatTriggered(account) { sessionListPage.removeSession(account) }
        function onMenuClosed() { sessionListPage.keyboardBack("popup") }
    }

    SplitView {
        id: split

        anchors.fill: parent
        orientation: Qt.Horizontal

        handle: Rectangle {
            implicitWidth: 1
            color: "#E5E5E5"
        }

        // ---- the conversation list ----
        Loader {
            id: listPart

            SplitView.preferredWidth: VSettings.sessionInfoItemWidth
            SplitView.minimumWidth: VSettings.sessionInfoItemWidth
            SplitView.maximumWidth: 350
            Component.onCompleted: setSource(DialogTable.url("VSessionListColumn.qml"), {
                "openAccount": Qt.binding(function () { return sessionListPage.currentAccount }),
                "now": Qt.binding(function () { return sessionListPage.now }),
                "muteOverrides": Qt.binding(function () { return sessionListPage.muteOverrides }),
                "draftsVersion": Qt.binding(function () { return conversationSwitch.draftsVersion }),
                "draftText": sessionListPage.rowDraftText
            })
        }

        VChatColumn {
            id: chatColumn
            objectName: "chatColumn"

            SplitView.minimumWidth: 470
            SplitView.fillWidth: true
            page: sessionListPage
            atMe: atMeTracker
        }
    }
}
