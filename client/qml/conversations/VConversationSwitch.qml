import QtQuick 2.12
import QtMultimedia 5.12
import "../commons"
import "../settings"
import "VSessionPageLogic.js" as Logic

// Which conversation the chat page has open: opening a row or a conversation asked for
// from outside, switching, removing, and the drafts the input field leaves behind. It
// sets the page's open conversation (its "current" properties) and runs the switch
// steps over the parts the page gives it.
Item {
    id: conversationSwitch

    // The chat page whose open conversation this sets; the conversation list part;
    // the chat column; the "@ me" banner's tracker.
    property Item page: null
    property var list: null
    property Item column: null
    property var atMe: null

    // Bumped on every draftsChanged, so rows look their drafts up again.
    property int draftsVersion: 0

    signal draftsChanged()

    onDraftsChanged: draftsVersion++

    // ---- drafts ----

    function draftOf(account) {
        var draft = drafts.value(account)
        return draft === undefined ? "" : draft
    }

    // A rich text as the plain text a draft shows: pictures left out, trimmed.
    function draftPlainText(html) {
        return vGlobal.htmlTextToPlainText(VSettings.htmlTextToPlainTextBase(html, false)).trim()
    }

    // What the row of an account shows instead of its preview; empty for none.
    function rowDraftText(account) {
        if (account === page.currentAccount)
            return ""
        var draft = draftOf(account)
        return draft === "" ? "" : draftPlainText(draft)
    }

    function forgetDraft(account) {
        drafts.remove(account)
        draftsChanged()
    }

    function _keepDraft(account) {
        if (account === "")
            return
        var html = page.fieldHtml()
        if (draftPlainText(html) !== "")
            drafts.put(account, html.trim())
        else
            drafts.remove(account)
        draftsChanged()
    }

    // ---- opening and switching ----

    // Runs the switch steps when the open conversation changes.
    function _setCurrentAccount(account) {
        if (account === page.currentAccount)
            return false
        var previous = page.currentAccount
        page.notMemberPending = ""
        var openedRow = rowOfAccount(account)
        atMe.opening(openedRow >= 0 && sessionListManager.get(openedRow).atflag > 0)
        page.currentAccount = account
        page.isCurrentAccountLoading = true
        sessionManager.endPage()
        if (page.voicePlayer.playbackState === MediaPlayer.PlayingState)
            page.voicePlayer.stop()
        atMe.reset()
        // A drawer shows the settings of the conversation it was opened on.
        if (page.groupSettingsDrawer !== null)
            page.groupSettingsDrawer.close()
        if (page.singleChatDrawer !== null)
            page.singleChatDrawer.close()
        // The field holds the text typed in the conversation that was open, so that
        // is whose draft it becomes; the one opened starts with its own draft and an
        // undo history of its own.
        _keepDraft(previous)
        if (page.inputArea)
            page.inputArea.giveText(draftOf(account))
        page.keyboardBack()
        column.restartLoading()
        if (account !== "") {
            page.currentUid = String(contactsManager.getUserid(account))
            page.currentSummery = contactsManager.getSummary(account)
        } else {
            page.currentUid = ""
            page.currentSummery = ""
        }
        return true
    }

    // The open one-to-one conversation's title after the list was rebuilt: its row's
    // name and picture (the newest profile known), else the friend's; a person the
    // program knows nothing of keeps the title it has.
    function refreshCurrentPerson() {
        var account = page.currentAccount
        var row = rowOfAccount(account)
        var name = row >= 0 ? sessionListManager.getSessionName(row) : ""
        var icon = row >= 0 ? sessionListManager.getSessionIcon(row) : ""
        if (name === "")
            name = contactsManager.getName(account)
        if (icon === "")
            icon = contactsManager.getLogo(account)
        if (name !== "")
            page.currentName = name
        if (icon !== "")
            page.currentIcon = icon
    }

    function _readCurrentFromRow(index) {
        page.currentName = sessionListManager.getSessionName(index)
        page.currentIcon = sessionListManager.getSessionIcon(index)
        page.currentTotype = sessionListManager.getSessionTotype(index)
        page.currentGroupTitle = sessionListManager.getSessionTitle(index)
        page.currentChampFlag = sessionListManager.getSessionChampFlag(index)
        _showRow(index)
    }

    function _showRow(index) {
        if (list)
            list.positionViewAtIndex(index, ListView.Contain)
    }

    // The row of an account; with "Auto move to top" off an opened row may stay
    // where it was, so it is looked up rather than assumed at 0.
    function rowOfAccount(account) {
        var count = list ? list.count : 0
        for (var i = 0; i < count; ++i) {
            if (sessionListManager.getSessionAccount(i) === account)
                return i
        }
        return -1
    }

    // A left click on a row.
    function openRow(index) {
        var item = sessionListManager.get(index)
        if (!item)
            return
        page.clickedIndex = index
        if (item.account !== page.currentAccount) {
            _setCurrentAccount(item.account)
            sessionManager.entrySession(item.account, item.totype)
            page.currentName = item.name
            page.currentIcon = item.icon
            page.currentTotype = item.totype
            page.currentGroupTitle = item.title
            page.currentChampFlag = item.champflag
            _showRow(index)
        }
        // The group manager knows a removal told live; the row's copy is read at start.
        if (item.totype === 1 && !groupManager.isMember(item.account))
            vGlobal.notGroupMember(item.account, item.name)
        page.keyboardBack()
    }

    // A conversation asked for from outside the list; a name and picture for one that
    // has no row yet.
    function openFromOutside(account, isGroup, name, icon) {
        if (!isGroup && !contactsManager.mayChatWith(account))
            return
        _setCurrentAccount(account)
        if (name === undefined)
            sessionManager.entrySession(account, isGroup ? 1 : 0, true)
        else
            sessionManager.entrySession(account, isGroup ? 1 : 0, true, name, icon)
        var row = rowOfAccount(account)
        _readCurrentFromRow(row < 0 ? 0 : row)
        if (row >= 0)
            page.clickedIndex = row
    }

    // ---- removing ----

    // Removes a group the user left or is out of, and its conversation.
    function removeGroup(groupid) {
        if (groupid === undefined || groupid === "")
            return
        groupManager.removeData(groupid)
        removeSession(groupid)
    }

    // Removes a conversation and opens the row that stands at the remembered index.
    function removeSession(account) {
        sessionListManager.removeSession(account)
        // The field holds the removed conversation's text: it goes with it, history
        // and all, rather than become its draft on the switch.
        if (account === page.currentAccount && page.inputArea)
            page.inputArea.giveText("")
        forgetDraft(account)
        var count = sessionListManager.itemCount
        if (count <= 0) {
            // Nothing left to open: the chat column shows its empty state.
            _setCurrentAccount("")
            page.currentName = ""
            page.currentIcon = ""
            page.currentTotype = -1
            page.currentGroupTitle = 0
            page.currentChampFlag = 0
            page.clickedIndex = -1
            page.isCurrentAccountLoading = false
            return
        }
        // Removing another conversation leaves the open one open, wherever its row
        // moved to.
        var openRow = account !== page.currentAccount ? rowOfAccount(page.currentAccount) : -1
        if (openRow >= 0) {
            page.clickedIndex = openRow
            return
        }
        var index = Logic.indexAfterRemoval(page.clickedIndex, count)
        var next = sessionListManager.getSessionAccount(index)
        var changed = _setCurrentAccount(next)
        if (changed)
            sessionManager.entrySession(next, sessionListManager.getSessionTotype(index))
        _readCurrentFromRow(index)
    }

    function removeRowAt(index) {
        page.clickedIndex = index
        if (list)
            list.takeKeyboard()
        removeSession(sessionListManager.getSessionAccount(index))
    }

    VMap {
        id: drafts
    }
}
