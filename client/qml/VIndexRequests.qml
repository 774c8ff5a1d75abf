import QtQuick 2.12

// The pages' requests to the main window through vGlobal: the dialogs of the table,
// made on the first request and kept; a conversation to open; the quote window; the
// taskbar's call for attention.
Item {
    id: part

    // The main window: dialog(file), showDialog(file), selectTab(index), openChat,
    // reshow(), showQuotes(url), alert(ms) and its chatsPage.
    property var host: null

    // The dialog of the table, told what it was asked for.
    function _ask(file, method, args) {
        var made = host.dialog(file)
        if (made !== null)
            made[method].apply(made, args)
    }

    Connections {
        target: part.host ? vGlobal : null

        function onCreateGroupChat() {
            part._ask("VGroupMembersManagerPopupWindow.qml", "createGroup", [""])
        }
        // The group pickers take the group they were asked for.
        function onAddGroupMembers(groupid) {
            part._ask("VGroupMembersManagerPopupWindow.qml", "addMembers", [groupid])
        }
        function onDeleteGroupMembers(groupid) {
            part._ask("VGroupMembersManagerPopupWindow.qml", "deleteMembers", [groupid])
        }
        function onAddMembersForSingleChat() {
            part._ask("VGroupMembersManagerPopupWindow.qml", "createGroup", [sessionManager.currentSessionId])
        }
        function onAddGroupManagers(managersCount, groupid) {
            part._ask("VGroupManagersManagerPopupWindow.qml", "addManagers", [managersCount, groupid])
        }
        function onDeleteGroupManagers(groupid) {
            part._ask("VGroupManagersManagerPopupWindow.qml", "deleteManagers", [groupid])
        }
        function onTransferGroup(groupid) {
            part._ask("VTransferGroupPopupWindow.qml", "openFor", [groupid])
        }
        function onForwardMessage(id, message, msgtype) {
            part._ask("VForwardPopupWindow.qml", "open", [id, message, msgtype])
        }
        function onOpenSyncToContactsWindow() {
            part.host.showDialog("VSyncToContactsPopupWindow.qml")
        }
        function onOpenSyncToContactsCheckedConfirmWindow() {
            part.host.showDialog("VSyncToContactsConfirmPopupWindow.qml")
        }
        function onShowCodeEnterGroupPopupWindow() {
            part.host.showDialog("VCodeEnterGroupPopupWindow.qml")
        }
        function onShowSearchAddFriendPopupWindow() {
            part.host.showDialog("VSearchAddFriendPopupWindow.qml")
        }
        function onShowGroupsInCommon() {
            part.host.showDialog("VGroupsInCommonPopupWindow.qml")
        }
        function onShowDownloadTesmoChatAppPopupWindow() {
            part.host.showDialog("VDownloadTesmoChatAppPopupWindow.qml")
        }

        // A message for a chat not on screen: the taskbar entry asks for attention
        // until the window is activated (an active window is not marked).
        function onMessagesReceivedAlert() {
            part.host.alert(0)
        }

        // The pages' requests to open a conversation.
        function onCreateGroupChatSuccessed(groupid, groupname, parentid) {
            part.host.selectTab(0)
            if (part.host.chatsPage !== null)
                part.host.chatsPage.afterCreateGroupChatSuccessed(groupid, groupname, parentid)
        }
        function onOpenChat(account, isGroup) {
            part.host.openChat(account, isGroup)
        }
        function onOpenChatWithNameAndIcon(account, isGroup, name, icon) {
            part.host.selectTab(0)
            if (part.host.chatsPage !== null)
                part.host.chatsPage.openSessionWithNameAndIcon(account, isGroup, name, icon)
        }
        function onMessageAtMeClicked(account) {
            part.host.openChat(account, true)
            part.host.reshow()
        }
        function onShowQuotesPopupWindow(showUrl) {
            part.host.showQuotes(showUrl)
        }
        function onMacOSDockClicked() {
            part.host.reshow()
        }
    }
}
