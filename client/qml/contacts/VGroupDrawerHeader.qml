import QtQuick 2.12
import QtQuick.Dialogs 1.3
import ImGroupManager 1.0
import "../commons"
import "../commons/VFileChooser.js" as FileChooser
import "../translator"

// The head of the group settings: the group as it is shown (avatar, name, main
// group, join code, introduction). Its managers change the avatar, the name and the
// introduction here; a refused change shows what the group holds again. A group
// the account is out of shows what the store keeps of it.
Column {
    id: part

    // The group shown, and what the own role there allows.
    property string groupid: ""
    property bool canEdit: false
    property bool inGroup: true
    // What holds the edits: the keyboard going outside it cancels them.
    property Item panel: null
    // The introduction as shown (the last one sent, before the server answers).
    property string shownInfo: ""
    // What the store keeps of a group the account is out of: its name, count and
    // main group.
    property string storedName: ""
    property int storedCount: 0
    property string storedParent: ""
    readonly property alias titleText: header.titleText
    readonly property alias codeText: header.codeText

    // A change of the group's name, picture or introduction, for the drawer to send.
    signal sendSet(string name, string logo, string info, int type)
    signal waring(string waringInfo)
    // Return ended an edit: the keyboard goes back to the drawer.
    signal editReturned()

    // The remaining time of a join code: seconds up to a minute, minutes and
    // seconds up to an hour, hours and minutes above.
    function countdownText(seconds) {
        function two(n) { return (n < 10 ? "0" : "") + n }
        if (!(seconds > 0))
            return ""
        if (seconds <= 60)
            return seconds + VTr.secondUnit
        if (seconds <= 3600)
            return two(Math.floor(seconds / 60)) + ":" + two(seconds % 60)
        return two(Math.floor(seconds / 3600)) + ":" + two(Math.floor(seconds % 3600 / 60))
    }

    // Nothing of the group shown before stays. An open edit ends when the user ends it.
    function reset() {
        shownInfo = ""
        storedName = ""
        storedCount = 0
        storedParent = ""
    }

    // What the group's information says, once it arrived.
    function showGroup() {
        shownInfo = groupManager.info
    }

    // A group the account is out of asks the server nothing: what the store keeps.
    function showStored() {
        var group = groupManager.getGroupEntity(groupid)
        storedName = group !== null ? group.groupname : groupManager.getGroupname(groupid)
        storedCount = group !== null ? group.usercount : 0
        storedParent = group !== null ? group.parentName : ""
        shownInfo = group !== null ? group.groupinfo : ""
    }

    // Someone changed the shown group: its introduction shows, unless the user is
    // just editing it here.
    function followGroup() {
        if (!intro.editing)
            shownInfo = groupManager.info
    }

    // A change of the shown group was refused: what the group holds shows again.
    function showHeld(what) {
        if (what === VGroupChange.Info && !intro.editing)
            shownInfo = groupManager.info
    }

    // An edit still open belongs to the group it was opened for: it ends with nothing
    // sent when another group shows.
    function cancelEdits() {
        header.cancelEdit()
        intro.cancelEdit()
    }

    // Whether an open edit's field, or its own menu, has the keyboard.
    function holdsKeyboard(item) {
        return header.holdsKeyboard(item) || intro.holdsKeyboard(item)
    }

    // The field of an open edit, to take the keyboard back to; null without one.
    function editingField() {
        return header.editing ? header.titleField : intro.editing ? intro.field : null
    }

    // A name left as the edit was opened with is no change, also when someone renamed
    // the group meanwhile.
    function endRename(typed) {
        var name = typed.trim()
        if (name === "" || name === header.openedWith.trim() || name === groupManager.groupname)
            return
        // The title and the conversation follow once the server accepts the name.
        sendSet(name, "", "", -1)
    }

    // An introduction left as it was opened is no change, also when someone changed it
    // meanwhile; a changed one goes whole.
    function endIntroEdit(typed) {
        var text = typed.trim()
        if (text === intro.openedWith.trim() || text === groupManager.info)
            return
        sendSet("", "", text, -1)
        shownInfo = text
    }

    function chooseLogo() {
        if (logoDialog.active)
            FileChooser.openIn(logoDialog.item, vGlobal.picturesFolder())
        else
            logoDialog.active = true
    }

    spacing: 14

    VGroupSettingsHeader {
        id: header

        width: parent.width
        canEdit: part.canEdit
        inGroup: part.inGroup
        groupid: part.groupid
        panel: part.panel
        name: part.inGroup ? groupManager.groupname : part.storedName
        count: part.inGroup ? groupManager.memberCount : part.storedCount
        parentName: part.inGroup ? groupManager.parentName : part.storedParent
        countdown: part.countdownText(groupManager.countdown)
        onLogoClicked: part.chooseLogo()
        onEditEnded: part.endRename(name)
        onEditReturned: part.editReturned()
        onWaring: part.waring(waringInfo)
    }

    VGroupIntroLine {
        id: intro

        width: parent.width
        canEdit: part.canEdit
        shownInfo: part.shownInfo
        panel: part.panel
        onEditEnded: part.endIntroEdit(text)
        onEditReturned: part.editReturned()
        onWaring: part.waring(waringInfo)
    }

    Loader {
        id: logoDialog

        objectName: "logoDialog"
        visible: false
        active: false
        sourceComponent: FileDialog {
            title: VTr.chooseAImage
            folder: shortcuts.pictures
            nameFilters: [vGlobal.supportImageFormat]
            onAccepted: part.sendSet("", String(fileUrl), "", -1)
        }
        onLoaded: FileChooser.openIn(item, vGlobal.picturesFolder())
    }
}
