import QtQuick 2.12
import QtQuick.Dialogs 1.3
import ImGroupManager 1.0
import "../commons"
import "../commons/VFileChooser.js" as FileChooser
import "../translator"

// The head of the group settings: the group as it is shown (avatar, name, main
// group, join code, introduction). Its managers change the avatar, the name and the
// introduction here; a refused change shows what the group holds again.
Column {
    id: part

    // The settings drawer it belongs to, and what of it the header follows.
    property var drawer: null
    readonly property bool canEdit: drawer !== null && drawer.canEdit
    readonly property bool inGroup: drawer === null || drawer.inGroup
    readonly property string groupid: drawer !== null ? drawer.groupid : ""
    // The introduction as shown (the last one sent, before the server answers).
    property string shownInfo: ""
    readonly property alias titleText: header.titleText
    readonly property alias codeText: header.codeText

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

    // What the group's information says, once it arrived.
    function showGroup() {
        shownInfo = groupManager.info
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

    function endEdits() {
        endRename()
        endIntroEdit()
    }

    function endRename() {
        if (!header.editing)
            return
        var name = header.inputText.trim()
        header.editing = false
        if (name === "" || name === groupManager.groupname)
            return
        // The title and the conversation follow once the server accepts the name.
        drawer.sendSet(name, "", "", -1)
    }

    function endIntroEdit() {
        if (!intro.editing)
            return
        var text = intro.inputText.trim().substring(0, 60)
        intro.editing = false
        if (text === groupManager.info)
            return
        drawer.sendSet("", "", text, -1)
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
        countdown: part.countdownText(groupManager.countdown)
        onLogoClicked: part.chooseLogo()
        onEditEnded: part.endRename()
        onEditReturned: part.drawer.takeFocus()
        onWaring: part.drawer.waring(waringInfo)
    }

    VGroupIntroLine {
        id: intro

        width: parent.width
        canEdit: part.canEdit
        shownInfo: part.shownInfo
        onEditEnded: part.endIntroEdit()
        onEditReturned: part.drawer.takeFocus()
        onWaring: part.drawer.waring(waringInfo)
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
            onAccepted: part.drawer.sendSet("", String(fileUrl), "", -1)
        }
        onLoaded: FileChooser.openIn(item, vGlobal.picturesFolder())
    }
}
