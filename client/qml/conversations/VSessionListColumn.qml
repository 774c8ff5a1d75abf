import QtQuick 2.12
import QtQuick.Controls 2.13
import "../commons"
import "../popups"
import "../settings"

// The conversation list column of the chat page: the search bar, the add button and
// the rows of "sessionListManager", with the menu of a right-clicked row. It shows
// what the page gives it and tells the page what the user did with a row.
Rectangle {
    id: listColumn

    // The open conversation's account, the time the rows' times are read against, the
    // mute states the group settings drawer changed (by account), and what a row shows
    // in place of its preview (the draft as plain text, "" for none), asked again when
    // draftsVersion changes.
    property string openAccount: ""
    property date now: new Date()
    property var muteOverrides: ({})
    property int draftsVersion: 0
    property var draftText: function (account) { return "" }

    readonly property alias menu: sessionListMenu
    readonly property alias count: sessionList.count

    // A left click on a row; a double click or a badge click on the open row; the
    // remove mark of a row; "Delete chat" of the menu on a row.
    signal rowClicked(int index)
    signal openRowToEnd()
    signal removeClicked(int index)
    signal deleteChatTriggered(string account)
    // The menu of a row went.
    signal menuClosed()

    function positionViewAtIndex(index, mode) { sessionList.positionViewAtIndex(index, mode) }
    function takeKeyboard() { sessionList.forceActiveFocus() }

    color: "#F5F5F5"

    Item {
        id: listTop

        width: parent.width
        height: VSettings.titleBarAreaHeight

        VSearchBar {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - addButton.width - 24
            height: 26
            functionIsDeveloping: true
        }

        VAddButton {
            id: addButton

            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    ListView {
        id: sessionList

        y: listTop.height
        width: parent.width
        height: parent.height - y
        clip: true
        model: sessionListManager
        currentIndex: -1
        enabled: count > 0
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: VSessionListRow {
            width: sessionList.width
            item: model.modelData
            now: listColumn.now
            isOpen: item !== null && item.account === listColumn.openAccount
            hovered: sessionList.currentIndex === index
            muted: {
                var overrides = listColumn.muteOverrides
                if (item && isOpen && overrides[item.account] !== undefined)
                    return overrides[item.account]
                return item ? item.isMute : false
            }
            draftText: listColumn.draftsVersion >= 0 && item ? listColumn.draftText(item.account) : ""
            onEntered: sessionList.currentIndex = index
            onExited: if (sessionList.currentIndex === index) sessionList.currentIndex = -1
            onClicked: listColumn.rowClicked(index)
            onDoubleClicked: if (isOpen) listColumn.openRowToEnd()
            onBadgeClicked: if (isOpen) listColumn.openRowToEnd()
            onRemoveClicked: listColumn.removeClicked(index)
            onRightClicked: {
                sessionListMenu.currentAccount = item.account
                var place = mapToItem(listColumn, mouseX, mouseY)
                sessionListMenu.popup(place.x, place.y)
            }
        }
    }

    VSessionEmptyLoader {
        anchors.fill: sessionList
        active: sessionList.count === 0
    }

    VSessionListMenu {
        id: sessionListMenu

        onClosed: listColumn.menuClosed()
        onDeleteChatTriggered: {
            if (currentAccount !== "")
                listColumn.deleteChatTriggered(currentAccount)
        }
    }
}
