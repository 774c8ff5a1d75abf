import QtQuick 2.12
import "../commons"
import "../translator"
import "../VDialogTable.js" as DialogTable

// The people of the group in its settings: the owner and the managers, the
// members a page at a time, and the child groups. The add and remove buttons of
// each list show as the own role allows.
Column {
    id: part

    // The group shown, the own role there, what it allows, and whether the drawer is
    // in (pages answered while it is out change nothing).
    property string groupid: ""
    property bool isOwner: false
    property bool canEdit: false
    property bool inGroup: true
    property bool joinClosed: false
    property bool opening: false
    readonly property int adminRows: groupAdminManager.itemCount
    readonly property int memberRows: groupMemberManager.itemCount
    // Rows of the member list that hold the owner or a manager: the member pages
    // list everyone, but those two have their own row of cells.
    property var headRows: []
    readonly property int plainRows: memberRows - headRows.length
    readonly property bool canAddManagers: isOwner && adminRows < 5 && memberRows >= 1
    readonly property bool canRemoveManagers: isOwner && adminRows > 1
    readonly property bool canAddMembers: inGroup && (canEdit || !joinClosed)
    readonly property bool canRemoveMembers: canEdit && memberRows > 0
    readonly property alias membersLink: membersLink
    readonly property alias childLink: childLink
    // Five cells to a row fill the column, the last one inside its margin.
    readonly property int cellWidth: Math.floor(width / 5)

    // A person of a grid was clicked; a child group, which only takes the focus.
    signal personClicked(string account, string name, string logo)
    signal focusWanted()

    // Both grids collapsed, from the first page.
    function reset() {
        for (var i = 0; i < 2; ++i) {
            var link = i === 0 ? membersLink : childLink
            link.currentMaxShowCount = link.normalShowCount
            link.loadFinished = false
            link.fromid = "0"
        }
    }

    // The group's information arrived: the links wait for their first pages again.
    function showGroup() {
        membersLink.reset()
        childLink.reset()
    }

    function findHeadRows() {
        var rows = []
        for (var i = 0; i < groupMemberManager.itemCount; ++i) {
            var person = groupMemberManager.get(i)
            if (person && groupAdminManager.isAdmin(person.account))
                rows.push(i)
        }
        headRows = rows
    }

    // The place of a member list row among the plain members.
    function plainIndex(row) {
        var before = 0
        while (before < headRows.length && headRows[before] < row)
            ++before
        return row - before
    }

    spacing: 14

    Connections {
        target: groupManager

        // Pages of the group shown only: an answer for another group changes nothing.
        function onLoadMoreMembersResult(result, fromid, groupid) {
            if (!part.opening || result !== 0 || groupid !== part.groupid)
                return
            membersLink.fromid = String(fromid)
            if (fromid === 0)
                membersLink.loadFinished = true
            membersLink.pageArrived()
        }
        function onGetChildGroupsResult(result, fromid, groupid) {
            if (!part.opening || result !== 0 || groupid !== part.groupid)
                return
            childLink.fromid = String(fromid)
            if (fromid === 0)
                childLink.loadFinished = true
            if (childLink.hasInit)
                childLink.pageArrived()
            else
                childLink.hasInit = true
        }
    }

    // Both lists change a row at a time: the heads are found once they settle.
    Connections {
        target: groupMemberManager
        function onItemCountChanged() { Qt.callLater(part.findHeadRows) }
    }

    Connections {
        target: groupAdminManager
        function onItemCountChanged() { Qt.callLater(part.findHeadRows) }
    }

    // Managers.
    VGroupSectionHeading {
        text: VTr.managers
        addVisible: part.canAddManagers
        removeVisible: part.canRemoveManagers
        addName: "addManagers"
        removeName: "removeManagers"
        onAddClicked: vGlobal.addGroupManagers(part.adminRows, part.groupid)
        onRemoveClicked: vGlobal.deleteGroupManagers(part.groupid)
    }

    Flow {
        width: parent.width

        Repeater {
            objectName: "managerCells"
            model: groupAdminManager

            VGroupMemberItemDelegate {
                width: part.cellWidth
                onClicked: part.personClicked(item.account, item.name, item.logo)

                Image {
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    width: 14
                    height: 14
                    source: index === 0 ? "qrc:/images/session_page/group_owner.png"
                                        : "qrc:/images/session_page/group_manager.png"
                }
            }
        }
    }

    // Members.
    VGroupSectionHeading {
        text: VTr.members
        addVisible: part.canAddMembers
        removeVisible: part.canRemoveMembers
        addName: "addMembers"
        removeName: "removeMembers"
        onAddClicked: vGlobal.addGroupMembers(part.groupid)
        onRemoveClicked: vGlobal.deleteGroupMembers(part.groupid)
    }

    Grid {
        objectName: "memberGrid"
        width: parent.width
        columns: 5
        rowSpacing: 12

        Repeater {
            objectName: "memberCells"
            model: groupMemberManager

            VGroupMemberItemDelegate {
                width: part.cellWidth
                visible: part.headRows.indexOf(index) < 0
                         && part.plainIndex(index) < membersLink.currentMaxShowCount
                onClicked: part.personClicked(item.account, item.name, item.logo)
            }
        }
    }

    VLoadingMoreButton {
        id: membersLink

        objectName: "membersLink"
        width: parent.width
        height: visible ? 30 : 0
        normalShowCount: 10
        allMemberCount: groupManager.memberCount - part.adminRows
        loadedCount: part.plainRows
        visible: allMemberCount > normalShowCount
        onLoadMoreMembers: groupManager.loadMoreMembers(part.groupid, Number(fromid) || 0)
    }

    // Child groups.
    Item {
        width: parent.width
        height: 24
        visible: childLink.allMemberCount !== 0

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: VTr.childGroup
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: "#333333"
        }

        Image {
            objectName: "releaseArrow"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            visible: part.isOwner
            source: "qrc:/images/session_page/more_members.png"

            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                onClicked: {
                    if (releaseDialog.active)
                        releaseDialog.item.openFor(part.groupid)
                    else
                        releaseDialog.active = true
                }
            }
        }
    }

    Grid {
        width: parent.width
        columns: 5
        rowSpacing: 12
        visible: childLink.allMemberCount !== 0

        Repeater {
            model: groupChildManager

            VGroupMemberItemDelegate {
                width: part.cellWidth
                visible: index < childLink.currentMaxShowCount
                source: (item && item.grouplogo) || ""
                name: (item && item.groupname) || ""
                champflag: 0
                onClicked: part.focusWanted()

                VOfficialIndicatorTesmo {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    visible: item !== null && item.title === 1
                }
            }
        }
    }

    VLoadingMoreButton {
        id: childLink

        objectName: "childLink"
        width: parent.width
        height: visible ? 30 : 0
        normalShowCount: 5
        allMemberCount: groupChildManager.itemCount + (Number(fromid) || 0)
        loadedCount: groupChildManager.itemCount
        visible: allMemberCount > normalShowCount
        onLoadMoreMembers: groupManager.getChildGroups(part.groupid, Number(fromid) || 0)
    }

    Loader {
        id: releaseDialog

        visible: false
        active: false
        source: DialogTable.url("VGroupRemoveChildPopupWindow.qml")
        onLoaded: item.openFor(part.groupid)
    }
}
